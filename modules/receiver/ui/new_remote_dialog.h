#pragma once

#include <QDialog>
#include <memory>

#include "modules/receiver/remote_teaching.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

namespace panlink {

class Workbench;

// "Nowy pilot" (`TFormNewPlt`): teaches the receiver a remote pressed twice. The message line leads the
// installer ("Nacisnij przycisk pilota", "Nacisnij jeszcze raz") and tells the outcome; the name typed and the
// channel option chosen go into the entry and the name list with "Następny" (teach another) or "Koniec".
class TFormNewPlt : public QDialog {
    Q_OBJECT
public:
    TFormNewPlt(Workbench& workbench, receiver::RadexLink& link, receiver::NameList& names, QWidget* parent = nullptr);
    ~TFormNewPlt() override;

    receiver::RemoteTeaching& teaching() { return *teaching_; }

signals:
    // A remote went into the table, or its name or channels changed.
    void tableChanged();

private:
    void onOutcome(receiver::TeachingOutcome outcome);
    void storeChoices();
    void startAgain();

    std::unique_ptr<receiver::RemoteTeaching> teaching_;
    receiver::RadexLink& link_;
    QLabel* message_ = nullptr;
    QLineEdit* name_ = nullptr;
    QButtonGroup* options_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* end_ = nullptr;
};

}  // namespace panlink
