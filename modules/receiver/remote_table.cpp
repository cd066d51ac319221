/*
 * Keeps the remote table in memory. Each RemoteEntry holds one entry's bytes: the first six are
 * what the receiver stores, followed by a serial number and a Windows-1250 name in the file's
 * layout. RemoteTable holds entry 0, the channel settings, and the remotes after it. Editing goes
 * through remove(), markChanged() or compact(), which clear the written flag so the link writes
 * those entries; markDifferencesFrom() compares the table with one read from the receiver. Helper
 * functions decode and encode entry 0's channel times and modes and give the texts the table
 * shows.
 */
#include "modules/receiver/remote_table.h"

#include <algorithm>
#include <cstdio>

#include "core/code_pages.h"

namespace panlink::receiver {

namespace {

constexpr std::size_t kSerialAt = 8;
constexpr std::size_t kNameAt = 14;

}  // namespace

void RemoteEntry::setReceiverBytes(std::span<const uint8_t, kEntryBytes> six) {
    std::copy(six.begin(), six.end(), bytes.begin());
}

bool RemoteEntry::isFree() const {
    // An entry is free only when all six receiver bytes are zero; the serial and the name in the
    // later bytes do not count.
    const auto six = receiverBytes();
    return std::all_of(six.begin(), six.end(), [](uint8_t b) { return b == 0; });
}

uint32_t RemoteEntry::serialFromBytes() const {
    // The receiver keeps the serial in the low four bits of byte 0 followed by bytes 1-3, most
    // significant first: bytes 1A 02 03 04 give 0x0A020304, and the upper bits of byte 0 are not
    // used.
    return static_cast<uint32_t>(bytes[0] & 15) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

uint32_t RemoteEntry::serial() const {
    // The stored copy is little-endian from kSerialAt on.
    return static_cast<uint32_t>(bytes[kSerialAt]) | static_cast<uint32_t>(bytes[kSerialAt + 1]) << 8 |
           static_cast<uint32_t>(bytes[kSerialAt + 2]) << 16 |
           static_cast<uint32_t>(bytes[kSerialAt + 3]) << 24;
}

void RemoteEntry::setSerial(uint32_t serial) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes[kSerialAt + i] = static_cast<uint8_t>(serial >> (8 * i));
}

void RemoteEntry::setChannelOption(int option) {
    // Bits 4 and 5 of byte 0 hold the option, and mask 0xCF clears them first: option 2 on byte
    // 0x35 gives 0x25.
    bytes[0] = static_cast<uint8_t>((bytes[0] & 0xCF) | (option & 3) << 4);
}

std::string RemoteEntry::name() const {
    // A length byte larger than kNameMax is capped at kNameMax.
    const std::size_t length = std::min<std::size_t>(bytes[kNameAt], kNameMax);
    return windows1250ToUtf8(
        std::string_view(reinterpret_cast<const char*>(bytes.data() + kNameAt + 1), length));
}

void RemoteEntry::setName(std::string_view utf8) {
    std::string stored = utf8ToWindows1250(utf8);
    if (stored.size() > kNameMax)
        stored.resize(kNameMax);
    // The length byte and the whole name field are zeroed before the copy, so a shorter name
    // leaves no tail of the old one; the cut above counts Windows-1250 bytes after conversion.
    std::fill(bytes.begin() + kNameAt, bytes.begin() + kNameAt + 1 + kNameMax, 0);
    bytes[kNameAt] = static_cast<uint8_t>(stored.size());
    std::copy(stored.begin(), stored.end(), bytes.begin() + kNameAt + 1);
}

std::string_view channelModeText(ChannelMode mode) {
    switch (mode) {
        case ChannelMode::Bi:
            return "BI";
        case ChannelMode::Mono:
            return "MONO";
        case ChannelMode::Puls:
            return "PULS";
    }
    // Reached only for a value outside the enum.
    return "PULS";
}

std::array<ChannelSetting, 4> decodeChannels(std::span<const uint8_t, kEntryBytes> bytes) {
    std::array<ChannelSetting, 4> channels;
    for (int k = 0; k < 4; ++k) {
        ChannelSetting& channel = channels[static_cast<std::size_t>(k)];
        // Channel k's seconds are in byte 3 - k, so channel 1 is byte 3 and channel 4 is byte 0.
        // Byte 4 holds two mode bits per channel: modes 0x06 gives channel 1 MONO through bit 1
        // and channel 2 BI through bit 2, and a set BI bit wins over MONO.
        channel.seconds = bytes[static_cast<std::size_t>(3 - k)];
        const unsigned modes = bytes[4];
        channel.mode = (modes >> (2 * k) & 1)       ? ChannelMode::Bi
                       : (modes >> (2 * k + 1) & 1) ? ChannelMode::Mono
                                                    : ChannelMode::Puls;
    }
    return channels;
}

void encodeChannelTimes(const std::array<int, 4>& seconds, std::span<uint8_t, kEntryBytes> bytes) {
    // Times are clamped to one byte, so 300 is stored as 255 and -5 as 0; bytes 4 and 5 are left
    // untouched.
    for (std::size_t k = 0; k < 4; ++k)
        bytes[3 - k] = static_cast<uint8_t>(std::clamp(seconds[k], 0, 255));
}

std::vector<std::string_view> channelOptionNames(RadexVariant variant) {
    if (variant == RadexVariant::TwoChannel)
        return {" 1 i 2", "tylko 2"};
    return {"od 1 do 4", "od 2 do 4", "3 i 4", "tylko 4"};
}

int channelOptionFor(RadexVariant variant, int option) {
    // Two-channel receivers use only bit 0, so option 3 becomes 1.
    return variant == RadexVariant::TwoChannel ? option & 1 : option & 3;
}

std::string_view channelOptionText(RadexVariant variant, int option) {
    static constexpr std::string_view kFour[] = {" 1..4", " 2..4", " 3 i 4", " 4"};
    static constexpr std::string_view kTwo[] = {" 1 i 2", " 2"};
    if (variant == RadexVariant::TwoChannel)
        return kTwo[option & 1];
    return kFour[option & 3];
}

void RemoteTable::clear() {
    for (RemoteEntry& entry : entries)
        entry.clear();
}

int RemoteTable::remoteCount() const {
    // Entry 0 is not counted.
    return static_cast<int>(
        std::count_if(entries.begin() + 1, entries.end(), [](const RemoteEntry& e) { return !e.isFree(); }));
}

std::optional<int> RemoteTable::findSerial(uint32_t serial) const {
    for (int n = 1; n < kEntryCount; ++n) {
        if (!(*this)[n].isFree() && (*this)[n].serial() == serial)
            return n;
    }
    return std::nullopt;
}

std::optional<int> RemoteTable::firstFree() const {
    for (int n = 1; n < kEntryCount; ++n) {
        if ((*this)[n].isFree())
            return n;
    }
    return std::nullopt;
}

void RemoteTable::remove(int entry) {
    if (entry < 1 || entry >= kEntryCount)
        return;
    RemoteEntry& e = (*this)[entry];
    std::fill(e.bytes.begin(), e.bytes.begin() + 46, 0);
    // The entry stays valid but not written and is marked deleted, so the next write sends the
    // emptied entry to the receiver.
    e.setValid(true);
    e.setWritten(false);
    e.setNew(false);
    e.setDeleted(true);
    e.setLowBattery(false);
}

void RemoteTable::markChanged(int entry) {
    if (entry < 0 || entry >= kEntryCount)
        return;
    (*this)[entry].setWritten(false);
}

void RemoteTable::compact() {
    // Each pass moves the highest used remote into the lowest free place, until no free place lies
    // below a used one. Example: with 1 used, 2 free and 3 used, entry 3 moves to 2 and 3 is
    // removed; the next pass finds lowest free 3 above highest used 2 and returns.
    for (;;) {
        int lowestFree = 0;
        int highestUsed = 0;
        for (int n = 1; n < kEntryCount; ++n) {
            if ((*this)[n].isFree()) {
                if (lowestFree == 0)
                    lowestFree = n;
            } else {
                highestUsed = n;
            }
        }
        // lowestFree staying 0 means there is no free entry at all.
        if (lowestFree == 0 || highestUsed < lowestFree)
            return;
        RemoteEntry& target = (*this)[lowestFree];
        target = (*this)[highestUsed];
        target.setValid(true);
        target.setWritten(false);
        target.setDeleted(false);
        // The receiver still holds the moved remote at its old place: that place is written empty.
        remove(highestUsed);
    }
}

int RemoteTable::pendingCount() const {
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [](const RemoteEntry& e) { return e.pending(); }));
}

