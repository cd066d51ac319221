/*
 * Turns field values read through a FieldReader into the cell texts the sheets print: check boxes
 * as kYes or kNo, radio groups as their choice text, spin boxes as numbers, grid cells with an
 * optional unit, and toggle marks. Optional marks stand in for disabled or absent fields. putBox
 * pairs a caption from captionOf with a check box rendering, and buildInfoSheet fills the info
 * sheet from the workspace's notes.
 */
#include "print/sheet_builder.h"

#include "core/code_pages.h"
#include "core/data_file_record.h"
#include "editors/info_notes.h"

namespace panlink {

std::string yesNo(const FieldReader& reader, std::string_view name, std::string_view disabledMark) {
    // The mark is only used when non-empty, and then for a box the reader reports as not enabled.
    // An absent field otherwise prints kNo.
    if (!disabledMark.empty() && !reader.enabled(name))
        return std::string(disabledMark);
    return std::string(reader.exists(name) && reader.member(name) ? kYes : kNo);
}

std::string item(const FieldReader& reader, std::string_view name, std::string_view disabledMark) {
    // Unlike yesNo, the mark here depends on whether the field exists, not on whether it is
    // enabled.
    if (!disabledMark.empty() && !reader.exists(name))
        return std::string(disabledMark);
    return reader.choiceText(name);
}

std::string number(const FieldReader& reader, std::string_view name) {
    const int value = reader.value(name);
    // An absent field prints an empty string.
    return reader.exists(name) ? std::to_string(value) : std::string();
}

std::string cellText(const FieldReader& reader, std::string_view name, std::string_view unit) {
    // An absent or hidden field gives an empty cell. The unit goes only after non-empty text: "30"
    // with "sek." gives "30 sek.".
    if (!reader.exists(name) || reader.availability(name) == FieldAvailability::Hidden)
        return {};
    std::string text = reader.text(name);
    if (!unit.empty() && !text.empty())
        text += " " + std::string(unit);
    return text;
}

std::string toggle(const FieldReader& reader, std::string_view name, int member, std::string_view mark) {
    if (!reader.exists(name) || reader.availability(name) == FieldAvailability::Hidden)
        return {};
    return reader.member(name, member) ? std::string(mark) : std::string();
}

std::string oneLine(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CR followed by LF counts as one break: "a\r\nb" gives "a b", while "a\n\nb" gives "a
        // b".
        if (text[i] == '\r') {
            result += ' ';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            result += ' ';
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string afterGroup(std::string_view label) {
    const std::size_t at = label.find(": ");
    // Only the first ": " splits the label; a label without one comes back whole.
    return std::string(at == std::string_view::npos ? label : label.substr(at + 2));
}

std::string captionOf(const FieldReader& reader, const FieldMap& map, std::string_view name) {
    // The resolved field's own label when the reader finds the name, otherwise the family table's
    // label from the map; both are translated.
    if (const ResolvedField* field = reader.find(name))
        return reader.ws().tr(field->descriptor->label);
    return reader.ws().tr(tableLabel(map, name));
}

void putBox(SheetTable& table, int column, int row, const FieldReader& reader, const FieldMap& map,
            std::string_view name, std::string_view disabledMark) {
    table.set(column, row, captionOf(reader, map, name));
    table.set(column + 1, row, yesNo(reader, name, disabledMark));
}

namespace {

namespace rl = record_layout;

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each CR, LF or CR LF ends a line. A trailing break leaves a final empty line, and empty
        // input gives one empty line; noteLines removes these.
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(line);
            line.clear();
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += text[i];
        }
    }
    lines.push_back(line);
    return lines;
}

// The notes as the page "Informacje" shows them, one entry per line, in UTF-8.
std::vector<std::string> noteLines(const Workspace& ws) {
    std::vector<std::string> lines;
    // The notes are stored either as separate lines or as one text block, depending on
    // notesAsLines; both are converted from Windows-1250.
    if (notesAsLines(ws)) {
        for (const std::string& line : readNoteLines(ws.dataFileRecord))
            lines.push_back(windows1250ToUtf8(line));
    } else {
        // The block starts one byte after kInfoText and holds at most kInfoTextMaxChars bytes; the
        // text ends at the first zero byte.
        const auto block = ws.dataFileRecord.span(rl::kInfoText + 1, rl::kInfoTextMaxChars);
        std::string bytes;
        for (const uint8_t b : block) {
            if (b == 0)
                break;
            bytes += static_cast<char>(b);
        }
        lines = splitLines(windows1250ToUtf8(bytes));
    }
    // Drops trailing empty lines so no blank rows are printed.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

}  // namespace

void buildInfoSheet(const Workspace& ws, PrintSheet& sheet) {
    const std::vector<std::string> notes = noteLines(ws);
    const char* labels[] = {"Nazwa", "Właściciel", "Adres", "Uwagi"};
    // At least four rows for the labels, more when there are more note lines. Notes fill column 1
    // from row 0, so lines past the fourth have no label beside them.
    const int rows = std::max<int>(4, static_cast<int>(notes.size()));
    SheetTable& table = sheet.sg();
    table.resize(2, rows);
    for (int row = 0; row < 4; ++row)
        table.set(0, row, ws.tr(labels[row]) + ":");
    for (std::size_t row = 0; row < notes.size(); ++row)
        table.set(1, static_cast<int>(row), notes[row]);
    table.shown = true;
    // The info style rules only the frame.
    sheet.style = PrintStyle::Info;
}

}  // namespace panlink
