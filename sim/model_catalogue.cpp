/*
 * Builds device models by kind name; only Tarn kinds are made here, optionally loaded with a given
 * memory image.
 */
#include "sim/model_catalogue.h"

#include "sim/tarn_model.h"

namespace panlink::sim {

std::vector<std::string> modelKinds() {
    return {"tarn1", "tarn2", "tarn3", "tarn4", "tarn5", "tarn6"};
}

MadeModel makeDeviceModel(std::string_view kind, const ModelOptions& options) {
    MadeModel made;
    // "tarn3" passes and builds TarnModel(3); "tarn7" or "tarn12" fall through to the unknown-kind
    // error.
    if (kind.size() == 5 && kind.starts_with("tarn") && kind[4] >= '1' && kind[4] <= '6') {
        auto tarn = std::make_unique<TarnModel>(kind[4] - '0');
        if (options.image) {
            // A wrong-sized image returns only the error, with no model.
            if (options.image->size() != kImageSize) {
                made.error =
                    "the image must hold exactly 1024 bytes, not " + std::to_string(options.image->size());
                return made;
            }
            tarn->image().write(0, *options.image);
        }
        made.model = std::move(tarn);
        return made;
    }
    made.error = "unknown device kind: " + std::string(kind);
    return made;
}

}  // namespace panlink::sim
