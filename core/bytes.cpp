/*
 * Holds the out-of-line part of checked byte access: the abort on a bounds violation and a copy
 * between equal-length spans.
 */
#include "core/bytes.h"

#include <cstdio>
#include <cstdlib>

namespace panlink {

// Prints the access to stderr and aborts; it never returns.
void boundsViolation(std::size_t offset, std::size_t length, std::size_t size) {
    std::fprintf(stderr, "panlink: byte access at %zu (+%zu) outside a container of %zu bytes\n", offset,
                 length, size);
    std::abort();
}

void copyBytes(std::span<const uint8_t> from, std::span<uint8_t> to) {
    if (from.size() != to.size())
        boundsViolation(0, from.size(), to.size());
    std::copy(from.begin(), from.end(), to.begin());
}

}  // namespace panlink
