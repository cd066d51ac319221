#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <vector>

#include "modules/receiver/remote_files.h"
#include "modules/receiver/remote_table.h"

namespace panlink {

// The remotes of a receiver's table as the window lists them: one row per valid or deleted entry, in entry
// order. "Nazwa" edits the entry's name and the name list, "Kanały" the channel option (marking the entry for
// writing).
class RemoteListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Channels, Serial, Remarks, ColumnCount };

    RemoteListModel(receiver::RemoteTable& table, receiver::NameList& names, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The table changed as a whole (a read, a file, a teaching, a deletion).
    void reload();
    // The entry (1-340) of a row; 0 for none.
    int entryOf(int row) const;
    int rowOf(int entry) const;
    void setLocked(bool locked) { locked_ = locked; }

private:
    receiver::RemoteTable& table_;
    receiver::NameList& names_;
    std::vector<int> rows_;  // the entries shown
    bool locked_ = false;
};

// "Kanały" is chosen from the receiver variant's list of options.
class ChannelOptionDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ChannelOptionDelegate(const receiver::RemoteTable& table, QObject* parent)
        : QStyledItemDelegate(parent), table_(table) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    const receiver::RemoteTable& table_;
};

}  // namespace panlink
