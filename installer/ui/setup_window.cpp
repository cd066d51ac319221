/*
 * Builds Setup's main window and its starting values, and runs an installation from that window.
 * setupStartFromSettings gathers the target folder, settings file, locale and shortcut places.
 * TForm2 shows these and lets the user change the language and folder. On Next it runs, in order,
 * the agreement page, the target check, the install with a progress bar, the settings import and
 * the shortcuts dialog. The language radio buttons drive every text through applyLanguage, and
 * finished_ keeps the result lines from being replaced by the welcome text.
 */
#include "installer/ui/setup_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "installer/setup_settings.h"
#include "installer/ui/agreement_page.h"
#include "installer/ui/setup_resources.h"
#include "installer/ui/shortcuts_dialog.h"

namespace panlink::installer {

namespace {

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Used as the environment lookup passed to defaultTargetFolder and shortcutPlaces.
std::string environmentValue(const char* name) {
    return qEnvironmentVariable(name).toStdString();
}

// Used as the file reader passed to shortcutPlaces; a file that cannot be opened reads as an empty
// string.
std::string fileText(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

// The picture of the main window: the program's icon, a keypad on a blue ground.
QPixmap programPicture(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawing happens in a 128-unit square that is then scaled, so programPicture(64) draws the
    // same picture at half size.
    painter.scale(size / 128.0, size / 128.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x4e, 0x8c));
    painter.drawRoundedRect(QRectF(8, 8, 112, 112), 20, 20);
    painter.setBrush(QColor(0xe8, 0xee, 0xf7));
    painter.drawRoundedRect(QRectF(30, 22, 68, 84), 8, 8);
    painter.setBrush(QColor(0x2e, 0x7d, 0x32));
    painter.drawRoundedRect(QRectF(38, 30, 52, 18), 3, 3);
    painter.setBrush(QColor(0x1f, 0x4e, 0x8c));
    // A three-by-three grid of dots, 18 units apart across and 16 apart down: centres at x 46, 64,
    // 82 and y 60, 76, 92.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            painter.drawEllipse(QPointF(46 + 18 * column, 60 + 16 * row), 5, 5);
    }
    return pixmap;
}

}  // namespace

SetupStart setupStartFromSettings(const QString& installerFolder, const QString& caption) {
    SetupStart start;
    QFile ini(QDir(installerFolder).filePath(QStringLiteral("pl.ini")));
    SetupSettings settings;
    // A missing "pl.ini" leaves the settings at their defaults.
    if (ini.open(QIODevice::ReadOnly))
        settings = parseSetupSettings(ini.readAll().toStdString());
    start.targetFolder = QString::fromStdString(settings.path);
    // An empty path from the settings falls back to defaultTargetFolder.
    if (start.targetFolder.isEmpty()) {
        const std::u8string folder = defaultTargetFolder(environmentValue).u8string();
        start.targetFolder = QString::fromUtf8(reinterpret_cast<const char*>(folder.data()),
                                               static_cast<qsizetype>(folder.size()));
    }
    // A relative "regfile" is resolved against the installer's folder; QDir::filePath returns an
    // absolute one unchanged.
    if (!settings.regfile.empty())
        start.regFilePath = QDir(installerFolder).filePath(QString::fromStdString(settings.regfile));
    start.localeName = QLocale::system().name();
    start.places = shortcutPlaces(environmentValue, fileText);
    start.caption = caption;
    return start;
}

