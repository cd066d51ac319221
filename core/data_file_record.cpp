#include "core/data_file_record.h"

#include <algorithm>

namespace panlink {

std::string readShortString(std::span<const uint8_t> bytes, std::size_t offset, std::size_t fieldSize) {
    if (offset >= bytes.size() || fieldSize == 0)
        boundsViolation(offset, fieldSize, bytes.size());
    const std::size_t length = std::min<std::size_t>(bytes[offset], fieldSize - 1);
    const auto text = bytes.subspan(offset + 1, length);
    return std::string(text.begin(), text.end());
}

void writeShortString(std::span<uint8_t> bytes, std::size_t offset, std::size_t fieldSize,
                      std::string_view text) {
    auto field = bytes.subspan(offset, fieldSize);
    const std::size_t length = std::min(text.size(), fieldSize - 1);
    std::fill(field.begin(), field.end(), 0);
    field[0] = static_cast<uint8_t>(length);
    std::copy_n(text.begin(), length, field.begin() + 1);
}

}  // namespace panlink
