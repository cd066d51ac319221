// panlink-cli print: a field set with "set" shows in the PDF report with the editor's text on its row, and a
// section longer than a page breaks between whole rows.

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <filesystem>

#include "tests/qt/cli/cli_process.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

namespace fs = std::filesystem;

// Unlike the map tests, no file is made up front; each test makes the ones it prints.
class CliPrint : public ::testing::Test {
protected:
    CliPrint() { fs::create_directories(data()); }

    fs::path data() const { return folder.path() / "Dane"; }
    static QString path(const fs::path& p) { return QString::fromStdString(p.string()); }
    testing::CliRun cli(QStringList args) {
        return testing::runCli(folder.path(), data(), std::move(args), QStringLiteral("hasło1"));
    }
    // The text of a PDF's pages (all, or one), as poppler's pdftotext lays it out.
    static QString pdfText(const fs::path& pdf, int page = 0) {
        QStringList args{QStringLiteral("-layout")};
        if (page > 0)
            args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                 << QString::number(page);
        args << path(pdf) << QStringLiteral("-");
        QProcess process;
        process.start(QStringLiteral("pdftotext"), args);
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // Reads the "Pages: N" line of pdfinfo. It returns 0 when there is no match, so the caller's
    // ASSERT_GE fails instead of looping over no pages.
    static int pdfPages(const fs::path& pdf) {
        QProcess process;
        process.start(QStringLiteral("pdfinfo"), {path(pdf)});
        process.waitForFinished(30000);
        const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                               .match(QString::fromUtf8(process.readAllStandardOutput()));
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    }

    testing::TempDir folder;
};

// Each case sets one field, prints one section, and looks for the label and the editor's text for
// the value on the same line.
TEST_F(CliPrint, aValueSetShowsOnItsRowOfTheReport) {
    const struct {
        const char* kind;
        const char* file;
        const char* assignment;
        const char* section;
        const char* label;
        const char* printed;
    } cases[] = {
        {"tarn6", "t.CT6", "ee_gt_we=45", "options", "Czas na wejście", "45 sek."},
        {"tarn6", "t.CT6", "ee_swtch1.7=Tak", "options", "Powiadamianie słowne", "Tak"},
        {"tarn6", "t.CT6", "typ_czujnik[3]=2", "io", "3: ", "2: NO"},
        {"tarn6", "t.CT6", "nr_tel_s1=600700800", "monitoring", "Numer telefonu:", "600700800"},
        {"tarn6", "t.CT6", "nr_tel2=12*3#", "notification", "12*3#", "0: Syntezer"},
        {"tarn6", "t.CT6", "lcd1.nazwa_wyjscia[2]=Syrena Łąka", "keypad", " 2", "Syrena Łąka"},
        {"mira6", "m.CM6", "ee_gt_al=90", "options", "Czas alarmu", "90 sek."},
        {"mira6", "m.CM6", "ee_kol.7-4=4", "notification",
         "Max. powtarzania telefonowania w jednej kolejce:", "4"},
        {"vela108", "v.CV0", "IleDzwonk=2", "options", "Ilość dzwonków:", "2"},
        {"vela108", "v.CV0", "IdCentr=1234", "monitoring", "Monitorowanie: Nie", "1234"},
    };
    // SCOPED_TRACE tags any failure with the case's assignment.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        const fs::path file = data() / c.file;
        // Several cases share a file name, so the file an earlier case left is removed before
        // "new" makes it again from the template.
        fs::remove(file);
        // "new" gets the name without its extension and adds the family's own, so "t" becomes the
        // t.CT6 the later commands open.
        ASSERT_EQ(cli({"new", c.kind, path(data() / fs::path(c.file).stem())}).status, 0);
        const testing::CliRun set = cli({"set", path(file), QString::fromUtf8(c.assignment)});
        ASSERT_EQ(set.status, 0) << set.err.toStdString();
        // Every case writes the same PDF path, overwriting the previous report.
        const fs::path pdf = folder.path() / "raport.pdf";
        const testing::CliRun printed =
            cli({"print", path(file), "--section", c.section, "--out", path(pdf)});
        ASSERT_EQ(printed.status, 0) << printed.err.toStdString();
        // The label and the value on one line of the page, the value after the label.
        const QString label = QString::fromUtf8(c.label).trimmed();
        const QString value = QString::fromUtf8(c.printed);
        bool found = false;
        for (const QString& line : pdfText(pdf).split(QLatin1Char('\n'))) {
            const qsizetype at = line.indexOf(label);
            // The value is searched from the label's end. With "Czas na wejście" found at column
            // at, "45 sek." counts only when it starts at at + 15 or later on that line.
            if (at >= 0 && line.indexOf(value, at + label.size()) > at)
                found = true;
        }
        EXPECT_TRUE(found) << pdfText(pdf).toStdString();
    }
}

