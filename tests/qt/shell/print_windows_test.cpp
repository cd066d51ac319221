// The print menu by family, the selection window printing several sections into one PDF, and the preview,
// whose tables say what the Tarn editor's controls say.

#include "print/ui/print_windows.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QPointer>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "core/new_device.h"
#include "editors/field_commands.h"
#include "tests/qt/shell/shell_fixture.h"

namespace panlink {
namespace {

using testing::ShellFixture;

QString pdfText(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

template <typename Window>
Window* openWindow() {
    Window* found = nullptr;
    ShellFixture::waitUntil([&] {
        found = qobject_cast<Window*>(QApplication::activeModalWidget());
        return found != nullptr && found->isVisible();
    });
    return found;
}

// Answers the next PDF file question with `path`, typed into the dialog's file name field.
void answerPdfQuestion(const QString& path) {
    QTimer::singleShot(0, [path] {
        QFileDialog* dialog = nullptr;
        ShellFixture::waitUntil([&] {
            dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            return dialog != nullptr && dialog->isVisible();
        });
        ASSERT_NE(dialog, nullptr);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, path);
        // Qt's own dialog takes the typed name when it is accepted (its Save button does no more than this;
        // under the offscreen platform a synthesized click does not reach it). The first acceptance may only
        // close the name completer's list.
        // The dialog goes away once it has answered.
        const QPointer<QFileDialog> open(dialog);
        for (int attempt = 0; attempt < 5 && open && open->isVisible(); ++attempt) {
            QMetaObject::invokeMethod(open, "accept");
            QCoreApplication::processEvents();
        }
    });
}

class PrintWindows : public ::testing::Test {
protected:
    void newDevice(int tag) {
        ASSERT_TRUE(selectNewDevice(shell.ws(), tag));
        emit shell.services->events().viewChanged(View::StatusBar);
        shell.window->idlePass();
    }
    QAction* item(const char* name) { return shell.window->commandAction(QString::fromLatin1(name)); }

    // An editor grid and the sheet table of the preview that copies it: the sheet's row 0 and column 0 hold
    // the grid's heads. `unitColumn` is a grid column whose numbers the printout gives their unit.
    struct Grid {
        const char* action;
        const char* grid;
        int table;
        int rowOffset;
        int columnOffset;
        int unitColumn = -1;
    };
    void compareGrids(QWidget* editor, std::initializer_list<Grid> grids) {
        for (const Grid& g : grids) {
            SCOPED_TRACE(g.grid);
            auto* source = editor->findChild<QTableWidget*>(QString::fromLatin1(g.grid));
            ASSERT_NE(source, nullptr);
            item(g.action)->trigger();
            auto* preview = openWindow<TFormDrukSG>();
            ASSERT_NE(preview, nullptr);
            QTableWidget* copy = preview->table(g.table);
            ASSERT_TRUE(copy->isVisible());
            const bool partitionSets = QString::fromLatin1(g.grid) == QStringLiteral("strefyWejscia");
            for (int row = 0; row < source->rowCount(); ++row) {
                // The row heads of inputs and outputs: number and name.
                if (!partitionSets && source->verticalHeaderItem(row) != nullptr && g.columnOffset == 1) {
                    EXPECT_EQ(copy->item(row + g.rowOffset, 0)->text(),
                              source->verticalHeaderItem(row)->text());
                }
                for (int column = 0; column < source->columnCount(); ++column) {
                    // The Tarn's LED display positions print as the mark " o", and the partition label is the
                    // sheet's own.
                    if (partitionSets && ((source->rowCount() == 16 && row % 4 == 3) || column == 0))
                        continue;
                    // A cell drawn in its background colour (an output column its function does not use)
                    // shows nothing, and nothing is printed.
                    const QTableWidgetItem* shown = source->item(row, column);
                    const bool invisible =
                        shown != nullptr && shown->foreground().color() == shown->background().color();
                    QString expected = shown != nullptr && !invisible ? shown->text() : QString();
                    if (column == g.unitColumn && !expected.isEmpty())
                        expected += QStringLiteral(" sek.");
                    const QTableWidgetItem* printed = copy->item(row + g.rowOffset, column + g.columnOffset);
                    ASSERT_NE(printed, nullptr);
                    EXPECT_EQ(printed->text(), expected) << row << ',' << column;
                }
            }
            QTest::mouseClick(preview->cancelButton, Qt::LeftButton);
            ShellFixture::waitUntil([] { return QApplication::activeModalWidget() == nullptr; });
        }
    }

