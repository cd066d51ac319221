#pragma once

#include <QDialog>

#include "installer/setup_texts.h"
#include "installer/shortcuts.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace panlink::installer {

// The shortcuts dialog: both check boxes ticked at first; "Tak" makes the ticked shortcuts and closes, "Nie"
// closes without any.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent);

    void applyLanguage(Language language);
    // What "Tak" makes: the program in this folder, in this language, at these places.
    void setInstallation(const ShortcutPlaces& places, const QString& target, Language language);
    // The failure of the last "Tak", empty when its shortcuts were made.
    QString problem() const { return problem_; }

    QCheckBox* desktopBox() const { return desktop_; }
    QCheckBox* menuBox() const { return menu_; }
    QPushButton* yesButton() const { return yes_; }
    QPushButton* noButton() const { return no_; }

private:
    void createShortcuts();

    QGroupBox* group_;
    QCheckBox* desktop_;
    QCheckBox* menu_;
    QPushButton* yes_;
    QPushButton* no_;
    ShortcutPlaces places_;
    QString target_;
    Language language_ = Language::Polish;
    QString problem_;
};

}  // namespace panlink::installer
