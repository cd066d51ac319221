// Setup's windows driven through their widgets: the language, the folder dialog, the agreement pages and the
// shortcuts dialog, with a small payload of the test's own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>

#include "installer/install.h"
#include "installer/ui/agreement_page.h"
#include "installer/ui/setup_window.h"
#include "installer/ui/shortcuts_dialog.h"

namespace panlink::installer {
namespace {

// Returns the process's QApplication and creates one only when no application exists yet. argc and
// argv are static because Qt keeps using them for as long as the application lives. The instance
// is never deleted, so it outlives every test in the binary.
QApplication& widgetApplication() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "Setup";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Keeps the whole payload in memory. The file list's text is stored under kFileListResource. Every
// other list entry is stored under its case-folded payload name, with the entry's own path text as
// its content. So a served file's bytes are its list line, e.g. "tarnv4.wzr" holds the ten
// characters of its name.
class TablePayload : public PayloadSource {
public:
    TablePayload() {
        // Six entries and version "9.9.9". The version is what the language test later finds at
        // the end of the welcome text.
        const FileList list{{"tarnv4.wze", "tarnv4.wzr", "Dane\\Tarn - kody monitorowania.prd", "Panlink.e",
                             std::string(kProgramFile), "file.lst"},
                            "9.9.9"};
        const std::string text = fileListText(list);
        files_[std::string(kFileListResource)] = text;
        // A line equal to kFileListLine gets no entry of its own. Each other line is keyed by
        // foldCase, matching the folding in read().
        for (const std::string& line : list.files) {
            if (line != kFileListLine)
                files_[foldCase(payloadName(line))] = line;
        }
    }
    // Folds the requested name the same way the constructor folded the keys, so a name in
    // different case still finds its file. An unknown name gives nullopt. A found name gives a new
    // byte vector built from the stored text.
    std::optional<std::vector<uint8_t>> read(std::string_view name) const override {
        const auto found = files_.find(foldCase(name));
        if (found == files_.end())
            return std::nullopt;
        return std::vector<uint8_t>(found->second.begin(), found->second.end());
    }

private:
    // Folded payload name to file content, including the list text under its resource name.
    std::map<std::string, std::string> files_;
};

// Runs `act` on the next modal window of type T once it shows (the code that opened it waits in its loop).
template <typename T>
void whenModal(std::function<void(T*)> act) {
    // Must be armed before the click that opens the dialog. That click does not return until the
    // dialog closes, and only timers still fire inside the dialog's own event loop. The timer is
    // parented to qApp so it survives this call. It polls every 10 ms.
    auto* poll = new QTimer(qApp);
    auto* elapsed = new QElapsedTimer;
    elapsed->start();
    // A poll acts only on a visible active modal of exactly its type. So several pending polls for
    // different dialogs can wait side by side, each picking its own dialog in turn.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, elapsed, act] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
            window && window->isVisible()) {
            // Stopping and scheduling deletion before act runs means act fires once, even if it
            // spins the event loop or opens another modal.
            poll->stop();
            poll->deleteLater();
            delete elapsed;
            act(window);
        } else if (elapsed->elapsed() > 10000) {
            poll->stop();
            poll->deleteLater();
            delete elapsed;
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className();
        }
    });
    poll->start(10);
}

