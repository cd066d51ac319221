#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QLabel;

namespace panlink {

// `TFormIdList`, "Wybierz": the data files that match a panel, one of which the user opens.
class TFormIdList : public QDialog {
    Q_OBJECT
public:
    TFormIdList(const QString& heading, const QStringList& items, QWidget* parent = nullptr);
    // The chosen row, or -1.
    int chosenRow() const;
    QListWidget* list() const { return list_; }

private:
    QLabel* heading_;
    QListWidget* list_;
};

}  // namespace panlink
