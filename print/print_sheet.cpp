/*
 * Stores each print table as a flat row-major vector of cell strings with one width per column.
 * Reads outside the table return an empty string, writes outside it do nothing, and widths below
 * zero become 0, which hides the column. copyGrid duplicates one table into another, sheetText
 * turns a sheet's shown tables into tab- and newline-separated text, and upperCaption turns ASCII
 * letters and the listed two-byte letters into capitals for captions.
 */
#include "print/print_sheet.h"

#include <algorithm>

namespace panlink {

void SheetTable::resize(int columns, int rows) {
    columns_ = std::max(columns, 0);
    rows_ = std::max(rows, 0);
    // Negative sizes clamp to 0. assign empties every cell, while widths_.resize keeps the
    // existing widths and gives added columns kDefaultColumnWidth: growing from 3 to 5 columns
    // keeps widths 0..2 and sets columns 3 and 4 to 30.
    cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), std::string());
    widths_.resize(static_cast<std::size_t>(columns_), kDefaultColumnWidth);
}

const std::string& SheetTable::cell(int column, int row) const {
    // A function-local static, so the reference returned for an out-of-range read stays valid
    // after the call.
    static const std::string empty;
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
        return empty;
    // Row-major index: in a 5-column table, cell (2, 1) is element 1 * 5 + 2 = 7.
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(column)];
}

void SheetTable::set(int column, int row, std::string text) {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
        return;
    cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column)] = std::move(text);
}

void SheetTable::append(int column, int row, std::string_view text) {
    set(column, row, cell(column, row) + std::string(text));
}

int SheetTable::width(int column) const {
    if (column < 0 || column >= columns_)
        return 0;
    return widths_[static_cast<std::size_t>(column)];
}

void SheetTable::setWidth(int column, int width) {
    if (column >= 0 && column < columns_)
        widths_[static_cast<std::size_t>(column)] = std::max(width, 0);
}

void copyGrid(const SheetTable& source, SheetTable& target) {
    // resize empties every target cell, and setWidth below then overwrites every column's width
    // with the source's, so no old target width survives.
    target.resize(source.columns(), source.rows());
    for (int column = 0; column < source.columns(); ++column) {
        target.setWidth(column, source.width(column));
        for (int row = 0; row < source.rows(); ++row)
            target.set(column, row, source.cell(column, row));
    }
}

std::string sheetText(const PrintSheet& sheet) {
    std::string text;
    bool first = true;
    for (const SheetTable& table : sheet.tables) {
        if (!table.shown)
            continue;
        if (!first)
            text += '\n';
        first = false;
        for (int row = 0; row < table.rows(); ++row) {
            for (int column = 0; column < table.columns(); ++column) {
                if (column > 0)
                    text += '\t';
                // A hidden column still gets its tab so later columns stay aligned; only its text
                // is left out.
                if (table.width(column) > 0)
                    text += table.cell(column, row);
            }
            text += '\n';
        }
    }
    return text;
}

std::string upperCaption(std::string_view text) {
    // Two-byte UTF-8 sequences of the Polish small letters and their capitals.
    static constexpr struct {
        char lower[3];
        char upper[3];
    } kPolish[] = {{"ą", "Ą"}, {"ć", "Ć"}, {"ę", "Ę"}, {"ł", "Ł"}, {"ń", "Ń"},
                   {"ó", "Ó"}, {"ś", "Ś"}, {"ź", "Ź"}, {"ż", "Ż"}};
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= 'a' && c <= 'z') {
            result += static_cast<char>(c - 'a' + 'A');
            continue;
        }
        bool replaced = false;
        // A byte pair is only compared when a second byte exists. A match writes the capital's two
        // bytes and skips the second input byte with ++i. Any other byte, including bytes of other
        // multi-byte sequences, is copied unchanged.
        if (i + 1 < text.size()) {
            for (const auto& letter : kPolish) {
                if (text[i] == letter.lower[0] && text[i + 1] == letter.lower[1]) {
                    result += letter.upper[0];
                    result += letter.upper[1];
                    ++i;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            result += c;
    }
    return result;
}

}  // namespace panlink