TForm2::TForm2(const PayloadSource& payload, SetupStart start, QWidget* parent)
    : QDialog(parent), payload_(payload), start_(std::move(start)) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(start_.caption);
    // The folder is kept with native separators; this is both what is shown and what next()
    // installs into.
    targetFolder_ = QDir::toNativeSeparators(start_.targetFolder);
    // The payload version is read once here, for the welcome text of either language.
    payloadVersion_ = text(readFileList(payload_).version);

    picture_ = new QLabel(this);
    picture_->setPixmap(programPicture(128));
    picture_->setAlignment(Qt::AlignCenter);
    pictureName_ = new QLabel(QStringLiteral("Panlink"), this);
    pictureName_->setAlignment(Qt::AlignCenter);
    QFont nameFont = pictureName_->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.6);
    pictureName_->setFont(nameFont);
    auto* left = new QVBoxLayout;
    left->addStretch();
    left->addWidget(picture_);
    left->addWidget(pictureName_);
    left->addStretch();

    welcome_ = new QLabel(this);
    welcome_->setObjectName(QStringLiteral("welcome"));
    welcome_->setAlignment(Qt::AlignCenter);
    welcome_->setWordWrap(true);
    welcome_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    welcome_->setMinimumHeight(150);
    welcome_->setStyleSheet(QStringLiteral("QLabel { color: #0000c0; font-weight: bold; }"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setFormat(QStringLiteral("%p%"));
    progress_->setVisible(false);

    languageGroup_ = new QGroupBox(this);
    polish_ = new QRadioButton(languageGroup_);
    polish_->setObjectName(QStringLiteral("polish"));
    english_ = new QRadioButton(languageGroup_);
    english_->setObjectName(QStringLiteral("english"));
    auto* languageLayout = new QHBoxLayout(languageGroup_);
    languageLayout->addWidget(polish_);
    languageLayout->addWidget(english_);
    languageLayout->addStretch();

    folderGroup_ = new QGroupBox(this);
    folder_ = new QLineEdit(targetFolder_, folderGroup_);
    folder_->setObjectName(QStringLiteral("folder"));
    // The field is read-only, so only browse() changes the folder.
    folder_->setReadOnly(true);
    browse_ = new QPushButton(folderGroup_);
    browse_->setObjectName(QStringLiteral("browse"));
    auto* folderLayout = new QHBoxLayout(folderGroup_);
    folderLayout->addWidget(folder_, 1);
    folderLayout->addWidget(browse_);

    auto* right = new QVBoxLayout;
    right->addWidget(welcome_, 1);
    right->addWidget(progress_);
    right->addWidget(languageGroup_);
    right->addWidget(folderGroup_);

    next_ = new QPushButton(this);
    next_->setObjectName(QStringLiteral("next"));
    next_->setDefault(true);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    // OK stays hidden until a successful installation, when it takes Cancel's place.
    ok_->setVisible(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(next_);
    buttons->addWidget(cancel_);
    buttons->addWidget(ok_);

    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addSpacing(12);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    // These dialogs are created once and owned by the window, so the agreement choice and the
    // shortcut boxes keep their state across repeated Next clicks.
    shortcuts_ = new TForm3(this);
    polishAgreement_ = new TFormLicencja(this);
    englishAgreement_ = new TFormLicencjaE(this);

    // The texts follow the checked button, however it was chosen (mouse, keys, assistive technology).
    connect(polish_, &QRadioButton::toggled, this, [this] { applyLanguage(); });
    connect(browse_, &QPushButton::clicked, this, &TForm2::browse);
    connect(next_, &QPushButton::clicked, this, &TForm2::next);
    // After a failed installation this same button is relabelled as the exit button and still
    // rejects.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    (languageOfLocale(start_.localeName.toStdString()) == Language::Polish ? polish_ : english_)
        ->setChecked(true);
    // This explicit call is needed when English is chosen: polish_ starts unchecked and stays so,
    // so its toggled signal never fires.
    applyLanguage();
    setMinimumSize(600, 360);
    resize(640, 380);
}

Language TForm2::language() const {
    // English is returned whenever the Polish button is not checked.
    return polish_->isChecked() ? Language::Polish : Language::English;
}

QString TForm2::welcomeText() const {
    return welcome_->text();
}

void TForm2::applyLanguage() {
    const Language lang = language();
    const SetupTexts& texts = setupTexts(lang);
    // After an installation attempt, a language change leaves the report lines in place and only
    // relabels the controls.
    if (!finished_)
        setWelcome(panlink::installer::welcomeText(lang, payloadVersion_.toStdString()));
    languageGroup_->setTitle(text(texts.languageGroup));
    polish_->setText(text(texts.polishItem));
    english_->setText(text(texts.englishItem));
    folderGroup_->setTitle(text(texts.folderGroup));
    folder_->setAccessibleName(text(texts.folderGroup));
    browse_->setText(text(texts.browse));
    next_->setText(text(texts.next));
    cancel_->setText(text(texts.cancel));
    shortcuts_->applyLanguage(lang);
}

void TForm2::setWelcome(const std::vector<std::string>& lines) {
    QStringList shown;
    for (const std::string& line : lines)
        shown << text(line);
    // setWelcome replaces the whole text, whereas addWelcome appends each line after a newline.
    welcome_->setText(shown.join(QLatin1Char('\n')));
}

void TForm2::addWelcome(const std::vector<std::string>& lines) {
    QString shown = welcome_->text();
    for (const std::string& line : lines)
        shown += QLatin1Char('\n') + text(line);
    welcome_->setText(shown);
}

void TForm2::browse() {
    QString start = targetFolder_;
    // A folder that does not exist yet is not offered as the start; the dialog opens at the
    // filesystem root instead.
    if (!QDir(start).exists())
        start = QDir::rootPath();
    // The current directory is moved to the start folder while the dialog runs and is restored
    // afterwards, whatever the dialog's result.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(start);
    // Qt's own dialog, the same on every system: it lets the user make a new folder and offers no help.
    QFileDialog dialog(this, text(setupTexts(language()).chooseFolder), start);
    dialog.setObjectName(QStringLiteral("folderDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // The folder changes only when the dialog is accepted with a selection.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        targetFolder_ = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
        folder_->setText(targetFolder_);
    }
    QDir::setCurrent(previous);
}

void TForm2::next() {
    const Language lang = language();
    const SetupTexts& texts = setupTexts(lang);
    // The agreement page follows the chosen language; declining it or cancelling returns with
    // nothing changed.
    AgreementPage* agreement = lang == Language::Polish ? static_cast<AgreementPage*>(polishAgreement_)
                                                        : static_cast<AgreementPage*>(englishAgreement_);
    if (agreement->exec() != QDialog::Accepted)
        return;
    // Next stays disabled from here on unless the target is refused, and the language can no
    // longer change.
    next_->setEnabled(false);
    languageGroup_->setEnabled(false);

    const std::filesystem::path target = pathFromUtf8(targetFolder_.toStdString());
    // prepareTarget gives a refusal when the target is unusable; only its first line is shown,
    // with carriage returns turned into newlines.
    if (const auto refused = prepareTarget(target, lang)) {
        QMessageBox box(QMessageBox::Critical, windowTitle(),
                        text(refused->lines.front()).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                        QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("folderError"));
        box.exec();
        next_->setEnabled(true);
        return;
    }

    // finished_ is set before installing, so a later language change cannot overwrite the progress
    // or result text.
    finished_ = true;
    // The four " " lines push the copying message lower in the centred label.
    setWelcome({" ", " ", " ", " ", texts.copying});
    progress_->setValue(0);
    progress_->setVisible(true);
    // The callback sets the maximum on each call, since only install knows the total. install runs
    // inside this call without returning to the event loop, so repaint() draws the bar at once.
    const InstallReport report = install(payload_, target, lang, [this](int done, int total) {
        progress_->setMaximum(total);
        progress_->setValue(done);
        progress_->repaint();
    });
    // Browsing is disabled after any installation attempt, successful or not.
    browse_->setEnabled(false);
    if (report.status == InstallStatus::Installed) {
        if (!start_.regFilePath.isEmpty())
            importProgramSettings(start_.regFilePath);
        setWelcome(report.lines);
        shortcuts_->setInstallation(start_.places, targetFolder_, lang);
        // The shortcuts dialog runs modally; a failure it records is appended under the report.
        shortcuts_->exec();
        if (!shortcuts_->problem().isEmpty())
            addWelcome({shortcuts_->problem().toStdString()});
        cancel_->setVisible(false);
        ok_->setVisible(true);
        ok_->setDefault(true);
        ok_->setFocus();
    } else {
        // On failure the report is appended under the copying text, and Cancel becomes the exit
        // button.
        addWelcome(report.lines);
        cancel_->setText(text(texts.exit));
        cancel_->setFocus();
    }
}

}  // namespace panlink::installer
