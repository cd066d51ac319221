#include "core/data_file_record.h"

#include <algorithm>

namespace panlink {

namespace {

// The whole field must lie in the bytes, not only its length byte: a field cut short by the end of a record
// would otherwise be read or cleared past it.
void checkField(std::size_t size, std::size_t offset, std::size_t fieldSize) {
    if (fieldSize == 0 || offset > size || fieldSize > size - offset)
        boundsViolation(offset, fieldSize, size);
}

}  // namespace

std::string readShortString(std::span<const uint8_t> bytes, std::size_t offset, std::size_t fieldSize) {
    checkField(bytes.size(), offset, fieldSize);
    const std::size_t length = std::min<std::size_t>(bytes[offset], fieldSize - 1);
    const auto text = bytes.subspan(offset + 1, length);
    return std::string(text.begin(), text.end());
}

void writeShortString(std::span<uint8_t> bytes, std::size_t offset, std::size_t fieldSize,
                      std::string_view text) {
    checkField(bytes.size(), offset, fieldSize);
    auto field = bytes.subspan(offset, fieldSize);
    const std::size_t length = std::min(text.size(), fieldSize - 1);
    std::fill(field.begin(), field.end(), 0);
    field[0] = static_cast<uint8_t>(length);
    std::copy_n(text.begin(), length, field.begin() + 1);
}

}  // namespace panlink
