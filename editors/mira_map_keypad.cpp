// The names the Mira's LCD keypad shows, kept in keypad memory 1 at the Tarn keypad's offsets.

#include "editors/mira_map.h"
#include "editors/name_codec.h"

namespace panlink {

namespace {

// These are offsets in keypad memory 1, not in the image; names() marks each field with
// MemoryArea::Keypad.
constexpr uint16_t kPartitionNames = 1094;
constexpr uint16_t kInputNames = 1174;
constexpr uint16_t kOutputNames = 1430;
constexpr uint16_t kUserNames = 262;

// Takes names from fixed offsets instead of looking them up through definition entries; each name
// is kNameLength bytes, and there are count elements.
FieldDescriptor names(std::string_view name, std::string_view label, uint16_t offset, uint16_t count) {
    FieldDescriptor descriptor =
        field(name, Codec::Name, label).fixed(offset).bytes(kNameLength).array(count, 16);
    descriptor.area = MemoryArea::Keypad;
    return descriptor;
}

std::vector<FieldDescriptor> buildKeypadFields() {
    // The user labels are "M" and then 1..12, thirteen in all, matching the 13 elements of the
    // user name array.
    std::vector<std::string> users = {"M"};
    for (int user = 1; user <= 12; ++user)
        users.push_back(std::to_string(user));
    return {
        names("nazwa_wejscia", "Nazwa wejścia", kInputNames, 8),
        names("nazwa_wyjscia", "Nazwa wyjścia", kOutputNames, 5),
        names("nazwa_strefy", "Nazwa strefy", kPartitionNames, 2).named({"A", "B"}),
        names("uzytkownik", "Użytkownik", kUserNames, 13).named(users),
    };
}

}  // namespace

const std::vector<FieldDescriptor>& miraKeypadFields() {
    // Built once, on the first call; every later call returns the same vector.
    static const std::vector<FieldDescriptor> rows = buildKeypadFields();
    return rows;
}

}  // namespace panlink
