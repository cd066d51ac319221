/*
 * Ties device kinds to report families, lists each family's sections and gives sections their
 * command-line names and captions through one shared table. buildSection checks that the family
 * has the section, then sets the header lines from the workspace and the section title. The info
 * section is built from the workspace alone. Every other section picks the family's field map,
 * clamps the keypad to 1..4, builds a FieldReader and passes it to the family's builder.
 */
#include "print/print_sections.h"

#include "editors/mira_map.h"
#include "editors/tarn_map.h"
#include "editors/vela_map.h"
#include "print/sheet_builder.h"

namespace panlink {

namespace {

// One row per section with its command-line name and untranslated caption. Lookups scan the table
// in order and return the first match.
struct SectionNames {
    PrintSection section;
    std::string_view name;
    std::string_view caption;
};
constexpr SectionNames kNames[] = {
    {PrintSection::Info, "info", "Informacje"},
    {PrintSection::Options, "options", "Opcje / Strefy"},
    {PrintSection::Keypad, "keypad", "Manipulatory LCD"},
    {PrintSection::InputsOutputs, "io", "Wejścia / Wyjścia"},
    {PrintSection::Monitoring, "monitoring", "Monitorowanie"},
    {PrintSection::Notification, "notification", "Powiadamianie telefoniczne"},
};

std::string stripExtension(const std::string& name) {
    // Only the text after the last dot is dropped: "dane.v1.pan" gives "dane.v1", and a name
    // without a dot is kept whole.
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The section's title as its editor page or menu words it.
std::string titleOf(const Workspace& ws, PrintSection section, PrintFamily family) {
    switch (section) {
        case PrintSection::Info:
            return ws.tr("Informacje");
        case PrintSection::Options:
            // Only the options title changes by family; Tarn and any other family fall through to
            // the last form.
            if (family == PrintFamily::Mira)
                return ws.tr("Opcje") + " / " + ws.tr("Strefy") + " / " + ws.tr("Nazwy");
            if (family == PrintFamily::Vela)
                return ws.tr("Opcje") + " / " + ws.tr("Nazwy") + " / " + ws.tr("Wejścia") + " / " +
                       ws.tr("Wyjścia");
            return ws.tr("Opcje") + " / " + ws.tr("Strefy");
        case PrintSection::Keypad:
            return ws.tr("Manipulatory LCD");
        case PrintSection::InputsOutputs:
            return ws.tr("Wejścia") + " /" + ws.tr("Wyjścia");
        case PrintSection::Monitoring:
            return ws.tr("Monitorowanie");
        case PrintSection::Notification:
            return ws.tr("Powiadamianie");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

}  // namespace

PrintFamily printFamily(DeviceKind kind) {
    // Checked in the order Tarn, Mira, Vela, so the first test that holds wins.
    if (isTarn(kind))
        return PrintFamily::Tarn;
    if (isMira(kind))
        return PrintFamily::Mira;
    if (isVela(kind))
        return PrintFamily::Vela;
    return PrintFamily::None;
}

std::vector<PrintSection> familySections(DeviceKind kind) {
    switch (printFamily(kind)) {
        case PrintFamily::Tarn:
            // Tarn reports have all six sections, Mira reports every section except the keypad,
            // and Vela reports have three.
            return {std::begin(kAllSections), std::end(kAllSections)};
        case PrintFamily::Mira:
            return {PrintSection::Info, PrintSection::Options, PrintSection::InputsOutputs,
                    PrintSection::Monitoring, PrintSection::Notification};
        case PrintFamily::Vela:
            return {PrintSection::Info, PrintSection::Options, PrintSection::Monitoring};
        case PrintFamily::None:
            break;
    }
    return {};
}

bool familyHasSection(DeviceKind kind, PrintSection section) {
    for (const PrintSection s : familySections(kind)) {
        if (s == section)
            return true;
    }
    return false;
}

std::string_view sectionName(PrintSection section) {
    for (const auto& names : kNames) {
        if (names.section == section)
            return names.name;
    }
    return {};
}

std::optional<PrintSection> sectionFromName(std::string_view name) {
    for (const auto& names : kNames) {
        if (names.name == name)
            return names.section;
    }
    return std::nullopt;
}

std::string sectionCaption(PrintSection section) {
    for (const auto& names : kNames) {
        if (names.section == section)
            return std::string(names.caption);
    }
    return {};
}

std::string menuCaption(PrintSection section, DeviceKind kind) {
    // Only the options item varies. Tarn and kinds without a family get the generic caption.
    if (section != PrintSection::Options)
        return sectionCaption(section);
    switch (printFamily(kind)) {
        case PrintFamily::Mira:
            return "Opcje / Strefy / Nazwy";
        case PrintFamily::Vela:
            return "Opcje / Wejścia / Wyjścia";
        default:
            return sectionCaption(section);
    }
}

void setHeaderLines(PrintSheet& sheet, const Workspace& ws, std::string title) {
    // The title is moved into the sheet first and then read back from there for the second header
    // line.
    sheet.title = std::move(title);
    sheet.headerLine1 = stripExtension(ws.currentFileName);
    sheet.headerLine2 = modelText(ws.edition, ws.deviceKind, ws.velaVersionText) + " :  " + sheet.title;
}

std::optional<PrintSheet> buildSection(const Workspace& ws, PrintSection section, int keypad) {
    const PrintFamily family = printFamily(ws.deviceKind);
    // Kinds without a family have no sections, so they return empty here, before anything is
    // built.
    if (!familyHasSection(ws.deviceKind, section))
        return std::nullopt;
    PrintSheet sheet;
    setHeaderLines(sheet, ws, titleOf(ws, section, family));
    if (section == PrintSection::Info) {
        buildInfoSheet(ws, sheet);
        return sheet;
    }
    const FieldMap& map = family == PrintFamily::Tarn   ? tarnMap()
                          : family == PrintFamily::Mira ? miraMap()
                                                        : velaMap();
    // Out-of-range keypads are clamped rather than rejected: 0 becomes 1 and 7 becomes 4.
    keypad = std::clamp(keypad, 1, 4);
    const FieldReader reader(ws, map, keypad);
    switch (family) {
        case PrintFamily::Tarn:
            switch (section) {
                case PrintSection::Options:
                    buildTarnOptions(reader, sheet);
                    break;
                case PrintSection::Keypad:
                    buildTarnKeypad(reader, sheet);
                    // Only the Tarn keypad section adds the number to the header, and it is the
                    // clamped one: a request for keypad 9 prints "(4)".
                    sheet.headerLine2 += " (" + std::to_string(keypad) + ")";
                    break;
                case PrintSection::InputsOutputs:
                    buildTarnInputsOutputs(reader, sheet);
                    break;
                case PrintSection::Monitoring:
                    buildTarnMonitoring(reader, sheet);
                    break;
                case PrintSection::Notification:
                    buildTarnNotification(reader, sheet);
                    break;
                case PrintSection::Info:
                    break;
            }
            break;
        case PrintFamily::Mira:
            switch (section) {
                case PrintSection::Options:
                    buildMiraOptions(reader, sheet);
                    break;
                case PrintSection::InputsOutputs:
                    buildMiraInputsOutputs(reader, sheet);
                    break;
                case PrintSection::Monitoring:
                    buildMiraMonitoring(reader, sheet);
                    break;
                case PrintSection::Notification:
                    buildMiraNotification(reader, sheet);
                    break;
                default:
                    break;
            }
            break;
        case PrintFamily::Vela:
            // The info section has already returned and the family check admits only Options and
            // Monitoring besides it, so anything other than Options is Monitoring.
            if (section == PrintSection::Options)
                buildVelaOptions(reader, sheet);
            else
                buildVelaMonitoring(reader, sheet);
            break;
        case PrintFamily::None:
            return std::nullopt;
    }
    return sheet;
}

}  // namespace panlink
