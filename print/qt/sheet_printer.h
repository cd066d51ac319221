#pragma once

#include <QDateTime>
#include <QFont>
#include <QString>
#include <array>
#include <vector>

#include "print/print_sheet.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPrinter;

namespace panlink {

// How a section lies on the pages of a device: the font size its tables print in (made smaller from 10 points
// until the widest table fits the page) and the right edge of its ruling, never short of 70 % of the page
// width.
struct SectionLayout {
    int pointSize = 10;
    int right = 0;
    int rowHeight = 0;
    std::array<std::vector<int>, 4> widths;  // the print width of each column of each table
};
SectionLayout layOutSection(const PrintSheet& sheet, QPaintDevice& device);

// Draws print sheets on paper (a printer or a PDF file) in the measures of the settings printouts: printer
// units, a header box on every page, the tables ruled below it, a font made smaller until the widest table
// fits, rows never split across pages.
class SheetDocument {
public:
    // Draws on a painter already begun on the device; `printedAt` is the date in every page header.
    SheetDocument(QPagedPaintDevice& device, QPainter& painter,
                  QDateTime printedAt = QDateTime::currentDateTime());

    // Draws a section from the current page on (the first section) or from a new page (the others), the
    // ruled or info style by the sheet's style; the page numbers run on through the document.
    void printSection(const PrintSheet& sheet);
    int pages() const { return pageNumber_; }

    // The smallest font size a section shrinks to.
    static constexpr int kSmallestPointSize = 4;

private:
    int drawPageHeader(int top, int right, const PrintSheet& sheet);
    void beginPage(bool first);

    QPagedPaintDevice& device_;
    QPainter& painter_;
    QDateTime printedAt_;
    int pageNumber_ = 0;
};

// Prints the sheets as one document: each section from a new page, the pages numbered from 1. False when
// the device cannot be painted on (a PDF file that cannot be written).
bool printSheets(QPagedPaintDevice& device, const std::vector<PrintSheet>& sheets,
                 QDateTime printedAt = QDateTime::currentDateTime());

// Sets a printer up to write a PDF file: A4, a resolution of 600 dots per inch and the margins of a
// common laser printer, so that the file looks as the paper does.
void makePdfPrinter(QPrinter& printer, const QString& path);

// Writes the sheets to a PDF file; the document title is the first sheet's second header line (or `title`
// when given).
bool writeSheetsPdf(const QString& path, const std::vector<PrintSheet>& sheets, const QString& title = {},
                    QDateTime printedAt = QDateTime::currentDateTime());

}  // namespace panlink
