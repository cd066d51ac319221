#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace panlink {

// Whether replacing a file keeps the previous version as the same name with ".BAK" appended.
enum class BackupRule { KeepBak, NoBackup };

enum class ReplaceOutcome {
    Ok,
    CannotCreate,  // the temporary file could not be created (missing or read-only folder)
    WriteFailed,   // writing or flushing the new content failed (a full disk)
    BackupFailed,  // the old ".BAK" could not be removed or the new one made
    RenameFailed,  // the new content could not be moved into place
};

// A test seam standing in for the disk: called before each piece of the new content is written with the
// number of bytes already written; returning false makes that write fail as a full disk would.
using WriteGate = std::function<bool(std::size_t alreadyWritten, std::size_t pieceSize)>;

// Replaces the file at `target` with `bytes` so that a crash or a full disk at any moment leaves either the
// old file or the new one in place under `target`, never neither: the content goes to a temporary file in
// the same folder, is flushed to the disk, the previous version becomes the ".BAK" copy (the old copy
// removed first), and the temporary file is renamed over the target. On any failure the temporary file is
// removed and the target is left as it was.
ReplaceOutcome replaceFile(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                           BackupRule rule, const WriteGate& gate = {});

// The name of the backup copy of a file: the name with ".BAK" appended.
std::filesystem::path backupPathOf(const std::filesystem::path& path);

std::string replaceOutcomeText(ReplaceOutcome outcome);

}  // namespace panlink
