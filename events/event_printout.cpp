/*
 * Formats the event list as a printout: a translated column header, one numbered line per shown
 * entry, and the page arithmetic that decides which entries a printer job or the text file takes.
 * textPrintout takes its rows from textFileRows, builds each line with appendEventText and
 * printEntryLine, and closes with the end marker. writeTextPrintout then replaces the file whole.
 */
#include "events/event_printout.h"

#include <algorithm>
#include <span>

#include "core/file_replace.h"
#include "core/workspace.h"

namespace panlink {

std::string printHeaderLine(const Workspace& ws) {
    std::string line = ws.tr("  Nr Data   Godz.     Zdarzenie                      ") + ws.tr("Szczegóły");
    // padToWidth counts UTF-8 characters, so each Polish letter takes one column.
    padToWidth(line, kPrintHeaderWidth);
    return line;
}

std::string printEntryLine(std::size_t number, std::string_view eventLine) {
    std::string digits = std::to_string(number);
    std::string line;
    line.reserve(kPrintLineWidth + 16);
    if (digits.size() < 4)
        line.append(4 - digits.size(), ' ');
    line += digits;
    line += ' ';
    const std::size_t start = line.size();
    line += eventLine;
    // Index 12 of an event line is its class letter, after the eleven date characters and a space;
    // it is blanked, and shorter lines are left as they are.
    if (eventLine.size() > 12)
        line[start + 12] = ' ';
    padToWidth(line, kPrintLineWidth);
    return line;
}

std::size_t printPageCount(std::size_t entries, std::size_t linesPerPage) {
    if (linesPerPage == 0)
        return 0;
    // Rounds (entries + 1) / linesPerPage up: 99 entries on 50-line pages need 2 pages, 100
    // entries need 3.
    return (entries + 1 + linesPerPage - 1) / linesPerPage;
}

RowSpan printedRows(const PrintRange& range, std::size_t entries, std::size_t linesPerPage) {
    switch (range.kind) {
        case PrintRange::Kind::All:
            return {0, entries};
        case PrintRange::Kind::Pages:
            return {0, std::min(entries, range.pages * linesPerPage)};
        case PrintRange::Kind::Selection:
            // An empty or reversed selection, or one that starts past the list, prints nothing.
            if (range.first >= entries || range.last < range.first)
                return {0, 0};
            return {range.first, std::min(entries, range.last + 1)};
    }
    // Reached only for a kind value outside the enumeration.
    return {0, 0};
}

RowSpan textFileRows(const PrintRange& range, std::size_t entries, std::size_t linesPerPage) {
    if (range.kind == PrintRange::Kind::Pages)
        return {0, std::min(entries, range.pages * linesPerPage + 1)};
    return printedRows(range, entries, linesPerPage);
}

std::size_t eventsOnPages(std::size_t pages, std::size_t entries, std::size_t linesPerPage) {
    // With 120 entries on 50-line pages, 3 pages exist: 2 pages hold 100 events, and 3 or more
    // hold all 120.
    if (pages >= printPageCount(entries, linesPerPage))
        return entries;
    return pages * linesPerPage;
}

std::string textPrintout(const Workspace& ws, const EventLog& log, DeviceKind kind, const EventNames& names,
                         const PrintoutHeading& heading, const PrintRange& range, std::size_t linesPerPage) {
    static constexpr std::string_view kEol = "\r\n";
    std::string out;
    out += ws.tr("Wydruk zdarzeń obiektu: ") + heading.dataFileName + "  (" + heading.modelText + ")";
    out += kEol;
    out += heading.caption;
    out += kEol;
    out += ws.tr("Data wydruku: ") + heading.printedAt;
    out += kEol;
    out += kEol;
    out += printHeaderLine(ws);
    out += kEol;
    out.append(kPrintHeaderWidth, '-');
    out += kEol;
    const RowSpan rows = textFileRows(range, log.size(), linesPerPage);
    std::string line;
    for (std::size_t row = rows.first; row < rows.end; ++row) {
        appendEventText(line, log.at(row).record(), kind, names);
        out += printEntryLine(row + 1, line);
        out += kEol;
    }
    out += ws.tr(kPrintEnd);
    out += kEol;
    return out;
}

bool writeTextPrintout(const std::filesystem::path& file, std::string_view text) {
    const auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return replaceFile(file, bytes, BackupRule::NoBackup) == ReplaceOutcome::Ok;
}

}  // namespace panlink
