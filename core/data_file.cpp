/*
 * Reads and writes panel data files. Reading checks that the file exists and opens, picks a layout
 * by the file's size alone, and reads the whole content. For the DOS size it also loads the names
 * from a companion file. It then decodes into a scratch record, and the caller's record changes
 * only on success. Failures become pending errors unless the mode is `Quiet`, and unreadable data
 * also plays a sound. Writing checks the save right, packs a copy of the record with the password,
 * and replaces the file while keeping a backup. It always drops the file from the data file list
 * cache.
 */
#include "core/data_file.h"

#include <fstream>
#include <memory>
#include <vector>

#include "core/data_file_list.h"
#include "core/file_replace.h"
#include "core/record_pack.h"
#include "core/workspace.h"
#include "core/user_rights.h"

namespace panlink {

namespace fs = std::filesystem;

namespace {

// The message is the translated text followed by the quoted path; `Quiet` suppresses it entirely.
void reportError(Workspace& ws, ReadMode mode, std::string_view text, const fs::path& path) {
    if (mode == ReadMode::Quiet)
        return;
    ws.setPendingError(ws.tr(text) + " \"" + pathText(path) + "\".");
}

void reportUnreadable(Workspace& ws, ReadMode mode) {
    if (mode == ReadMode::Quiet)
        return;
    ws.ui().playSound(Sound::Ding);
    ws.setPendingError(ws.tr("Nie można odczytać danych."));
}

// Folds ASCII letters only and tries every start position; an empty `part` matches any text.
bool containsNoCase(std::string_view text, std::string_view part) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (part.size() > text.size())
        return false;
    for (std::size_t start = 0; start + part.size() <= text.size(); ++start) {
        bool equal = true;
        for (std::size_t i = 0; i < part.size() && equal; ++i)
            equal = upper(text[start + i]) == upper(part[i]);
        if (equal)
            return true;
    }
    return false;
}

// Reads exactly `size` bytes; false on any shortfall.
bool readExactly(std::ifstream& stream, std::vector<uint8_t>& bytes, std::size_t size) {
    // The buffer is resized first to give the read room. `gcount` counts the bytes actually read,
    // so a file shorter than `size` returns false even when the stream is not bad.
    bytes.resize(size);
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(stream.gcount()) == size && !stream.bad();
}

// The names of a DOS file live in a companion file with the extension "etk", unless the file is one of the
// DOS program's unnamed files.
std::vector<uint8_t> readDosCompanion(const fs::path& path) {
    // This is a substring match anywhere in the file name, ignoring case.
    if (containsNoCase(pathText(path.filename()), "BEZNAZWY."))
        return {};
    // Three spellings are tried for case-sensitive file systems. The first one that exists
    // decides: a wrong size or a failed read gives no names, with no fallback to a later spelling.
    for (const char* extension : {".etk", ".ETK", ".Etk"}) {
        fs::path companion = path;
        companion.replace_extension(extension);
        std::error_code error;
        if (!fs::is_regular_file(companion, error))
            continue;
        if (fs::file_size(companion, error) != layout_size::kDosNames || error)
            return {};
        std::ifstream stream(companion, std::ios::binary);
        std::vector<uint8_t> names;
        if (stream && readExactly(stream, names, layout_size::kDosNames))
            return names;
        return {};
    }
    return {};
}

}  // namespace

