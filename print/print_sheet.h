#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace panlink {

// A print sheet: up to four text tables (`SG`, `SGA`, `SGB`, `SGC`, always handled in this order), the
// section's title and the two header lines of every page. A builder fills one sheet per section; the page
// layout (print/ui) draws it on paper, and `sheetText` writes it as text for scripts and diffs.

inline constexpr int kDefaultColumnWidth = 30;

class SheetTable {
public:
    // Empties every cell and gives the table its size; widths stay as they were where columns remain.
    void resize(int columns, int rows);
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    const std::string& cell(int column, int row) const;
    // Writing outside the table is ignored, so a block placed by a builder can never overrun it.
    void set(int column, int row, std::string text);
    // Appends to a cell's text.
    void append(int column, int row, std::string_view text);

    // The width of a column in screen units; a column of width 0 is hidden.
    int width(int column) const;
    void setWidth(int column, int width);

    bool shown = false;

private:
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::string> cells_;
    std::vector<int> widths_;
};

enum class PrintStyle {
    Ruled,  // every row and column ruled, a continued table repeats its first row
    Info,   // only the outer frame ruled ("Informacje")
};

struct PrintSheet {
    std::string title;
    std::string headerLine1;  // the data file's name without its extension
    std::string headerLine2;  // the model text, " :  " and the title
    PrintStyle style = PrintStyle::Ruled;
    std::array<SheetTable, 4> tables;

    SheetTable& sg() { return tables[0]; }
    SheetTable& sga() { return tables[1]; }
    SheetTable& sgb() { return tables[2]; }
    SheetTable& sgc() { return tables[3]; }
};

// Gives the target the source's size and column widths and copies every cell (`CopyGrid`).
void copyGrid(const SheetTable& source, SheetTable& target);

// The shown tables one after another, a blank line between them; the cells of a row separated by tabs.
std::string sheetText(const PrintSheet& sheet);

// A caption in capitals, Polish letters included ("Obsługa" -> "OBSŁUGA").
std::string upperCaption(std::string_view text);

}  // namespace panlink
