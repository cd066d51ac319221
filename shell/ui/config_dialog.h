#pragma once

#include <QDialog>

#include "link/port_settings.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace panlink {

class ShellServices;

// "Konfiguracja": the direct-cable port ("Port RS-232"), the modem ("Modem", filled by the modem windows) and
// the data folder ("Dane"). Every control takes effect at once; the data folder is checked when its field is
// left and when the dialog closes.
class TFormConfig : public QDialog {
    Q_OBJECT
public:
    TFormConfig(ShellServices& services, QWidget* parent = nullptr);

    // Checks the data folder of the field and takes it; false (with the message) when it does not exist.
    bool validateDataFolder();
    QLineEdit* dataFolderEdit() const { return folder_; }
    QTabWidget* pages() const { return pages_; }

    void done(int result) override;

    QLineEdit* networkAddressEdit() const { return address_; }

private:
    QWidget* portPage();
    // "Adres sieciowy" of the chosen Com: the port map's network address and the port's extra allowance.
    QLayout* networkRow(QWidget* page);
    int chosenCom() const;
    void showNetworkAddress();
    bool takeNetworkAddress();
    void testNetworkAddress();
    QWidget* modemPage();
    // "Testuj" of the modem details dialog: initialises the modem with a copy of the record the dialog
    // shows, until the modem window is closed.
    void testModem(const LinkSettings& shown);
    QWidget* dataPage();

    ShellServices& services_;
    QTabWidget* pages_;
    QLineEdit* folder_ = nullptr;
    QButtonGroup* ports_ = nullptr;
    QLineEdit* address_ = nullptr;
    QSpinBox* allowance_ = nullptr;
    QLabel* report_ = nullptr;
};

}  // namespace panlink
