#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "core/host.h"
#include "modules/radiobase/hubra_link.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace panlink {

class Workbench;
class HubraDeviceModel;
class TFormNowaCz;
class BitStrip;

// The radio base window (`TFormRbz`, "Kontroler Systemu Bezprzewodowego"): the Hubra radio base's link, its
// 48 device slots and its own settings. While it is open it holds the port's receiving side and the main
// window's Read, Write and Abort for kinds 225-239 come to its link; the base is polled every 200 ms and
// the table, the supply, the bus, the synchronisation and the jamming follow its answers.
class TFormRbz : public QWidget {
    Q_OBJECT
public:
    explicit TFormRbz(Workbench& workbench, QWidget* parent = nullptr);
    ~TFormRbz() override;

    radiobase::HubraLink& link() { return *link_; }
    HubraDeviceModel* model() const { return model_; }
    QTableView* table() const { return table_; }
    // The new-device dialog while it is open.
    TFormNowaCz* newDeviceDialog() const { return dialog_; }
    // Opens "Nowe urządzenie" (the button's action).
    TFormNowaCz* openNewDeviceDialog();

    void refreshView(View view);
    void refreshStatus();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildTop();
    QWidget* buildSettings();
    QWidget* buildButtons();
    void onEvent(radiobase::HubraEvent event);
    void refreshSettings();
    void deleteSelectedDevice();
    void writeChanges(bool quiet);
    void notice(const QString& text, bool trouble);
    void release();
    double now() const;

    Workbench& workbench_;
    Workspace& ws_;
    std::unique_ptr<radiobase::HubraLink> link_;
    HubraDeviceModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QPointer<TFormNowaCz> dialog_;
    bool released_ = false;
    bool askedAboutWholeWrite_ = false;
    // The as-read data came from the base (a read or a write), not from a data file opened since.
    bool asReadIsTheBases_ = false;

    QLabel* status_ = nullptr;
    QLabel* supply_ = nullptr;
    QLabel* bus_ = nullptr;
    QLabel* address_ = nullptr;
    QLabel* syncLamp_ = nullptr;
    QLabel* sync_ = nullptr;
    QLabel* statistics_ = nullptr;
    QLabel* testStart_ = nullptr;
    QLabel* jamming_ = nullptr;
    QLabel* amplitude_ = nullptr;
    QLabel* jammingCounter_ = nullptr;
    QLabel* notice_ = nullptr;
    BitStrip* outputs_ = nullptr;
    BitStrip* inputs_ = nullptr;
    BitStrip* tampers_ = nullptr;
    QWidget* settings_ = nullptr;
    QComboBox* period_ = nullptr;
    QCheckBox* byLed_ = nullptr;
    QCheckBox* bySound_ = nullptr;
    QLineEdit* identifier_ = nullptr;
    QPushButton* synchronise_ = nullptr;
    QPushButton* newDevice_ = nullptr;
    QPushButton* deleteDevice_ = nullptr;
    QPushButton* testMode_ = nullptr;
    QPushButton* clearTampers_ = nullptr;
    QPushButton* restartTest_ = nullptr;
};

}  // namespace panlink
