#pragma once

#include <QDateTime>
#include <QDialog>
#include <QWidget>

#include "online/online_service.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace panlink {

class Workbench;

// `TFormAwarie` ("Awarie"): the panel's troubles, asked for by the on-line cycle while the window shows and
// again every few seconds (the refresh countdown); for a Vela also the remembered ones. "OK" closes it.
class TFormAwarie : public QWidget {
    Q_OBJECT
public:
    TFormAwarie(Workbench& workbench, QWidget* keypad);
    ~TFormAwarie() override;

    QListWidget* list() const { return list_; }
    QLabel* serviceLine() const { return bits_; }
    QLabel* countdown() const { return countdown_; }
    QPushButton* okButton() const { return ok_; }
    // Fills the list from the troubles stored by the last reply.
    void refresh();

protected:
    void showEvent(class QShowEvent* event) override;
    void closeEvent(class QCloseEvent* event) override;

private:
    void refreshCountdown();

    Workbench& workbench_;
    OnlineService& online_;
    QWidget* keypad_;
    QListWidget* list_ = nullptr;
    QLabel* bits_ = nullptr;
    QLabel* countdown_ = nullptr;
    QPushButton* ok_ = nullptr;
    int listener_ = 0;
    bool waiting_ = false;
};

// `TFormZegar` ("Zegar"): offers to set the panel's clock to the computer's time as it was when the window
// opened. "Tak" hands the time to the on-line cycle, which sends it until the panel confirms; "Nie" closes.
class TFormZegar : public QDialog {
    Q_OBJECT
public:
    TFormZegar(OnlineService& online, QWidget* parent, QDateTime now = QDateTime::currentDateTime());

    QLineEdit* timeField() const { return time_; }
    QLineEdit* dateField() const { return date_; }
    QPushButton* yesButton() const { return yes_; }
    QPushButton* noButton() const { return no_; }

private:
    void accepted();

    OnlineService& online_;
    QDateTime shown_;
    QLineEdit* time_ = nullptr;
    QLineEdit* date_ = nullptr;
    QPushButton* yes_ = nullptr;
    QPushButton* no_ = nullptr;
};

// `TFormOnLnOff`: after the Tarn keypad closed on the direct cable, how the on-line mode ends: "Zakończ
// komunikację" (the panel leaves the service mode), "Pozostaw tryb On-Line" (the panel stays on-line and the
// keypad shows again) or "Nie przerywaj komunikacji" (nothing is sent).
class TFormOnLnOff : public QDialog {
    Q_OBJECT
public:
    TFormOnLnOff(OnlineService& online, QWidget* parent);

    QPushButton* button(OnlineEnding ending) const;

private:
    void choose(OnlineEnding ending);

    OnlineService& online_;
    QPushButton* end_ = nullptr;
    QPushButton* stay_ = nullptr;
    QPushButton* keep_ = nullptr;
};

}  // namespace panlink
