// The Mira rules that tie fields together: the output capabilities (the Tarn's, over a one-byte input set)
// and the display flags that depend on the kind and other fields.

#include <optional>
#include <string>

#include "core/image.h"
#include "editors/hex_codecs.h"
#include "editors/mira_map.h"
#include "editors/tarn_map.h"

namespace panlink {

namespace {

constexpr uint8_t kUserNumberInCodes = 0x10;  // of `opcje_mon`

std::optional<std::size_t> placed(const OffsetLookup& lookup, std::string_view entry) {
    const uint16_t offset = lookup(entry);
    if (offset == kAbsentOffset || !Image::contains(offset, 1))
        return std::nullopt;
    return offset;
}

}  // namespace

void applyMiraOutputFunction(std::span<uint8_t> image, const OffsetLookup& lookup, int output) {
    const std::string number = std::to_string(output);
    const auto function = placed(lookup, "typ_wy" + number);
    const auto inputs = placed(lookup, "lista_lwy" + number);
    if (!function || !inputs || *function >= image.size() || *inputs >= image.size())
        return;
    const uint8_t capability = outputCapability(BcdToBin(image[*function]));
    if ((capability & capability::Partitions) != 0 && (capability & capability::Inputs) == 0)
        image[*inputs] = 0;
}

FieldContext miraFieldContext(const FieldContext& base, std::span<const uint8_t> image,
                              const OffsetLookup& lookup) {
    FieldContext context = base;
    const bool mira6 = base.kind == kind::MiraV6;
    context.phoneReader = mira6 ? PhoneReader::Escapes : PhoneReader::Plain;
    context.dialSet = mira6 ? DialSet::Extended : DialSet::Basic;
    const auto options = placed(lookup, "opcje_mon");
    context.userNumberInCodes =
        options && *options < image.size() && (image[*options] & kUserNumberInCodes) != 0;
    return context;
}

const FieldMap& miraMap() {
    static const FieldMap map = [] {
        FieldMap mira;
        mira.family = "Mira";
        mira.imageTables = {&miraMainFields(), &miraOptionFields(), &miraMonitoringFields()};
        mira.keypadTable = &miraKeypadFields();
        mira.keypadCount = 1;
        mira.context = miraFieldContext;
        // The output columns follow the Tarn's capability bytes; the stations' sets need both stations.
        mira.availability = tarnFieldAvailability;
        mira.afterStore = [](const ResolvedField& field, std::span<uint8_t> image,
                             const OffsetLookup& lookup) {
            if (field.descriptor->rule == StoreRule::OutputFunction)
                applyMiraOutputFunction(image, lookup, field.descriptor->output);
        };
        return mira;
    }();
    return map;
}

}  // namespace panlink
