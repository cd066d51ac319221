/*
 * Draws PrintSheets on a paged Qt device, with every measure in device units. layOutSection
 * measures each shown table's columns in Arial, dropping the point size one step at a time until
 * the widest table fits between the side margins. printSection then draws a boxed page header and
 * the tables row by row, starting a new page with a fresh header when two more rows would not fit.
 * SheetDocument keeps the page counter across sections, so pages are numbered through the whole
 * document. The PDF helpers set up A4 at 600 dpi before painting.
 */
#include "print/qt/sheet_printer.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace panlink {

namespace {

// The measures in printer units.
constexpr int kLeft = 120;
constexpr int kTop = 120;
// Added after each column's text width, both in the column x positions and in a table's ruled
// width.
constexpr int kColumnGap = 10;
// Offset of the cell text from its column's left rule and from the top of its row.
constexpr int kCellInset = 6;
// Added to the font height to give the height of one row.
constexpr int kRowExtra = 10;
// Extra room kept above the page bottom in the page-break test.
constexpr int kBottomReserve = 4;
// Pen widths: thick for frames, header rules and first/last row rules, thin for inner rules.
constexpr int kThick = 6;
constexpr int kThin = 2;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

QFont arial(int pointSize, bool bold = false) {
    QFont font(QStringLiteral("Arial"), pointSize);
    font.setBold(bold);
    // Without Arial the nearest sans face stands in, never a serif one.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace

SheetDocument::SheetDocument(QPagedPaintDevice& device, QPainter& painter, QDateTime printedAt)
    : device_(device), painter_(painter), printedAt_(std::move(printedAt)) {}

SectionLayout layOutSection(const PrintSheet& sheet, QPaintDevice& device) {
    const int pageWidth = device.width();
    SectionLayout layout;
    int pointSize = 10;
    int widest = 0;
    // Each pass measures every table again at the current size. If the widest ruled width is over
    // pageWidth - 240 at 10 pt, the next pass tries 9 pt. The loop stops at kSmallestPointSize
    // even when the table still does not fit.
    for (;;) {
        layout.pointSize = pointSize;
        const QFontMetrics metrics(arial(pointSize), &device);
        int widestRuled = -1;
        for (std::size_t t = 0; t < sheet.tables.size(); ++t) {
            const SheetTable& table = sheet.tables[t];
            // A hidden table still gets a width vector sized to its columns (all zeros), so
            // printSection can index it for any table.
            layout.widths[t].assign(static_cast<std::size_t>(table.columns()), 0);
            if (!table.shown)
                continue;
            int pattern = 0;
            for (int column = 0; column < table.columns(); ++column) {
                QString widestText;
                int widestWidth = 0;
                if (table.width(column) > 0) {
                    for (int row = 0; row < table.rows(); ++row) {
                        const QString text = qs(table.cell(column, row));
                        const int width = metrics.horizontalAdvance(text);
                        // The first row's text is always taken, even when empty, and only a
                        // strictly wider text replaces it, so ties keep the earlier row.
                        if (width > widestWidth || widestText.isEmpty()) {
                            widestWidth = width;
                            widestText = text;
                        }
                    }
                    // The trailing space adds a blank's width as padding. A hidden column keeps an
                    // empty string, so its measured width is 0.
                    widestText += QLatin1Char(' ');
                }
                const int w = metrics.horizontalAdvance(widestText);
                layout.widths[t][static_cast<std::size_t>(column)] = w;
                pattern += w;
            }
            // The widest table is the one whose ruled width (texts and the gaps between columns) is the
            // largest: judged by its texts alone, a table of many narrow columns would stick out of the
            // frame.
            const int ruled = pattern + kColumnGap * table.columns();
            if (ruled > widestRuled) {
                widestRuled = ruled;
                widest = static_cast<int>(t);
            }
        }
        if (widestRuled <= pageWidth - 2 * kLeft || pointSize <= SheetDocument::kSmallestPointSize)
            break;
        --pointSize;
    }
    int right = kLeft;
    for (const int w : layout.widths[static_cast<std::size_t>(widest)])
        right += w + kColumnGap;
    // The rule ends after the last column and gap of the widest table, but never before 70% of the
    // page width. On a page 4800 units wide it reaches at least 3360.
    layout.right = std::max(right, static_cast<int>(std::lround(0.7 * pageWidth)));
    layout.rowHeight = QFontMetrics(arial(layout.pointSize), &device).height() + kRowExtra;
    return layout;
}

void SheetDocument::beginPage(bool first) {
    // A device already has its first page once painting begins, so only later pages call newPage;
    // the counter counts every page begun.
    if (!first)
        device_.newPage();
    ++pageNumber_;
}

int SheetDocument::drawPageHeader(int top, int right, const PrintSheet& sheet) {
    const int left = kLeft;
    const QFont regular = arial(10);
    const QFont bold = arial(10, true);
    const QFont small = arial(8);
    const QFontMetrics regularMetrics(regular, &device_);
    const QFontMetrics boldMetrics(bold, &device_);
    // a and b are the heights of a sample text in the regular and bold faces; each of the header's
    // two bands is a + b tall.
    const int a = regularMetrics.boundingRect(QStringLiteral("Test")).height();
    const int b = boldMetrics.boundingRect(QStringLiteral("Test")).height();
    QString stamp = QLocale::system().toString(printedAt_.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                    printedAt_.time().toString(QStringLiteral("HH:mm:ss"));
    // Removes the last three characters, the ":ss" of the HH:mm:ss time, so "14:05:09" prints as
    // "14:05".
    stamp.chop(3);
    const QString date = QLatin1Char(' ') + stamp + QLatin1Char(' ');
    // The right cell of the box, holding the date and page number, is this bold width plus 15
    // units wide.
    const int w = boldMetrics.horizontalAdvance(date);
    const int height = 2 * (a + b);

    painter_.setPen(QPen(Qt::black, kThick));
    // Three horizontal rules: the top of the box, the line between the two bands, and the bottom.
    for (const int y : {top, top + a + b, top + height})
        painter_.drawLine(left, y, right, y);
    // Vertical rules at both edges, plus one at right - w - 15 that separates the date and page
    // cell.
    for (const int x : {left, right, right - w - 15})
        painter_.drawLine(x, top, x, top + height);

    // Texts are placed by their top edge.
    const auto textAt = [this](const QFont& font, int x, int y, const QString& text) {
        painter_.setFont(font);
        // drawText takes a baseline, so adding the ascent on this device turns y into the top of
        // the text.
        painter_.drawText(x, y + QFontMetrics(font, &device_).ascent(), text);
    };
    textAt(small, left + 3, top + 3, QObject::tr("System alarmowy:"));
    textAt(small, right - w - 10, top + 3, QObject::tr("Data wydruku:"));
    textAt(small, right - w - 10, top + a + b + 3, QObject::tr("Strona: "));
    textAt(bold, right - w - 14, top + a - 4, date);
    textAt(bold, right - w - 10 + w / 2, top + a + b + a - 4, QString::number(pageNumber_));
    const QString line1 = qs(sheet.headerLine1);
    const QString line2 = qs(sheet.headerLine2);
    // x is half the width between the edges that remains after the text and the date cell.
    textAt(bold, (right - left - boldMetrics.horizontalAdvance(line1) - w) / 2, top + a / 2, line1);
    textAt(bold, (right - left - boldMetrics.horizontalAdvance(line2) - w) / 2, top + a + b + a / 2, line2);
    // The bottom of the header box, where the table rules begin.
    return top + height;
}

void SheetDocument::printSection(const PrintSheet& sheet) {
    const bool ruled = sheet.style == PrintStyle::Ruled;
    // The layout is computed again for each section, so each section has its own font size and
    // right edge.
    const SectionLayout layout = layOutSection(sheet, device_);
    const QFont font = arial(layout.pointSize);
    const int pageHeight = device_.height();
    const int g = layout.rowHeight;
    const int e = layout.right;
    const QFontMetrics metrics(font, &device_);

    // Only the document's first section uses the page the device already has; each later section
    // asks for a new page.
    beginPage(pageNumber_ == 0);
    int top = drawPageHeader(kTop, e, sheet);
    painter_.setPen(QPen(Qt::black, kThick));
    painter_.drawLine(kLeft, top, e, top);
    int n = 0;

    // Whether any row follows in this or a later shown table.
    const auto rowsAfter = [&](std::size_t table, int row) {
        if (row + 1 < sheet.tables[table].rows())
            return true;
        for (std::size_t later = table + 1; later < sheet.tables.size(); ++later) {
            if (sheet.tables[later].shown && sheet.tables[later].rows() > 0)
                return true;
        }
        return false;
    };

    for (std::size_t t = 0; t < sheet.tables.size(); ++t) {
        const SheetTable& table = sheet.tables[t];
        if (!table.shown || table.rows() == 0)
            continue;
        const std::vector<int>& widths = layout.widths[t];
        // xs holds each column's left rule and, in its last slot, the x after the last column.
        // Widths {100, 0, 50} give xs {120, 230, 240, 300}.
        std::vector<int> xs(static_cast<std::size_t>(table.columns()) + 1, kLeft);
        for (int column = 0; column < table.columns(); ++column)
            xs[static_cast<std::size_t>(column) + 1] =
                xs[static_cast<std::size_t>(column)] + widths[static_cast<std::size_t>(column)] + kColumnGap;
        const auto drawCells = [&](int row, int y) {
            painter_.setFont(font);
            painter_.setPen(Qt::black);
            for (int column = 0; column < table.columns(); ++column) {
                // A hidden column skips its text but keeps its gap in xs.
                if (table.width(column) == 0)
                    continue;
                // Text sits kCellInset right of the column rule; its baseline is kCellInset plus
                // the ascent below the row's top.
                painter_.drawText(xs[static_cast<std::size_t>(column)] + kCellInset,
                                  y + kCellInset + metrics.ascent(), qs(table.cell(column, row)));
            }
        };
        // n counts the rows drawn below top on this page and is not reset between tables, so
        // tables follow each other directly. tableTop is where this table's vertical rules start
        // on the current page.
        int tableTop = top + n * g;
        for (int row = 0; row < table.rows(); ++row) {
            drawCells(row, top + n * g);
            const bool outerRule = row == 0 || row == table.rows() - 1;
            // The info style rules only under the first and last rows. The ruled style rules under
            // every row, thick for the first and last.
            if (ruled || outerRule) {
                painter_.setPen(QPen(Qt::black, outerRule ? kThick : kThin));
                painter_.drawLine(kLeft, top + (n + 1) * g, e, top + (n + 1) * g);
            }
            ++n;
            // The page is full when two more rows and the reserve would pass the bottom. With top
            // 500, g 100, n 30 and page height 3600: 500 + 3200 + 4 > 3600, so it breaks.
            const bool full = top + (n + 2) * g + kBottomReserve > pageHeight;
            const bool last = row == table.rows() - 1;
            if (full || last) {
                const int bottom = top + n * g;
                // Vertical rules are drawn per page segment, from tableTop down to the last row
                // drawn on this page.
                for (int j = 0; j <= table.columns(); ++j) {
                    const bool outer = j == 0 || j == table.columns();
                    // The info style rules only the frame: the left edge here, the right one at e.
                    if (!ruled && j > 0)
                        break;
                    // The rule at the right of a zero-width column is skipped, so the column's gap
                    // does not get a double rule.
                    if (j > 0 && widths[static_cast<std::size_t>(j) - 1] == 0)
                        continue;
                    painter_.setPen(QPen(Qt::black, outer ? kThick : kThin));
                    painter_.drawLine(xs[static_cast<std::size_t>(j)], tableTop,
                                      xs[static_cast<std::size_t>(j)], bottom);
                }
                // The right frame is drawn at e, separately from xs, because e can lie right of
                // the last column.
                painter_.setPen(QPen(Qt::black, kThick));
                painter_.drawLine(e, tableTop, e, bottom);
            }
            if (full && rowsAfter(t, row)) {
                beginPage(false);
                top = drawPageHeader(kTop, e, sheet);
                n = 0;
                tableTop = top;
                // When the break falls after a table's last row, or in the info style, the next
                // rows start right under the header with no repeated head row.
                if (ruled && !last) {
                    // A continued table repeats its head row.
                    drawCells(0, top);
                    painter_.setPen(QPen(Qt::black, kThick));
                    painter_.drawLine(kLeft, top + g, e, top + g);
                    n = 1;
                }
            }
        }
    }
}

bool printSheets(QPagedPaintDevice& device, const std::vector<PrintSheet>& sheets, QDateTime printedAt) {
    QPainter painter;
    // A failed begin returns false before anything is drawn; otherwise the result is that of
    // end().
    if (!painter.begin(&device))
        return false;
    SheetDocument document(device, painter, std::move(printedAt));
    for (const PrintSheet& sheet : sheets)
        document.printSection(sheet);
    return painter.end();
}

void makePdfPrinter(QPrinter& printer, const QString& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // 600 dpi A4 with 5 mm margins, the same settings writeSheetsPdf uses, so both ways of making
    // a PDF share page size and units.
    printer.setResolution(600);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                      QPageLayout::Millimeter));
}

bool writeSheetsPdf(const QString& path, const std::vector<PrintSheet>& sheets, const QString& title,
                    QDateTime printedAt) {
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                     QPageLayout::Millimeter));
    writer.setCreator(QStringLiteral("Panlink"));
    // The PDF title is the explicit title if given; otherwise the first sheet's second header
    // line, or empty when there are no sheets.
    writer.setTitle(!title.isEmpty() ? title
                    : sheets.empty() ? QString()
                                     : QString::fromStdString(sheets.front().headerLine2));
    return printSheets(writer, sheets, std::move(printedAt));
}

}  // namespace panlink
