#pragma once

namespace panlink {

class Workspace;

// After block 0 of a Tarn read: the kind is the code formed by image bytes 4 and 5 of the panel's image (any
// code, version 1 included). When it differs from the current kind the image no longer belongs to the open
// file, so `CurrentFileName` is cleared; then the definitions of that kind are loaded (which sets the kind,
// or keeps the previous one with its pending error). Returns whether the definitions loaded.
bool applyKindFromPanelImage(Workspace& workspace);

}  // namespace panlink
