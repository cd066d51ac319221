// Data files come from disks, mail and old installations: every layout's decoding must accept any bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/data_file_layouts.h"
#include "core/data_file_list.h"
#include "core/file_kind.h"
#include "core/secrets.h"
#include "users/user_table.h"

using namespace panlink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the layout; the rest, repeated to its size, is the content.
    static constexpr std::size_t kSizes[] = {layout_size::kDos, layout_size::kNames, layout_size::kKeypads,
                                             layout_size::kCurrent};
    const std::size_t fileSize = kSizes[data[0] % 4];
    const std::span<const uint8_t> input(data + 1, size - 1);
    std::vector<uint8_t> content(fileSize);
    for (std::size_t i = 0; i < fileSize && !input.empty(); ++i)
        content[i] = input[i % input.size()];
    std::vector<uint8_t> companion(input.size() >= layout_size::kDosNames ? layout_size::kDosNames : 0);
    for (std::size_t i = 0; i < companion.size(); ++i)
        companion[i] = input[i];

    auto record = std::make_unique<DataFileRecord>();
    static const BuiltInSecrets secrets;
    (void)decodeDataFile(content, PasswordOrder{"hasło", secrets.defaultFilePasswords}, companion, *record);

    // The conversions run on unpacked content; feed them the bytes as they are.
    convertDos1536(std::span(content).first(std::min(content.size(), layout_size::kDos)), companion, *record);
    if (content.size() >= layout_size::kNames)
        convertNames3124(std::span(content).first(layout_size::kNames), *record);
    if (content.size() >= layout_size::kKeypads) {
        convertKeypads9730(std::span(content).first(layout_size::kKeypads), *record);
    }
    if (content.size() == layout_size::kCurrent)
        record->write(0, content);

    (void)dataFileListEntry(*record, "F.CT4");
    const auto image = record->span(record_layout::kWorkImage, 1024);
    const std::string moduleTag =
        readShortString(*record, record_layout::kModuleTag, record_layout::kModuleTagSize);
    (void)kindFromDataFileImage(image, moduleTag);
    (void)oldInfoLine(record->span(record_layout::kInfoText, 510), data[0] % 10);
    (void)users::decodeUserTable(input, secrets.usersRecordKey, secrets.initialMainUserPassword);
    return 0;
}
