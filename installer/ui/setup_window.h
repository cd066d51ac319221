#pragma once

#include <QDialog>
#include <QString>

#include "installer/install.h"
#include "installer/shortcuts.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace panlink::installer {

class TForm3;
class TFormLicencja;
class TFormLicencjaE;

// What Setup starts with: the settings of "pl.ini" made into a target folder and a settings file path, the
// system's locale and where shortcuts go.
struct SetupStart {
    QString targetFolder;  // `TargetFolder`
    QString regFilePath;   // `RegFilePath`: the installer's folder + "regfile", or empty
    QString localeName;    // the system's default locale ("pl_PL", "en_US", "1045")
    ShortcutPlaces places;
    QString caption;  // the installer's own file name without its extension
};

// Reads "pl.ini" in the installer's folder and makes the start of Setup from it.
SetupStart setupStartFromSettings(const QString& installerFolder, const QString& caption);

// Setup's main window: the welcome text, the language and the target folder; Next shows the agreement of the
// language and installs. The shortcuts dialog and both agreement pages are created with it.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    TForm2(const PayloadSource& payload, SetupStart start, QWidget* parent = nullptr);

    Language language() const;
    QString targetFolder() const { return targetFolder_; }
    QString payloadVersion() const { return payloadVersion_; }
    QString welcomeText() const;

    TForm3* shortcutsDialog() const { return shortcuts_; }
    TFormLicencja* polishAgreement() const { return polishAgreement_; }
    TFormLicencjaE* englishAgreement() const { return englishAgreement_; }

private:
    void applyLanguage();
    void setWelcome(const std::vector<std::string>& lines);
    void addWelcome(const std::vector<std::string>& lines);
    void browse();
    void next();

    const PayloadSource& payload_;
    SetupStart start_;
    QString targetFolder_;
    QString payloadVersion_;
    bool finished_ = false;  // the last installation ended (successfully or not)
    QLabel* picture_;
    QLabel* pictureName_;
    QLabel* welcome_;
    QProgressBar* progress_;
    QGroupBox* languageGroup_;
    QRadioButton* polish_;
    QRadioButton* english_;
    QGroupBox* folderGroup_;
    QLineEdit* folder_;
    QPushButton* browse_;
    QPushButton* next_;
    QPushButton* cancel_;
    QPushButton* ok_;
    TForm3* shortcuts_;
    TFormLicencja* polishAgreement_;
    TFormLicencjaE* englishAgreement_;
};

}  // namespace panlink::installer
