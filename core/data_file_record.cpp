#include "core/data_file_record.h"

#include <algorithm>

namespace panlink {

std::string readShortString(const DataFileRecord& record, std::size_t offset, std::size_t fieldSize) {
    const std::size_t length = std::min<std::size_t>(record.at(offset), fieldSize - 1);
    const auto bytes = record.span(offset + 1, length);
    return std::string(bytes.begin(), bytes.end());
}

void writeShortString(DataFileRecord& record, std::size_t offset, std::size_t fieldSize,
                      std::string_view text) {
    const std::size_t length = std::min(text.size(), fieldSize - 1);
    auto field = record.span(offset, fieldSize);
    std::fill(field.begin(), field.end(), 0);
    field[0] = static_cast<uint8_t>(length);
    for (std::size_t i = 0; i < length; ++i)
        field[1 + i] = static_cast<uint8_t>(text[i]);
}

}  // namespace panlink
