// The Vela rules: the display flags of a firmware revision and how each block of the image travels.

#include <algorithm>

#include "editors/vela_map.h"

namespace panlink {

namespace {

// Block 14 (offsets 448..479) never travels; block 15 is read but never written.
constexpr std::size_t kUntravelledBlock = 14;
constexpr std::size_t kReadOnlyBlock = 15;
// The escape telephone reader comes after revision 9, the larger telephone character set with 10.
constexpr int kFirstEscapeRevision = 10;

}  // namespace

FieldContext velaFieldContext(const FieldContext& base, std::span<const uint8_t>, const OffsetLookup&) {
    FieldContext context = base;
    const bool newest = base.velaMinor >= kFirstEscapeRevision;
    context.phoneReader = newest ? PhoneReader::Escapes : PhoneReader::Plain;
    context.dialSet = newest ? DialSet::Extended : DialSet::Basic;
    context.codeDisplay = CodeDisplay::Plain;
    context.idDigits = {IdDigits::All, IdDigits::All};
    return context;
}

PanelTransfer velaBlockTransfer(std::size_t offset, std::size_t length) {
    PanelTransfer transfer = PanelTransfer::ReadAndWritten;
    for (std::size_t at = offset; at < offset + std::max<std::size_t>(length, 1); ++at) {
        const std::size_t block = at / kVelaBlockSize;
        if (block == kUntravelledBlock)
            return PanelTransfer::Never;
        if (block == kReadOnlyBlock)
            transfer = PanelTransfer::ReadOnly;
    }
    return transfer;
}

const FieldMap& velaMap() {
    static const FieldMap map = [] {
        FieldMap vela;
        vela.family = "Vela";
        vela.imageTables = {&velaMainFields(), &velaMonitoringFields()};
        vela.context = velaFieldContext;
        vela.transfer = [](const ResolvedField& field) {
            const FieldDescriptor& d = *field.descriptor;
            return velaBlockTransfer(field.offset, static_cast<std::size_t>(d.width - 1) * d.stride + 1);
        };
        return vela;
    }();
    return map;
}

}  // namespace panlink
