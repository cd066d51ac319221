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
    BackupFailed,  // the previous version could not be given its ".BAK" name
    InUse,         // another program holds the file open so that it cannot be replaced (Windows)
    RenameFailed,  // the new content could not be moved into place
};

// A test seam standing in for the disk: called before each piece of the new content is written with the
// number of bytes already written; returning false makes that write fail as a full disk would.
using WriteGate = std::function<bool(std::size_t alreadyWritten, std::size_t pieceSize)>;

// Replaces the file at `target` with `bytes` so that a crash or a full disk at any moment leaves either the
// old file or the new one in place under `target`, never neither: the content goes to a temporary file in
// the same folder and is flushed to the disk (fsync, FlushFileBuffers), the previous version gets a second
// name, the temporary file is renamed over the target (rename, MoveFileExW with write-through), and the
// second name then replaces the older ".BAK" copy. On any failure the temporary files are removed and the
// target and its ".BAK" are left as they were.
ReplaceOutcome replaceFile(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                           BackupRule rule, const WriteGate& gate = {});

// The name of the backup copy of a file: the name with ".BAK" appended.
std::filesystem::path backupPathOf(const std::filesystem::path& path);

std::string replaceOutcomeText(ReplaceOutcome outcome);

}  // namespace panlink
