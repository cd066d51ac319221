#pragma once

#include <string>
#include <vector>

#include "core/data_file_record.h"

namespace panlink {

class Workspace;

// The installation notes of a data file. Files taken over from DOS (".SAD") keep them as ten lines of at most
// 50 characters, each with its length in front; every other file keeps one text of at most 500 characters.
// Texts are the stored bytes (Windows-1250).
inline constexpr std::size_t kNoteLines = 10;
inline constexpr std::size_t kNoteLineChars = 50;

// Whether the open data file is a DOS one, whose notes are shown line by line.
bool notesAsLines(const Workspace& workspace);

std::vector<std::string> readNoteLines(const DataFileRecord& record);
// Stores at most ten lines, each cut to 50 characters, and clears the rest of the block.
void writeNoteLines(DataFileRecord& record, const std::vector<std::string>& lines);

}  // namespace panlink