// Looks up a descendant by object name. A missing one records a non-fatal failure carrying the
// name and gives null.
template <typename T>
T* child(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Opens a setup window whose target, menu, desktop and icon places all lie inside a fresh
// temporary folder. It then waits until the window is exposed. window is declared after dir and
// payload, so it is destroyed before them.
struct SetupFixture {
    // A relative target is taken in the fixture's scratch folder.
    explicit SetupFixture(const char* locale, const QString& target = QStringLiteral("Orvex/Panlink")) {
        widgetApplication();
        SetupStart start;
        // absoluteFilePath keeps an absolute target unchanged and resolves a relative one against
        // the scratch folder. cleanPath then folds "." away, so target "." becomes the scratch
        // folder itself.
        start.targetFolder = QDir::cleanPath(QDir(dir.path()).absoluteFilePath(target));
        start.localeName = QString::fromLatin1(locale);
        start.places = {.applications = (dir.filePath(QStringLiteral("applications"))).toStdString(),
                        .desktop = (dir.filePath(QStringLiteral("Desktop"))).toStdString(),
                        .icons = (dir.filePath(QStringLiteral("icons"))).toStdString(),
                        .programs = {}};
        start.caption = QStringLiteral("Setup");
        window = std::make_unique<TForm2>(payload, start);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QPushButton* button(const char* name) { return child<QPushButton>(window.get(), name); }

    QTemporaryDir dir;
    TablePayload payload;
    std::unique_ptr<TForm2> window;
};

// The Polish locale starts in Polish. Texts in both the main window and the shortcuts dialog are
// checked before and after each switch. This shows one choice retranslates every window.
TEST(SetupWindows, startInTheSystemsLanguageAndSwitchEveryTextAtOnce) {
    SetupFixture polish("pl_PL");
    auto* english = child<QRadioButton>(polish.window.get(), "english");
    EXPECT_TRUE(child<QRadioButton>(polish.window.get(), "polish")->isChecked());
    EXPECT_EQ(polish.button("next")->text(), QStringLiteral("Dalej"));
    EXPECT_EQ(polish.button("browse")->text(), QStringLiteral("Przeglądaj..."));
    EXPECT_TRUE(polish.window->welcomeText().startsWith(QStringLiteral("Witamy w programie instalacyjnym")));
    EXPECT_TRUE(polish.window->welcomeText().endsWith(QStringLiteral("wersja 9.9.9")));
    EXPECT_EQ(polish.window->shortcutsDialog()->desktopBox()->text(), QStringLiteral("na Pulpicie"));

    QTest::mouseClick(english, Qt::LeftButton);
    EXPECT_EQ(polish.window->language(), Language::English);
    EXPECT_EQ(polish.button("next")->text(), QStringLiteral("Next"));
    EXPECT_EQ(polish.button("cancel")->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(polish.window->welcomeText().endsWith(QStringLiteral("version 9.9.9")));
    EXPECT_EQ(polish.window->shortcutsDialog()->windowTitle(), QStringLiteral("Shorcut"));
    EXPECT_EQ(polish.window->shortcutsDialog()->yesButton()->text(), QStringLiteral("Yes"));

    // The keyboard moves the choice back; the texts follow the checked button.
    english->setFocus();
    QTest::keyClick(english, Qt::Key_Left);
    EXPECT_EQ(polish.window->language(), Language::Polish);
    EXPECT_EQ(polish.window->shortcutsDialog()->menuBox()->text(), QStringLiteral("w Menu Start"));

    // A locale other than Polish, here "de_DE", starts in English. The folder field shows the
    // target with native separators and accepts no typing.
    SetupFixture other("de_DE");
    EXPECT_EQ(other.window->language(), Language::English);
    EXPECT_EQ(child<QLineEdit>(other.window.get(), "folder")->text(),
              QDir::toNativeSeparators(other.dir.filePath(QStringLiteral("Orvex/Panlink"))));
    EXPECT_TRUE(child<QLineEdit>(other.window.get(), "folder")->isReadOnly());
}

TEST(SetupWindows, decliningTheAgreementChangesNothing) {
    SetupFixture setup("en_US");
    // The agreement starts declined with Next disabled. Toggling acceptance enables and disables
    // Next. Cancel then closes the page.
    whenModal<AgreementPage>([](AgreementPage* page) {
        EXPECT_EQ(page->windowTitle(), QStringLiteral("Licence agreement"));
        EXPECT_TRUE(page->declineButton()->isChecked());
        EXPECT_FALSE(page->nextButton()->isEnabled());
        QTest::mouseClick(page->acceptButton(), Qt::LeftButton);
        EXPECT_TRUE(page->nextButton()->isEnabled());
        QTest::mouseClick(page->declineButton(), Qt::LeftButton);
        EXPECT_FALSE(page->nextButton()->isEnabled());
        QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
    });
    // Returns only after the page's Cancel. The checks below see the state after a declined
    // agreement: still changeable, and no "Orvex" folder made.
    QTest::mouseClick(setup.button("next"), Qt::LeftButton);
    EXPECT_TRUE(setup.button("next")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(setup.window.get(), "english")->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(setup.dir.filePath(QStringLiteral("Orvex"))));
    // The page keeps its choice for the next time.
    EXPECT_TRUE(setup.window->englishAgreement()->declineButton()->isChecked());
}

TEST(SetupWindows, installIntoAFolderChosenInTheDialogWithTheMenuShortcutOnly) {
    // The dialog opens on the scratch folder (the target folder, which exists), and the user types the name
    // of a folder in it.
    SetupFixture setup("pl_PL", QStringLiteral("."));
    const QString chosen = setup.dir.filePath(QStringLiteral("wybrany"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    // Replaces the dialog's file name with the folder name and confirms with Return.
    whenModal<QFileDialog>([](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("wybrany"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(setup.button("browse"), Qt::LeftButton);
    // ASSERT because the rest of the install checks look in the chosen folder.
    ASSERT_EQ(setup.window->targetFolder(), QDir::toNativeSeparators(chosen));
    EXPECT_EQ(child<QLineEdit>(setup.window.get(), "folder")->text(), QDir::toNativeSeparators(chosen));

    // Both polls are armed before the single Next click. The shortcuts poll keeps waiting while
    // the agreement page is the active modal.
    whenModal<AgreementPage>([](AgreementPage* page) {
        EXPECT_EQ(page->windowTitle(), QStringLiteral("Umowa licencyjna"));
        // By keyboard: the choice takes the focus and Space accepts, Enter presses "Dalej".
        page->acceptButton()->setFocus();
        QTest::keyClick(page->acceptButton(), Qt::Key_Space);
        EXPECT_TRUE(page->acceptButton()->isChecked());
        QTest::keyClick(page, Qt::Key_Return);
    });
    whenModal<TForm3>([](TForm3* shortcuts) {
        EXPECT_EQ(shortcuts->windowTitle(), QStringLiteral("Skróty"));
        EXPECT_TRUE(shortcuts->desktopBox()->isChecked());
        shortcuts->desktopBox()->setFocus();
        // The desktop box starts checked, so Space unchecks it. Only the menu entry is then
        // written, as the checks below expect.
        QTest::keyClick(shortcuts->desktopBox(), Qt::Key_Space);
        QTest::mouseClick(shortcuts->yesButton(), Qt::LeftButton);
    });
    QTest::mouseClick(setup.button("next"), Qt::LeftButton);

    // The payload lists both tarnv4.wze and tarnv4.wzr, yet only the .wzr is expected. The
    // backslash path "Dane\\..." lands as a subfolder.
    EXPECT_TRUE(QFileInfo::exists(chosen + QStringLiteral("/tarnv4.wzr")));
    EXPECT_FALSE(QFileInfo::exists(chosen + QStringLiteral("/tarnv4.wze")));
    EXPECT_TRUE(QFileInfo::exists(chosen + QStringLiteral("/Dane/Tarn - kody monitorowania.prd")));
    EXPECT_TRUE(setup.window->welcomeText().endsWith(QStringLiteral("Program zainstalowano pomyślnie.")));
    EXPECT_EQ(child<QProgressBar>(setup.window.get(), "progress")->value(), 6);
    EXPECT_TRUE(QFileInfo::exists(setup.dir.filePath(QStringLiteral("applications/panlink.desktop"))));
    EXPECT_FALSE(QFileInfo::exists(setup.dir.filePath(QStringLiteral("Desktop/panlink.desktop"))));
    // After success, OK replaces Cancel, and Next and Browse are disabled.
    EXPECT_TRUE(setup.button("ok")->isVisible());
    EXPECT_FALSE(setup.button("cancel")->isVisible());
    EXPECT_FALSE(setup.button("next")->isEnabled());
    EXPECT_FALSE(setup.button("browse")->isEnabled());
}

TEST(SetupWindows, aFolderThatCannotBeMadeIsReportedAndTheChoiceReturns) {
    // A plain file "plik" takes the place of a folder, so "plik/Panlink" cannot be created.
    QTemporaryDir scratch;
    QFile file(scratch.filePath(QStringLiteral("plik")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString target = scratch.filePath(QStringLiteral("plik/Panlink"));
    SetupFixture setup("en_GB", target);
    whenModal<AgreementPage>([](AgreementPage* page) {
        QTest::mouseClick(page->acceptButton(), Qt::LeftButton);
        QTest::mouseClick(page->nextButton(), Qt::LeftButton);
    });
    QString shown;
    // Armed after the agreement poll. The message box opens only once the page has closed, and its
    // text is captured by reference for the check below.
    whenModal<QMessageBox>([&shown](QMessageBox* box) {
        shown = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::mouseClick(setup.button("next"), Qt::LeftButton);
    EXPECT_EQ(shown, QStringLiteral("Unable to create folder: ") + target +
                         QStringLiteral(". \nChose another one."));
    // After the error, Next is enabled again for another choice. The language buttons stay
    // disabled, and the welcome text keeps its install wording.
    EXPECT_TRUE(setup.button("next")->isEnabled());
    EXPECT_FALSE(child<QRadioButton>(setup.window.get(), "english")->isEnabled());
    EXPECT_TRUE(
        setup.window->welcomeText().startsWith(QStringLiteral(" \nThis will install service software")));
}

}  // namespace
}  // namespace panlink::installer
