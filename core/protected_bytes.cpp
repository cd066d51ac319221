/*
 * Keeps the three-byte password fields of the working image out of panel reads, and reconciles
 * them afterwards. storeReadBlock writes every read byte into panelImage but skips workImage
 * wherever isReadProtected finds a password byte. takePasswordsFromPanel then copies those bytes
 * across and passwordsMatchPanel compares them, both through forEachPasswordByte.
 */
#include "core/protected_bytes.h"

#include "core/workspace.h"

namespace panlink {

namespace {

constexpr std::size_t kPasswordBytes = 3;
constexpr std::size_t kKeypadAddressBytes = 2;
constexpr std::size_t kVersion6Marker = 826;

// True when offset lies in [fieldOffset, fieldOffset + length); an absent field contains nothing.
// For example, a field at 40 with length 3 covers 40, 41 and 42.
bool within(uint16_t fieldOffset, std::size_t length, std::size_t offset) {
    return fieldOffset != kAbsentOffset && offset >= fieldOffset && offset < fieldOffset + length;
}

template <typename Step>
void forEachPasswordByte(const Workspace& workspace, Step step) {
    // A field that is absent, or that would run past the image, is skipped whole, so callers never
    // index outside the image.
    for (const char* name : {"has_komp", "has_cent"}) {
        const uint16_t field = workspace.definitions.offset(name);
        if (field == kAbsentOffset || !Image::contains(field, kPasswordBytes))
            continue;
        for (std::size_t i = 0; i < kPasswordBytes; ++i)
            step(field + i);
    }
}

}  // namespace

bool isReadProtected(const Workspace& workspace, std::size_t imageOffset) {
    for (const char* name : {"has_komp", "has_cent"}) {
        if (within(workspace.definitions.offset(name), kPasswordBytes, imageOffset))
            return true;
    }
    return false;
}

ImageRange storeReadBlock(Workspace& workspace, std::size_t imageOffset, std::span<const uint8_t> data) {
    ImageRange changed;
    for (std::size_t j = 0; j < data.size(); ++j) {
        const std::size_t offset = imageOffset + j;
        // For a protected byte workImage is left untouched, so only a panelImage difference counts
        // as a change.
        bool moved = workspace.panelImage.at(offset) != data[j];
        workspace.panelImage.at(offset) = data[j];
        if (!isReadProtected(workspace, offset)) {
            moved = moved || workspace.workImage.at(offset) != data[j];
            workspace.workImage.at(offset) = data[j];
        }
        // Each differing offset is joined in one byte at a time; a block that changed nothing
        // returns a default ImageRange.
        if (moved)
            changed = changed.joined({offset, 1});
    }
    return changed;
}

void takePasswordsFromPanel(Workspace& workspace) {
    forEachPasswordByte(workspace, [&](std::size_t offset) {
        workspace.workImage.at(offset) = workspace.panelImage.at(offset);
    });
}

bool passwordsMatchPanel(const Workspace& workspace) {
    bool equal = true;
    forEachPasswordByte(workspace, [&](std::size_t offset) {
        if (workspace.workImage.at(offset) != workspace.panelImage.at(offset))
            equal = false;
    });
    return equal;
}

void refreshKeypadAddress(Workspace& workspace, std::span<const uint8_t> panelBlock0) {
    const uint16_t field = workspace.definitions.offset("adr_man");
    // Returns early when the field is absent or block 0 is too short to hold both bytes, so
    // panelBlock0 is never read past its end.
    if (field == kAbsentOffset || field + kKeypadAddressBytes > panelBlock0.size())
        return;
    for (std::size_t i = 0; i < kKeypadAddressBytes; ++i) {
        workspace.workImage.at(field + i) = panelBlock0[field + i];
        workspace.panelImage.at(field + i) = panelBlock0[field + i];
    }
}

void markVersion6Write(Workspace& workspace) {
    if (!isTarn(workspace.deviceKind) || workspace.deviceKind < kind::TarnV6 || workspace.readFromPanel)
        return;
    workspace.workImage.at(kVersion6Marker) = 0x33;
    workspace.workImage.at(kVersion6Marker + 1) = 0x33;
}

}  // namespace panlink
