#include "core/file_replace.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace panlink {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPieceSize = 4096;

std::FILE* createExclusive(const fs::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wbx");
#else
    return std::fopen(path.c_str(), "wbx");
#endif
}

// Pushes what the C library and the system hold for the file onto the disk, so that the rename that follows
// can never expose a file whose content is still only in memory.
bool syncToDisk(std::FILE* file) {
    if (std::fflush(file) != 0)
        return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return ::fsync(::fileno(file)) == 0;
#endif
}

// Makes the renames in the folder durable. Best effort: some file systems refuse to sync a folder.
void syncFolder(const fs::path& folder) {
#ifndef _WIN32
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0)
        return;
    (void)::fsync(descriptor);
    ::close(descriptor);
#else
    (void)folder;
#endif
}

// A fresh temporary file beside the target; hidden and with an extension no listing of data files matches.
std::FILE* createTemporary(const fs::path& target, fs::path& temporary) {
    const fs::path folder = target.parent_path();
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temporary = folder / ("." + target.filename().string() + "." + std::to_string(attempt) + ".tmp");
        if (std::FILE* file = createExclusive(temporary))
            return file;
        std::error_code error;
        // Anything but a leftover of an earlier crash means the folder cannot take a new file.
        if (!fs::exists(temporary, error))
            return nullptr;
    }
    return nullptr;
}

bool writeAll(std::FILE* file, std::span<const uint8_t> bytes, const WriteGate& gate) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const std::size_t piece = std::min(kPieceSize, bytes.size() - written);
        if (gate && !gate(written, piece))
            return false;
        if (std::fwrite(bytes.data() + written, 1, piece, file) != piece)
            return false;
        written += piece;
    }
    return true;
}

bool makeBackup(const fs::path& target) {
    std::error_code error;
    if (!fs::is_regular_file(target, error))
        return true;  // nothing to keep
    const fs::path backup = backupPathOf(target);
    fs::remove(backup, error);
    if (error)
        return false;
    // A hard link keeps the old content under both names until the rename replaces the target, so the
    // target never goes missing. Where links are not supported, a copy does the same.
    fs::create_hard_link(target, backup, error);
    if (!error)
        return true;
    error.clear();
    fs::copy_file(target, backup, fs::copy_options::overwrite_existing, error);
    return !error;
}

}  // namespace

fs::path backupPathOf(const fs::path& path) {
    fs::path backup = path;
    backup += ".BAK";
    return backup;
}

ReplaceOutcome replaceFile(const fs::path& target, std::span<const uint8_t> bytes, BackupRule rule,
                           const WriteGate& gate) {
    fs::path temporary;
    std::FILE* file = createTemporary(target, temporary);
    if (!file)
        return ReplaceOutcome::CannotCreate;

    const bool written = writeAll(file, bytes, gate) && syncToDisk(file);
    const bool closed = std::fclose(file) == 0;
    std::error_code error;
    if (!written || !closed) {
        fs::remove(temporary, error);
        return ReplaceOutcome::WriteFailed;
    }
    if (rule == BackupRule::KeepBak && !makeBackup(target)) {
        fs::remove(temporary, error);
        return ReplaceOutcome::BackupFailed;
    }
    fs::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return ReplaceOutcome::RenameFailed;
    }
    syncFolder(target.parent_path());
    return ReplaceOutcome::Ok;
}

std::string replaceOutcomeText(ReplaceOutcome outcome) {
    switch (outcome) {
        case ReplaceOutcome::Ok:
            return "written";
        case ReplaceOutcome::CannotCreate:
            return "cannot create a file in the folder";
        case ReplaceOutcome::WriteFailed:
            return "writing failed (disk full?)";
        case ReplaceOutcome::BackupFailed:
            return "cannot make the .BAK copy";
        case ReplaceOutcome::RenameFailed:
            return "cannot move the new file into place";
    }
    return {};
}

}  // namespace panlink
