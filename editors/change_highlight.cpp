/*
 * Compares a field's strided bytes between working and panel memory under a mask. It first checks
 * that every byte lies inside both memories, so a field out of range reads as unchanged.
 */
#include "editors/change_highlight.h"

namespace panlink {

bool fieldChanged(std::span<const uint8_t> work, std::span<const uint8_t> panel, std::size_t offset,
                  std::size_t length, uint8_t mask, std::size_t stride) {
    for (std::size_t i = 0; i < length; ++i) {
        const std::size_t at = offset + i * stride;
        if (at >= work.size() || at >= panel.size())
            return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        const std::size_t at = offset + i * stride;
        if (((work[at] ^ panel[at]) & mask) != 0)
            return true;
    }
    return false;
}

}  // namespace panlink
