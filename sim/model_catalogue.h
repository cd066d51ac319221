#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/device_model.h"

namespace panlink::sim {

struct ModelOptions {
    // A raw 1024-byte memory image that replaces the model's default one.
    std::optional<std::vector<uint8_t>> image;
};

struct MadeModel {
    std::unique_ptr<DeviceModel> model;
    std::string error;  // why there is no model
};

// The kinds panlink-sim serves, as its --device option names them.
std::vector<std::string> modelKinds();

// A model of the named kind ("tarn1" to "tarn6").
MadeModel makeDeviceModel(std::string_view kind, const ModelOptions& options = {});

}  // namespace panlink::sim
