// The page layout of a section: the ruling never narrower than 70 % of the page, and a table wider than the
// page printed in a smaller font until it fits.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cmath>
#include <numeric>

#include "print/qt/sheet_printer.h"

namespace panlink {
namespace {

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "panlink";
    static char* argv[] = {name, nullptr};
    static auto* app = new QGuiApplication(argc, argv);
    return *app;
}

PrintSheet sheetOf(int columns, const std::string& text) {
    PrintSheet sheet;
    sheet.sg().resize(columns, 3);
    for (int column = 0; column < columns; ++column)
        sheet.sg().set(column, 1, text);
    sheet.sg().shown = true;
    return sheet;
}

TEST(SheetLayout, narrowTablesRuleToSeventyPercentAndWideOnesShrinkToFit) {
    application();
    QTemporaryDir dir;
    QPdfWriter page(dir.filePath(QStringLiteral("a.pdf")));
    page.setResolution(600);
    page.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                   QPageLayout::Millimeter));

    const SectionLayout narrow = layOutSection(sheetOf(2, "Tak"), page);
    EXPECT_EQ(narrow.pointSize, 10);
    EXPECT_EQ(narrow.right, static_cast<int>(std::lround(0.7 * page.width())));

    // Eight columns of a long text do not fit at 10 points; the section shrinks until they do.
    const PrintSheet wideSheet = sheetOf(8, "Opóźnienie zgłoszenia");
    const SectionLayout wide = layOutSection(wideSheet, page);
    EXPECT_LT(wide.pointSize, 10);
    EXPECT_GE(wide.pointSize, SheetDocument::kSmallestPointSize);
    const int used = std::accumulate(wide.widths[0].begin(), wide.widths[0].end(), 0) + 10 * 8;
    EXPECT_LE(used, page.width() - 240);
    EXPECT_EQ(wide.right, 120 + used);

    // A hidden column takes no text width, and the widest table decides the edge.
    PrintSheet both = sheetOf(2, "Tak");
    both.sga() = wideSheet.tables[0];
    both.sga().setWidth(0, 0);
    const SectionLayout mixed = layOutSection(both, page);
    EXPECT_EQ(mixed.widths[1][0], 0);
    EXPECT_GT(mixed.right, narrow.right);

    // Forty narrow columns with less text than one wide column are still ruled wider: the frame takes them
    // in.
    PrintSheet columns = sheetOf(40, "X");
    const SectionLayout narrowColumns = layOutSection(columns, page);
    const int text = std::accumulate(narrowColumns.widths[0].begin(), narrowColumns.widths[0].end(), 0);
    const QFontMetrics metrics(QFont(QStringLiteral("Arial"), 10), &page);
    std::string wideText;
    while (metrics.horizontalAdvance(QString::fromStdString(wideText + "  ")) < text + 100)
        wideText += 'W';
    columns.sga() = sheetOf(1, wideText).tables[0];
    const SectionLayout framed = layOutSection(columns, page);
    ASSERT_GT(std::accumulate(framed.widths[1].begin(), framed.widths[1].end(), 0),
              std::accumulate(framed.widths[0].begin(), framed.widths[0].end(), 0));
    EXPECT_EQ(framed.right, 120 + text + 10 * 40);
}

}  // namespace
}  // namespace panlink