bool readDataFile(Workspace& ws, const fs::path& path, std::string_view password, ReadMode mode,
                  DataFileRecord& record, DataFileLayout* layout) {
    std::error_code error;
    if (!fs::exists(path, error)) {
        reportError(ws, mode, "Nie znaleziono pliku", path);
        return false;
    }
    const bool regular = fs::is_regular_file(path, error);
    // A non-regular path gets size 0 and then fails the open test below.
    const std::uintmax_t size = regular ? fs::file_size(path, error) : 0;
    std::ifstream stream;
    if (regular && !error)
        stream.open(path, std::ios::binary);
    if (!regular || error || !stream) {
        reportError(ws, mode, "Nie otwarto pliku", path);
        return false;
    }
    // The layout is chosen from the size before anything is read, so a file of unknown size is
    // never read.
    if (!layoutOfSize(size)) {
        ws.trace("Data file of " + std::to_string(size) + " bytes has no known layout: " + pathText(path));
        reportUnreadable(ws, mode);
        return false;
    }

    std::vector<uint8_t> content;
    if (!readExactly(stream, content, static_cast<std::size_t>(size))) {
        reportError(ws, mode, "Błąd odczytu pliku", path);
        return false;
    }
    std::vector<uint8_t> companion;
    // Only a file of the DOS size gets a companion; a missing companion leaves the vector empty
    // for the decoder.
    if (size == layout_size::kDos)
        companion = readDosCompanion(path);

    // Decoded into a scratch record, so that a failure leaves the caller's record untouched.
    auto decoded = std::make_unique<DataFileRecord>();
    // Built from the given password and the workspace's default file passwords.
    const PasswordOrder passwords{password, ws.secrets.defaultFilePasswords};
    if (decodeDataFile(content, passwords, companion, *decoded, layout) != DecodeOutcome::Ok) {
        reportUnreadable(ws, mode);
        return false;
    }
    // Copied into the caller's record only after a successful decode.
    record = *decoded;
    return true;
}

// English texts for the trace; the last five statuses reuse the text of the matching replace
// outcome.
std::string writeStatusText(WriteStatus status) {
    switch (status) {
        case WriteStatus::Ok:
            return "written";
        case WriteStatus::NoCurrentFile:
            return "there is no current data file";
        case WriteStatus::NoSaveRight:
            return "the user has no right to save data";
        case WriteStatus::PasswordTooShort:
            return "the program password is too short to pack a file";
        case WriteStatus::CannotCreate:
            return replaceOutcomeText(ReplaceOutcome::CannotCreate);
        case WriteStatus::WriteFailed:
            return replaceOutcomeText(ReplaceOutcome::WriteFailed);
        case WriteStatus::BackupFailed:
            return replaceOutcomeText(ReplaceOutcome::BackupFailed);
        case WriteStatus::InUse:
            return replaceOutcomeText(ReplaceOutcome::InUse);
        case WriteStatus::RenameFailed:
            return replaceOutcomeText(ReplaceOutcome::RenameFailed);
    }
    return {};
}

WriteStatus writeDataFile(Workspace& ws, const fs::path& path, const DataFileRecord& record,
                          std::string_view password) {
    WriteStatus status = WriteStatus::Ok;
    // Without the save right, nothing is packed or written, but the cache entry is still dropped
    // below.
    if ((ws.userRights & users::right::kSave) == 0) {
        status = WriteStatus::NoSaveRight;
    } else {
        // A copy of the record's bytes, so packing never touches the caller's record.
        std::vector<uint8_t> packed(record.all().begin(), record.all().end());
        if (PackRecord(packed, password) != PackStatus::Ok) {
            status = WriteStatus::PasswordTooShort;
        } else {
            switch (replaceFile(path, packed, BackupRule::KeepBak, ws.fileWriteGate)) {
                case ReplaceOutcome::Ok:
                    break;
                case ReplaceOutcome::CannotCreate:
                    status = WriteStatus::CannotCreate;
                    break;
                case ReplaceOutcome::WriteFailed:
                    status = WriteStatus::WriteFailed;
                    break;
                case ReplaceOutcome::BackupFailed:
                    status = WriteStatus::BackupFailed;
                    break;
                // Only this outcome sets a pending error here; the others are reported just
                // through the returned status and the trace.
                case ReplaceOutcome::InUse:
                    status = WriteStatus::InUse;
                    ws.setPendingError(ws.tr("Nie zapisano pliku") + " \"" + pathText(path) + "\". " +
                                       ws.tr("Plik jest otwarty w innym programie."));
                    break;
                case ReplaceOutcome::RenameFailed:
                    status = WriteStatus::RenameFailed;
                    break;
            }
        }
    }
    // Whatever happened on the disk, the list reads this file again at its next build.
    ws.dataFileListCache.files.erase(pathText(path.filename()));
    // Traced only on failure, using the English status text.
    if (status != WriteStatus::Ok)
        ws.trace("Data file not written (" + writeStatusText(status) + "): " + pathText(path));
    return status;
}

}  // namespace panlink
