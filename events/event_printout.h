#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/device_kind.h"
#include "events/event_filter.h"

namespace panlink {

// The printed list: one column header above the lines of each page, one line per entry.
inline constexpr std::size_t kPrintHeaderWidth = 117;
inline constexpr std::size_t kPrintLineWidth = 118;
inline constexpr std::string_view kPrintEnd = "- KONIEC WYDRUKU -";
inline constexpr std::string_view kPrintJobTitle = "Panlink - wydruk listy zdarzeń";

// "  Nr Data   Godz.     Zdarzenie                      Szczegóły", padded to 117 characters.
std::string printHeaderLine(const Workspace& ws);
// The entry number right-aligned in four places, a space, and the event line with its class letter blanked,
// padded to 118 characters.
std::string printEntryLine(std::size_t number, std::string_view eventLine);

// Page arithmetic: the list takes (entries + 1) lines (the closing line counts), so many pages.
std::size_t printPageCount(std::size_t entries, std::size_t linesPerPage);

// Which entries a printout takes.
struct PrintRange {
    enum class Kind { All, Pages, Selection } kind = Kind::All;
    std::size_t pages = 1;  // Pages: how many from the first
    std::size_t first = 0;  // Selection: shown rows, 0-based, inclusive
    std::size_t last = 0;
};

// The entries (0-based shown rows, [first, end)) a printer job takes: all, the chosen pages' worth, or the
// selected rows; clamped to the list.
struct RowSpan {
    std::size_t first = 0;
    std::size_t end = 0;
};
RowSpan printedRows(const PrintRange& range, std::size_t entries, std::size_t linesPerPage);
// The text file takes one entry more than the printer for a page count: entries 1 to pages × lines + 1.
RowSpan textFileRows(const PrintRange& range, std::size_t entries, std::size_t linesPerPage);

// The label of the page choice: the number of events the chosen pages hold, or the whole count.
std::size_t eventsOnPages(std::size_t pages, std::size_t entries, std::size_t linesPerPage);

struct PrintoutHeading {
    std::string dataFileName;  // without folder and extension
    std::string modelText;     // the status bar's model text
    std::string caption;       // the list window's caption
    std::string printedAt;     // date and time of the printout
};

// The text file form of the printout, lines ending in CR LF.
std::string textPrintout(const Workspace& ws, const EventLog& log, DeviceKind kind, const EventNames& names,
                         const PrintoutHeading& heading, const PrintRange& range, std::size_t linesPerPage);

// Writes the text printout; false when the file could not be written (the old file, if any, stays).
bool writeTextPrintout(const std::filesystem::path& file, std::string_view text);

}  // namespace panlink
