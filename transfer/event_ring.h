#pragma once

#include <cstddef>

#include "core/image.h"

namespace panlink {

// Whether the panel's event ring ends among the records an event read has taken so far, looking only from
// the newest stored record on in ring order: a record holding an event followed by an empty one. An end that
// lies before the stored record in ring order (a busy panel has filled its ring almost once round since the
// last read) is met again after the wrap, once every new event has been read.
//
// `fromRecord` is the newest stored record (0 to 255); `recordsRead` counts the records read from it on.
bool eventRingEndsAfter(const EventMemory& raw, std::size_t fromRecord, std::size_t recordsRead);

}  // namespace panlink
