/*
 * Decides from the open file's extension whether notes take the DOS line form, and reads and
 * writes that form as ten length-prefixed lines at fixed steps inside the record's info text
 * block.
 */
#include "editors/info_notes.h"

#include <algorithm>
#include <cctype>

#include "core/workspace.h"

namespace panlink {

namespace rl = record_layout;

bool notesAsLines(const Workspace& ws) {
    const std::string& name = ws.currentFileName;
    // The last four characters are compared without regard to case, so "plan.sad" counts; a name
    // shorter than four characters cannot end in ".SAD".
    if (name.size() < 4)
        return false;
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return extension == ".SAD";
}

std::vector<std::string> readNoteLines(const DataFileRecord& record) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < kNoteLines; ++i)
        lines.push_back(readShortString(record, rl::kInfoText + i * rl::kInfoLineSize, rl::kInfoLineSize));
    return lines;
}

void writeNoteLines(DataFileRecord& record, const std::vector<std::string>& lines) {
    auto block = record.span(rl::kInfoText, rl::kInfoTextSize);
    // Zeroing the whole block first clears any line not given and the tail of each shorter line.
    std::fill(block.begin(), block.end(), uint8_t{0});
    for (std::size_t i = 0; i < std::min(lines.size(), kNoteLines); ++i) {
        const std::size_t length = std::min(lines[i].size(), kNoteLineChars);
        auto line = block.subspan(i * rl::kInfoLineSize, rl::kInfoLineSize);
        // The length byte comes first, and the characters follow from the line's second byte.
        line[0] = static_cast<uint8_t>(length);
        std::copy_n(lines[i].begin(), length, line.begin() + 1);
    }
}

}  // namespace panlink
