/*
 * Loads and saves a receiver's data file, which holds every entry's bytes back to back, and picks
 * the variant from the file's extension. Also keeps the name list, which maps serial numbers to
 * names. Both kinds of file are read whole through readWhole() and written through replaceFile(),
 * the data file with a backup and the name list without one. The name list uses the data file's
 * entry layout, from which only the serial and the name are taken.
 */
#include "modules/receiver/remote_files.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "core/file_replace.h"

namespace panlink::receiver {

namespace {

// Empty when the file cannot be opened or a read error sets badbit; reaching end of file is not an
// error.
std::optional<std::vector<uint8_t>> readWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad())
        return std::nullopt;
    return bytes;
}

}  // namespace

std::string_view remoteFileExtension(RadexVariant variant) {
    return variant == RadexVariant::TwoChannel ? ".RD2" : ".RD4";
}

std::optional<RadexVariant> variantOfRemoteFile(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // Only ASCII letters are upper-cased, so "plik.rd2" and "PLIK.Rd2" both give TwoChannel.
    for (char& c : extension)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (extension == ".RD2")
        return RadexVariant::TwoChannel;
    if (extension == ".RD4")
        return RadexVariant::FourChannel;
    return std::nullopt;
}

RemoteFileStatus loadRemoteFile(const std::filesystem::path& path, RemoteTable& table) {
    const auto bytes = readWhole(path);
    if (!bytes)
        return RemoteFileStatus::CannotRead;
    // The size is checked before any entry is touched, so a file that is too short or too long
    // leaves the table as it was.
    if (bytes->size() != kTableBytes)
        return RemoteFileStatus::WrongSize;
    for (int n = 0; n < kEntryCount; ++n) {
        RemoteEntry& entry = table[n];
        std::copy_n(bytes->begin() + static_cast<std::ptrdiff_t>(n * kEntrySize), kEntrySize,
                    entry.bytes.begin());
        entry.setValid(true);
        entry.setWritten(true);
        entry.setNew(false);
        entry.setDeleted(false);
        entry.setLowBattery(false);
    }
    // Any extension other than .RD2 or .RD4 gives FourChannel.
    table.variant = variantOfRemoteFile(path).value_or(RadexVariant::FourChannel);
    return RemoteFileStatus::Ok;
}

RemoteFileStatus saveRemoteFile(const std::filesystem::path& path, const RemoteTable& table) {
    std::vector<uint8_t> bytes;
    bytes.reserve(kTableBytes);
    // Entries go out in table order with no header, which is the layout loadRemoteFile() reads.
    for (const RemoteEntry& entry : table.entries)
        bytes.insert(bytes.end(), entry.bytes.begin(), entry.bytes.end());
    return replaceFile(path, bytes, BackupRule::KeepBak) == ReplaceOutcome::Ok
               ? RemoteFileStatus::Ok
               : RemoteFileStatus::CannotWrite;
}

std::string_view remoteFileMessage(RemoteFileStatus status, bool saving) {
    if (saving)
        return status == RemoteFileStatus::Ok ? "Zapisano dane." : "Nie zapisano danych.";
    return status == RemoteFileStatus::Ok ? "Odczytano plik danych." : "Nie odczytano danych.";
}

bool NameList::load(const std::filesystem::path& path) {
    // The list is cleared first, so a failed read leaves it empty rather than as it was. A missing
    // file, or one whose existence cannot be checked, counts as an empty list and as success.
    names_.clear();
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return true;
    const auto bytes = readWhole(path);
    if (!bytes)
        return false;
    // A file two and a half entries long gives two entries, and the half is passed over; a later
    // entry with the same serial replaces the name of an earlier one.
    for (std::size_t at = 0; at + kEntrySize <= bytes->size(); at += kEntrySize) {
        RemoteEntry entry;
        std::copy_n(bytes->begin() + static_cast<std::ptrdiff_t>(at), kEntrySize, entry.bytes.begin());
        set(entry.serial(), entry.name());
    }
    return true;
}

bool NameList::save(const std::filesystem::path& path) const {
    std::vector<uint8_t> bytes;
    bytes.reserve(names_.size() * kEntrySize);
    // Entries are written in key order, and keys compare as text: serial 100 comes before serial
    // 20.
    for (const auto& [key, named] : names_) {
        RemoteEntry entry;
        entry.setSerial(named.serial);
        entry.setName(named.name);
        bytes.insert(bytes.end(), entry.bytes.begin(), entry.bytes.end());
    }
    return replaceFile(path, bytes, BackupRule::NoBackup) == ReplaceOutcome::Ok;
}

std::optional<std::string> NameList::find(uint32_t serial) const {
    const auto at = names_.find(std::to_string(serial));
    if (at == names_.end())
        return std::nullopt;
    return at->second.name;
}

void NameList::set(uint32_t serial, std::string_view name) {
    names_[std::to_string(serial)] = Named{serial, std::string(name)};
}

std::string NameList::nameFor(uint32_t serial) const {
    return find(serial).value_or(defaultRemoteName(serial));
}

void NameList::takeNamesFrom(const RemoteTable& table) {
    for (int n = 1; n < kEntryCount; ++n) {
        const RemoteEntry& entry = table[n];
        // Entry 0 and free entries are skipped, and an empty name never overwrites a listed one.
        if (!entry.isFree() && !entry.name().empty())
            set(entry.serial(), entry.name());
    }
}

}  // namespace panlink::receiver
