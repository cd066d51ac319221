#pragma once

#include <QDialog>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace panlink {

class Workbench;

// `TFormProgUser`, "Użytkownicy programu": names, passwords and rights of the 16 program users. Only user 1
// edits; the others see the table read-only. Closing saves the users.
class TFormProgUser : public QDialog {
    Q_OBJECT
public:
    TFormProgUser(Workbench& services, QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }
    QLineEdit* passwordEdit() const { return password_; }
    QLabel* passwordNote() const { return passwordNote_; }
    const std::vector<QCheckBox*>& rightBoxes() const { return rights_; }
    void selectUser(int user);

    void done(int result) override;

private:
    void showSelected();
    bool canEdit() const;

    Workbench& services_;
    QTableWidget* table_;
    QLineEdit* password_;
    QLabel* passwordNote_ = nullptr;
    std::vector<QCheckBox*> rights_;
    std::vector<uint16_t> bits_;
    int selected_ = 1;
    bool filling_ = false;
};

}  // namespace panlink
