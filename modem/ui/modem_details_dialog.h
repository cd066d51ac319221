#pragma once

#include <QDialog>
#include <functional>

#include "link/port_settings.h"
#include "modem/modem_list.h"

class QButtonGroup;
class QCheckBox;
class QSpinBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace panlink {

// The modem details dialog ("Modem"): the modem types of modem.ini, the port and speed, the reset command and
// the two initialisation strings. It opens in view mode; "&Zmień" edits (and "&OK" then stores the type
// under the name typed); "&OK" takes the shown type into the modem record; "Testuj" initialises the modem
// with a temporary record built from what the dialog shows, through the host's test routine.
class ModemDetailsDialog : public QDialog {
    Q_OBJECT

public:
    using Tester = std::function<void(LinkSettings& temporary)>;

    ModemDetailsDialog(LinkSettings& record, ModemList& list, Tester tester, QWidget* parent = nullptr);

    // The record the test would run with, as the dialog shows it now.
    LinkSettings testRecord() const;

    QListWidget* typeList() const { return list_; }
    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* resetEdit() const { return reset_; }
    QLineEdit* init1Edit() const { return init1_; }
    QLineEdit* init2Edit() const { return init2_; }
    QComboBox* speedChoice() const { return speed_; }
    int portIndex() const;
    QPushButton* changeButton() const { return change_; }
    QPushButton* testButton() const { return test_; }
    QPushButton* okButton() const { return ok_; }
    bool editing() const { return editing_; }

private:
    void fill(const QString& name);
    void setEditing(bool on);
    void takeOk();

    LinkSettings& record_;
    ModemList& types_;
    Tester tester_;
    bool editing_ = false;
    QStackedWidget* nameStack_ = nullptr;
    QListWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QButtonGroup* ports_ = nullptr;
    QComboBox* speed_ = nullptr;
    QLineEdit* reset_ = nullptr;
    QLineEdit* init1_ = nullptr;
    QLineEdit* init2_ = nullptr;
    QPushButton* change_ = nullptr;
    QPushButton* test_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QList<QWidget*> editable_;
};

// The "Modem" page of "Konfiguracja": the modem record's dialling, speaker and answering options, each
// written to the record as soon as it changes, and the "Szczegóły" button that opens the details dialog.
class ModemSettingsPage : public QWidget {
    Q_OBJECT

public:
    ModemSettingsPage(LinkSettings& record, std::function<void()> openDetails, QWidget* parent = nullptr);
    // Shows the record's values again (after the details dialog changed the name).
    void reload();

private:
    LinkSettings& record_;
    QLineEdit* name_ = nullptr;
    QButtonGroup* dialling_ = nullptr;
    QCheckBox* dialTone_ = nullptr;
    QButtonGroup* speaker_ = nullptr;
    QSpinBox* volume_ = nullptr;
    QButtonGroup* answering_ = nullptr;
    QSpinBox* rings_ = nullptr;
    bool loading_ = false;
};

}  // namespace panlink