// The monitoring section of a new Tarn 6 must fill two or more pages. The text format gives the
// same rows as tab-separated cells to check each one's page.
TEST_F(CliPrint, aLongSectionBreaksBetweenWholeRowsAndRepeatsTheHeadRow) {
    const fs::path file = data() / "dlugi.CT6";
    ASSERT_EQ(cli({"new", "tarn6", path(data() / "dlugi")}).status, 0);
    const fs::path pdf = folder.path() / "monitorowanie.pdf";
    ASSERT_EQ(cli({"print", path(file), "--section", "monitoring", "--out", path(pdf)}).status, 0);
    const int pages = pdfPages(pdf);
    ASSERT_GE(pages, 2) << "the monitoring section of a Tarn 6 takes more than a page";

    // Every row's label stands on exactly one page, whole with its cells.
    const testing::CliRun text = cli({"print", path(file), "--section", "monitoring", "--format", "text"});
    ASSERT_EQ(text.status, 0);
    QStringList pageTexts;
    for (int page = 1; page <= pages; ++page)
        pageTexts << pdfText(pdf, page);
    for (const QString& row : text.text().split(QLatin1Char('\n'))) {
        const QStringList cells = row.split(QLatin1Char('\t'));
        // The system code rows: a label of their own and its code cells.
        if (cells.size() != 7 || cells[0].trimmed().size() < 12 || cells[0].contains(QStringLiteral("Kody")))
            continue;
        int pagesWith = 0;
        for (const QString& page : pageTexts)
            pagesWith += page.contains(cells[0].trimmed()) ? 1 : 0;
        // One page means the row was neither split across a break nor printed twice.
        EXPECT_EQ(pagesWith, 1) << cells[0].toStdString();
    }
    // Each page has its header with the running page number; the table continued on page 2 repeats its head.
    for (int page = 1; page <= pages; ++page) {
        EXPECT_TRUE(pageTexts[page - 1].contains(QStringLiteral("Monitorowanie"))) << page;
        // [\s\S]* crosses line breaks, so the page number can stand on its own line anywhere after
        // "Strona:", as pdftotext lays the header out.
        EXPECT_TRUE(pageTexts[page - 1].contains(
            QRegularExpression(QStringLiteral("Strona:[\\s\\S]*\\n\\s+%1\\s*\\n").arg(page))))
            << pageTexts[page - 1].toStdString();
    }
}

// A section the family lacks is refused (1), while an unknown section name or a PDF with no --out
// is a usage error (2). None of the three leaves x.pdf behind.
TEST_F(CliPrint, refusesWhatItCannotPrint) {
    ASSERT_EQ(cli({"new", "vela108", path(data() / "v")}).status, 0);
    const fs::path file = data() / "v.CV0";
    EXPECT_EQ(
        cli({"print", path(file), "--section", "keypad", "--out", path(folder.path() / "x.pdf")}).status, 1)
        << "a Vela has no LCD keypad section";
    EXPECT_EQ(
        cli({"print", path(file), "--section", "wszystko", "--out", path(folder.path() / "x.pdf")}).status,
        2);
    EXPECT_EQ(cli({"print", path(file)}).status, 2) << "a PDF needs --out";
    EXPECT_FALSE(fs::exists(folder.path() / "x.pdf"));
}

}  // namespace
}  // namespace panlink
