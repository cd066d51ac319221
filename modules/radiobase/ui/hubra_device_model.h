#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>
#include <vector>

#include "modules/radiobase/hubra_memory.h"

namespace panlink {

class Workspace;
namespace radiobase {
class HubraLink;
}

// The 48 slots of the radio base as a table over the working data: name, configuration, output, controlling
// input and filter edit `WorkImage` and the name region at once; the status columns follow the polling.
class HubraDeviceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Number,
        Name,
        Type,
        Serial,
        Configuration,
        Output,
        ControllingInput,
        Filter,
        Mode,
        Tamper,
        Battery,
        Level,
        Quality,
        Counter,  // "/serw" only
        ColumnCount
    };
    // The level bar's colour and fill for the delegate: percent 0-100, or -1 for a red bar.
    static constexpr int kLevelRole = Qt::UserRole + 1;

    HubraDeviceModel(Workspace& ws, const radiobase::HubraLink& link, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The table cannot be edited (the Kestra expander bus mode, a transfer running).
    void setLocked(bool locked) { locked_ = locked; }
    // The present time as a day count, for the link quality.
    void setNow(std::function<double()> now) { now_ = std::move(now); }
    // The working data changed as a whole (a read, a file, a registration).
    void reload();
    // The polled columns changed.
    void refreshLive();
    const radiobase::SlotRow& row(int slot) const { return rows_[static_cast<std::size_t>(slot)]; }

private:
    bool changed(int slot, int column) const;
    QString text(int slot, int column) const;

    Workspace& ws_;
    const radiobase::HubraLink& link_;
    std::vector<radiobase::SlotRow> rows_;
    std::function<double()> now_;
    bool locked_ = false;
};

// Edits the cells through their masks, and draws the level column's bar and the coloured tamper and
// battery cells.
class HubraDeviceDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace panlink