    ShellFixture shell;
};

TEST_F(PrintWindows, theMenuShowsTheItemsOfTheFamily) {
    const struct {
        int tag;
        const char* options;
        const char* shown;  // options, keypad, io, monitoring, notification
    } cases[] = {
        {6, "Opcje / Strefy", "11111"},
        {102, "Opcje / Strefy / Nazwy", "10111"},
        {88, "Opcje / Wejścia / Wyjścia", "10010"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        newDevice(c.tag);
        std::string shown;
        for (const char* name :
             {"printOptions", "printKeypad", "printInputsOutputs", "printMonitoring", "printNotification"})
            shown += item(name)->isVisible() && item(name)->isEnabled() ? '1' : '0';
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(item("printOptions")->text(), QString::fromUtf8(c.options));
        EXPECT_TRUE(item("printSelection")->isEnabled());
    }
    // The menu bar holds "Wydruk" with the same actions.
    QMenu* menu = nullptr;
    for (QAction* top : shell.window->menuBar()->actions()) {
        if (top->text().remove(QLatin1Char('&')) == QStringLiteral("Wydruk"))
            menu = top->menu();
    }
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions().contains(item("printSelection")));
}

TEST_F(PrintWindows, theSelectionPrintsTheCheckedSectionsIntoOnePdf) {
    newDevice(6);
    item("printSelection")->trigger();
    auto* selection = openWindow<TFormPrn>();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->windowTitle(), QStringLiteral("Wydruki"));
    // Two boxes cleared, one by the mouse and one by the keyboard.
    QTest::mouseClick(selection->boxes[2], Qt::LeftButton);
    selection->boxes[5]->setFocus();
    QTest::keyClick(selection->boxes[5], Qt::Key_Space);
    EXPECT_FALSE(selection->boxes[2]->isChecked());
    EXPECT_FALSE(selection->boxes[5]->isChecked());

    const QString pdf = shell.dir.filePath(QStringLiteral("raport.pdf"));
    answerPdfQuestion(pdf);
    QTest::mouseClick(selection->pdfButton, Qt::LeftButton);
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return std::filesystem::exists(pdf.toStdString()); }));
    ShellFixture::waitUntil([] { return QApplication::activeModalWidget() == nullptr; });
    const QString text = pdfText(pdf);
    // The sections by the titles of their header lines, in print order.
    const auto titled = [&](const char* title) {
        return text.indexOf(QRegularExpression(QStringLiteral(":\\s+") +
                                               QRegularExpression::escape(QString::fromUtf8(title)) +
                                               QStringLiteral("( \\(\\d\\))?\\s*\\n")));
    };
    qsizetype previous = -1;
    for (const char* title : {"Informacje", "Opcje / Strefy", "Wejścia /Wyjścia", "Monitorowanie"}) {
        EXPECT_GT(titled(title), previous) << title;
        previous = titled(title);
    }
    EXPECT_LT(titled("Manipulatory LCD"), 0);
    EXPECT_LT(titled("Powiadamianie"), 0);

    // The boxes keep their state; a Vela's keypad and notification boxes are greyed.
    newDevice(88);
    item("printSelection")->trigger();
    selection = openWindow<TFormPrn>();
    ASSERT_NE(selection, nullptr);
    EXPECT_FALSE(selection->boxes[2]->isChecked());
    EXPECT_TRUE(selection->boxes[1]->isChecked());
    EXPECT_FALSE(selection->boxes[2]->isEnabled());
    EXPECT_FALSE(selection->boxes[3]->isEnabled());
    EXPECT_TRUE(selection->boxes[4]->isEnabled());
    QTest::mouseClick(selection->cancelButton, Qt::LeftButton);
}

