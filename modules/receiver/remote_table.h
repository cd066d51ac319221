#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modules/receiver/radex_frame.h"

namespace panlink::receiver {

inline constexpr std::size_t kEntrySize = 52;
inline constexpr int kEntryCount = kRemoteCount + 1;
inline constexpr std::size_t kTableBytes = kEntrySize * kEntryCount;  // 17732, the data file's size

// `RemoteEntry`: one entry of the remote table, the unit of the data files and of the name list. Byte layout:
//   0-5   the receiver's six bytes (byte 0: low four bits the serial number's top bits, bits 4-5 the channel
//         option; bytes 1-3 the rest of the serial number; bytes 4-5 the rolling counter, high byte first)
//   8-11  the serial number as a 32-bit integer, low byte first
//   14-45 the name: a length byte and up to 31 characters (Windows-1250)
//   47 low battery when taught, 48 valid, 49 written (0: still to be written), 50 new, 51 deleted
class RemoteEntry {
public:
    static constexpr std::size_t kNameMax = 31;

    std::array<uint8_t, kEntrySize> bytes{};

    std::span<const uint8_t, kEntryBytes> receiverBytes() const {
        return std::span(bytes).first<kEntryBytes>();
    }
    void setReceiverBytes(std::span<const uint8_t, kEntryBytes> six);
    // Free: the receiver's six bytes are all 0.
    bool isFree() const;

    // The serial number the six bytes give.
    uint32_t serialFromBytes() const;
    uint32_t serial() const;
    void setSerial(uint32_t serial);
    uint16_t rollingCounter() const { return static_cast<uint16_t>(bytes[4] << 8 | bytes[5]); }
    int channelOption() const { return bytes[0] >> 4 & 3; }
    void setChannelOption(int option);

    // The name as UTF-8; stored in Windows-1250, cut to 31 characters.
    std::string name() const;
    void setName(std::string_view utf8);

    bool lowBattery() const { return bytes[47] != 0; }
    bool valid() const { return bytes[48] != 0; }
    bool written() const { return bytes[49] != 0; }
    bool isNew() const { return bytes[50] != 0; }
    bool deleted() const { return bytes[51] != 0; }
    void setLowBattery(bool on) { bytes[47] = on; }
    void setValid(bool on) { bytes[48] = on; }
    void setWritten(bool on) { bytes[49] = on; }
    void setNew(bool on) { bytes[50] = on; }
    void setDeleted(bool on) { bytes[51] = on; }
    // Still to be written to the receiver.
    bool pending() const { return !written(); }
    void clear() { bytes.fill(0); }
};

// How a channel reacts to a remote.
enum class ChannelMode : uint8_t { Bi, Mono, Puls };
std::string_view channelModeText(ChannelMode mode);  // "BI", "MONO", "PULS"

struct ChannelSetting {
    int seconds = 0;  // 0-255
    ChannelMode mode = ChannelMode::Puls;
};

// Entry 0's six bytes: the times of channels 1-4 in bytes 3, 2, 1, 0; two mode bits per channel in byte 4.
std::array<ChannelSetting, 4> decodeChannels(std::span<const uint8_t, kEntryBytes> bytes);
// Only the times are written by the program; the mode bits stay as the receiver has them.
void encodeChannelTimes(const std::array<int, 4>& seconds, std::span<uint8_t, kEntryBytes> bytes);

// The channel options a receiver variant offers, as the option list names them ("od 1 do 4", "tylko 2"...),
// and as the table shows them (" 1..4", " 2"...). A two-channel receiver stores only bit 4.
std::vector<std::string_view> channelOptionNames(RadexVariant variant);
std::string_view channelOptionText(RadexVariant variant, int option);
// The option a variant keeps of a stored one: a four-channel option cut to bit 4 for a two-channel receiver.
int channelOptionFor(RadexVariant variant, int option);

// The remote table of a receiver: entry 0 the channel settings, entries 1-340 the remotes.
class RemoteTable {
public:
    std::array<RemoteEntry, kEntryCount> entries{};
    RadexVariant variant = RadexVariant::FourChannel;

    RemoteEntry& operator[](int n) { return entries[static_cast<std::size_t>(n)]; }
    const RemoteEntry& operator[](int n) const { return entries[static_cast<std::size_t>(n)]; }

    void clear();
    // Entries 1-340 that hold a remote.
    int remoteCount() const;
    // The entry holding a serial number (1-340); empty when none does.
    std::optional<int> findSerial(uint32_t serial) const;
    // The first free entry of 1-340.
    std::optional<int> firstFree() const;

    // Clears an entry's six bytes, serial number and name and marks it for writing as deleted.
    void remove(int entry);
    // Marks an entry to be written (its settings changed).
    void markChanged(int entry);
    // While a free entry lies below a used one, moves the highest used entry into the lowest free one; both
    // are marked for writing, so that the receiver's own copy of the moved remote is cleared as well.
    void compact();
    // Entries still to be written.
    int pendingCount() const;
    std::optional<int> firstPending() const;
    void markAllForWriting();

    // Marks every entry whose six bytes differ from `receiver` (what the receiver holds) for writing and
    // every other one as written; returns how many differ.
    int markDifferencesFrom(const RemoteTable& receiver);
};

// "Pilot nr " and the serial number padded to five characters.
std::string defaultRemoteName(uint32_t serial);
// What the table's "Uwagi" column says of an entry: nothing for a written one.
std::string remarkText(const RemoteEntry& entry);

}  // namespace panlink::receiver
