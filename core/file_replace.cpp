#include "core/file_replace.h"

#include <algorithm>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace panlink {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPieceSize = 4096;

// A newly created file, written in pieces and pushed to the disk before it is renamed into place. The two
// systems differ only here and in `moveOver`: both are thin wrappers of the system calls, so that nothing
// the C library buffers can stay behind when the file is flushed.
class NewFile {
public:
    // Creates the file; fails when it already exists (a leftover of an earlier crash) or cannot be made.
    bool create(const fs::path& path, bool& exists) {
#ifdef _WIN32
        handle_ = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
        exists = handle_ == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_FILE_EXISTS;
        return handle_ != INVALID_HANDLE_VALUE;
#else
        descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        exists = descriptor_ < 0 && errno == EEXIST;
        return descriptor_ >= 0;
#endif
    }

    bool write(const uint8_t* data, std::size_t size) {
#ifdef _WIN32
        DWORD written = 0;
        return ::WriteFile(handle_, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
#else
        while (size > 0) {
            const ssize_t written = ::write(descriptor_, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            data += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
#endif
    }

    // Pushes the content onto the disk, so that the rename that follows can never expose a file whose
    // content is still only in the system's cache.
    bool flushToDisk() {
#ifdef _WIN32
        return ::FlushFileBuffers(handle_) != 0;
#else
        return ::fsync(descriptor_) == 0;
#endif
    }

    bool close() {
#ifdef _WIN32
        const bool closed = handle_ == INVALID_HANDLE_VALUE || ::CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
#else
        const bool closed = descriptor_ < 0 || ::close(descriptor_) == 0;
        descriptor_ = -1;
#endif
        return closed;
    }

    ~NewFile() {
        close();
    }

private:
#ifdef _WIN32
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    int descriptor_ = -1;
#endif
};

// Whether another program holds the file open so that it cannot be replaced. Windows refuses to rename
// over such a file, with "access denied" as often as with a sharing violation, and "access denied" is also
// the answer for a read-only file: asking for the right a rename needs tells the cases apart. Linux never
// refuses: the other program keeps reading the old content.
bool isHeldByAnotherProgram(const fs::path& path) {
#ifdef _WIN32
    const HANDLE probe =
        ::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        ::CloseHandle(probe);
        return false;
    }
    const DWORD error = ::GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
#else
    (void)path;
    return false;
#endif
}

enum class MoveResult { Ok, InUse, Failed };

// Renames `from` over `to` in one step: the target is either the old file or the new one at every moment.
MoveResult moveOver(const fs::path& from, const fs::path& to) {
#ifdef _WIN32
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return MoveResult::Ok;
#else
    if (::rename(from.c_str(), to.c_str()) == 0)
        return MoveResult::Ok;
#endif
    return isHeldByAnotherProgram(to) ? MoveResult::InUse : MoveResult::Failed;
}

// Makes the renames in the folder durable. Best effort: some file systems refuse to sync a folder. On
// Windows MOVEFILE_WRITE_THROUGH has already done this.
void syncFolder(const fs::path& folder) {
#ifndef _WIN32
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    (void)::fsync(descriptor);
    ::close(descriptor);
#else
    (void)folder;
#endif
}

// A fresh name beside the target for a file of the given role; hidden on Linux and with an extension no
// listing of data files matches. The name is built from path pieces, never through a narrow string, so that
// a name with Polish letters stays whole on Windows.
fs::path sideName(const fs::path& target, unsigned attempt, const char* role) {
    fs::path name = ".";
    name += target.filename();
    name += "." + std::to_string(attempt) + role;
    return target.parent_path() / name;
}

bool createTemporary(const fs::path& target, NewFile& file, fs::path& temporary) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temporary = sideName(target, attempt, ".tmp");
        bool exists = false;
        if (file.create(temporary, exists))
            return true;
        // Anything but a leftover of an earlier crash means the folder cannot take a new file.
        if (!exists)
            return false;
    }
    return false;
}

bool writeAll(NewFile& file, std::span<const uint8_t> bytes, const WriteGate& gate) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const std::size_t piece = std::min(kPieceSize, bytes.size() - written);
        if (gate && !gate(written, piece))
            return false;
        if (!file.write(bytes.data() + written, piece))
            return false;
        written += piece;
    }
    return true;
}

// A second name for the current content of the target, made before the target is replaced: on Linux a hard
// link, which costs nothing; on Windows (and where links are not supported) a copy, because a link there
// shares the file's sharing state: while another program holds the file, a link to it could not be removed
// again. `staged` stays empty when there is nothing to keep.
bool stageBackup(const fs::path& target, fs::path& staged) {
    staged.clear();
    std::error_code error;
    if (!fs::is_regular_file(target, error))
        return true;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = sideName(target, attempt, ".bak");
        if (fs::exists(candidate, error))
            continue;
        error.clear();
        bool linked = false;
#ifndef _WIN32
        fs::create_hard_link(target, candidate, error);
        linked = !error;
#endif
        if (!linked) {
            error.clear();
            fs::copy_file(target, candidate, fs::copy_options::none, error);
        }
        if (error)
            return false;
        staged = candidate;
        return true;
    }
    return false;
}

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    if (!path.empty())
        fs::remove(path, ignored);
}

}  // namespace

fs::path backupPathOf(const fs::path& path) {
    fs::path backup = path;
    backup += ".BAK";
    return backup;
}

ReplaceOutcome replaceFile(const fs::path& target, std::span<const uint8_t> bytes, BackupRule rule,
                           const WriteGate& gate) {
    if (isHeldByAnotherProgram(target))
        return ReplaceOutcome::InUse;
    fs::path temporary;
    NewFile file;
    if (!createTemporary(target, file, temporary))
        return ReplaceOutcome::CannotCreate;

    const bool written = writeAll(file, bytes, gate) && file.flushToDisk();
    if (!file.close() || !written) {
        removeQuietly(temporary);
        return ReplaceOutcome::WriteFailed;
    }

    // The previous version gets its second name first and becomes the ".BAK" copy only once the new content
    // is in place: a target that cannot be replaced (a file open in another program) leaves both the file
    // and its older ".BAK" exactly as they were.
    fs::path staged;
    if (rule == BackupRule::KeepBak && !stageBackup(target, staged)) {
        removeQuietly(temporary);
        return isHeldByAnotherProgram(target) ? ReplaceOutcome::InUse : ReplaceOutcome::BackupFailed;
    }
    switch (moveOver(temporary, target)) {
        case MoveResult::Ok:
            break;
        case MoveResult::InUse:
            removeQuietly(staged);
            removeQuietly(temporary);
            return ReplaceOutcome::InUse;
        case MoveResult::Failed:
            removeQuietly(staged);
            removeQuietly(temporary);
            return ReplaceOutcome::RenameFailed;
    }
    // The new content is saved. Should the older ".BAK" be held open elsewhere, it stays as it is: the save
    // has not failed, and nothing is lost.
    if (!staged.empty() && moveOver(staged, backupPathOf(target)) != MoveResult::Ok)
        removeQuietly(staged);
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
        case ReplaceOutcome::InUse:
            return "the file is open in another program";
        case ReplaceOutcome::RenameFailed:
            return "cannot move the new file into place";
    }
    return {};
}

}  // namespace panlink