TEST_F(PrintWindows, thePreviewSaysWhatTheEditorSays) {
    newDevice(6);
    std::vector<Assignment> changes;
    for (const char* text :
         {"czulosc_we[2]=500", "typ_wejscia[4]=5", "t_braku_max[7]=12", "opcje_we.6[1]=Tak", "typ_wy2=3",
          "czas_wy2=30", "_zd_str1[3]=7", "opcje_mon.4=Tak"})
        changes.push_back(*parseAssignment(text));
    ASSERT_TRUE(applyAssignments(shell.ws(), changes).stored);
    QWidget* editor = shell.services->showWindow(QStringLiteral("editor"));
    ASSERT_NE(editor, nullptr);
    emit shell.services->events().viewChanged(View::Editor);
    QCoreApplication::processEvents();

    compareGrids(editor, {{"printInputsOutputs", "wejscia", 0, 1, 1},
                          {"printInputsOutputs", "wyjscia", 2, 1, 1},
                          {"printMonitoring", "kodyStref", 2, 2, 1},
                          {"printOptions", "strefyWejscia", 2, 1, 1}});

    // The option boxes: caption and state as the page shows them.
    item("printOptions")->trigger();
    auto* preview = openWindow<TFormDrukSG>();
    ASSERT_NE(preview, nullptr);
    QTableWidget* options = preview->table(1);
    int compared = 0;
    for (QCheckBox* box : editor->findChildren<QCheckBox*>()) {
        if (!box->objectName().startsWith(QStringLiteral("ee_swtch3.")) &&
            !box->objectName().startsWith(QStringLiteral("opcje5.")))
            continue;
        for (int row = 0; row < options->rowCount(); ++row) {
            if (options->item(row, 0) != nullptr && options->item(row, 0)->text() == box->text()) {
                EXPECT_EQ(options->item(row, 1)->text(),
                          box->isChecked() ? QStringLiteral("Tak") : QStringLiteral("Nie"))
                    << box->text().toStdString();
                ++compared;
            }
        }
    }
    EXPECT_GE(compared, 10);

    // The LCD keypad section follows the keypad chosen in the preview.
    QTest::mouseClick(preview->cancelButton, Qt::LeftButton);
    ShellFixture::waitUntil([] { return QApplication::activeModalWidget() == nullptr; });
    item("printKeypad")->trigger();
    preview = openWindow<TFormDrukSG>();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->keypadChoice->isVisible());
    preview->keypadChoice->setFocus();
    QTest::keyClick(preview->keypadChoice, Qt::Key_Down);
    EXPECT_TRUE(preview->sheet().headerLine2.ends_with(" (2)")) << preview->sheet().headerLine2;
    const QString pdf = shell.dir.filePath(QStringLiteral("lcd2.pdf"));
    answerPdfQuestion(pdf);
    QTest::mouseClick(preview->pdfButton, Qt::LeftButton);
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return std::filesystem::exists(pdf.toStdString()); }));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Manipulatory LCD (2)")));
}

TEST_F(PrintWindows, theMiraAndVelaPreviewsSayWhatTheirEditorsSay) {
    newDevice(102);
    std::vector<Assignment> changes;
    for (const char* text : {"czulosc_we[3]=400", "typ_czujnik[2]=2", "opcje_we.6[4]=Tak", "typ_wy1=3",
                             "lcd1.nazwa_wejscia[2]=Brama garażu", "we_blkc_s1=1,5"})
        changes.push_back(*parseAssignment(text));
    ASSERT_TRUE(applyAssignments(shell.ws(), changes).stored);
    QWidget* mira = shell.services->showWindow(QStringLiteral("mira"));
    ASSERT_NE(mira, nullptr);
    emit shell.services->events().viewChanged(View::Editor);
    QCoreApplication::processEvents();
    compareGrids(mira, {{"printInputsOutputs", "wejscia", 0, 1, 1},
                        {"printInputsOutputs", "wyjscia", 2, 1, 1},
                        {"printOptions", "strefyWejscia", 2, 1, 1}});

    newDevice(88);
    changes.clear();
    for (const char* text : {"FltrWe0[2]=500", "TypCzWe0.czas[3]=20", "TypCzWe0.P[1]=Tak", "OpisWe1=Kuchnia"})
        changes.push_back(*parseAssignment(text));
    ASSERT_TRUE(applyAssignments(shell.ws(), changes).stored);
    QWidget* vela = shell.services->showWindow(QStringLiteral("vela"));
    ASSERT_NE(vela, nullptr);
    emit shell.services->events().viewChanged(View::Editor);
    QCoreApplication::processEvents();
    compareGrids(vela, {{"printOptions", "wejscia", 1, 1, 1, 3}});
}

}  // namespace
}  // namespace panlink
