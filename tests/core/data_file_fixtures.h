/*
 * Builds small data files for tests: raw byte file I/O, packing in place with a password, and a
 * sample record. sampleRecord fills a record's images and keypad memories with a pattern taken
 * from seed. writeRecordFile turns a record into packed bytes and writes them to disk.
 */
#pragma once

// Small data files built by the tests: every layout, packed with a chosen password.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_file_record.h"
#include "core/device_kind.h"
#include "core/image.h"
#include "core/record_pack.h"

namespace panlink::testing {

inline void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    // Truncates any existing file; stream errors are not checked.
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> packed(std::vector<uint8_t> bytes, std::string_view password) {
    // EXPECT rather than ASSERT, so a packing failure is recorded and the bytes are still
    // returned.
    EXPECT_EQ(PackRecord(bytes, password), PackStatus::Ok);
    return bytes;
}

// A length byte and the text, in a field of `size` bytes.
inline void putShortString(std::vector<uint8_t>& bytes, std::size_t offset, std::size_t size,
                           std::string_view text) {
    // The length byte holds the full text size even when the text is cut. At most size - 1
    // characters are copied: with size 4 and "abcdef", the length is 6 and "abc" is copied.
    bytes[offset] = static_cast<uint8_t>(text.size());
    for (std::size_t i = 0; i < text.size() && i + 1 < size; ++i)
        bytes[offset + 1 + i] = static_cast<uint8_t>(text[i]);
}

// A current-layout record of a Tarn or Mira kind with a recognisable image and keypad memories.
inline std::unique_ptr<DataFileRecord> sampleRecord(DeviceKind kind, uint8_t seed = 1) {
    auto record = std::make_unique<DataFileRecord>();
    auto work = record->span(record_layout::kWorkImage, kImageSize);
    // Bytes 0 to 5 are skipped. The value i * 3 + seed wraps modulo 256.
    for (std::size_t i = 6; i < kImageSize; ++i)
        work[i] = static_cast<uint8_t>(i * 3 + seed);
    writeVersionTag(work, kind);
    // The panel image is set to an exact copy of the work image.
    record->write(record_layout::kPanelImage, work);
    // Sets every 97th byte of the keypad memories, so a shifted or truncated copy shows up.
    for (std::size_t i = 0; i < record_layout::kKeypadMemoriesSize; i += 97) {
        record->at(record_layout::kKeypadMemories + i) = static_cast<uint8_t>(i + seed);
    }
    writeShortString(*record, record_layout::kDialNumber, record_layout::kDialNumberSize, "0221234567");
    return record;
}

inline std::vector<uint8_t> recordBytes(const DataFileRecord& record) {
    return std::vector<uint8_t>(record.all().begin(), record.all().end());
}

inline void writeRecordFile(const std::filesystem::path& path, const DataFileRecord& record,
                            std::string_view password) {
    writeBytes(path, packed(recordBytes(record), password));
}

}  // namespace panlink::testing