std::optional<int> RemoteTable::firstPending() const {
    for (int n = 0; n < kEntryCount; ++n) {
        if ((*this)[n].pending())
            return n;
    }
    return std::nullopt;
}

void RemoteTable::markAllForWriting() {
    // Entry 0 is left as it is.
    for (int n = 1; n < kEntryCount; ++n) {
        (*this)[n].setValid(true);
        (*this)[n].setWritten(false);
    }
}

int RemoteTable::markDifferencesFrom(const RemoteTable& receiver) {
    int differing = 0;
    for (int n = 0; n < kEntryCount; ++n) {
        RemoteEntry& entry = (*this)[n];
        const auto mine = entry.receiverBytes();
        const auto theirs = receiver[n].receiverBytes();
        const bool same = std::equal(mine.begin(), mine.end(), theirs.begin());
        // Every entry becomes valid, and written records whether its six receiver bytes match. New
        // and deleted are cleared only on a match, so a differing entry keeps its remark. The
        // count returned includes entry 0.
        entry.setValid(true);
        entry.setWritten(same);
        if (same) {
            entry.setNew(false);
            entry.setDeleted(false);
        } else {
            ++differing;
        }
    }
    return differing;
}

std::string defaultRemoteName(uint32_t serial) {
    char text[32];
    // %5u pads to five places, so serial 42 gives "Pilot nr    42"; longer numbers are not cut.
    std::snprintf(text, sizeof text, "Pilot nr %5u", static_cast<unsigned>(serial));
    return text;
}

std::string remarkText(const RemoteEntry& entry) {
    // Low battery is checked first, so it shows even for an entry that is written.
    if (entry.lowBattery())
        return "UWAGA: słaba bateria!";
    if (entry.written())
        return {};
    if (entry.isNew())
        return "Nowy, do zapisania";
    if (entry.deleted())
        return "Skasowany, do zapisania";
    return "Zmienione, do zapisania";
}

}  // namespace panlink::receiver
