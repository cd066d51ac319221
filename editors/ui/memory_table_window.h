#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <span>

#include "core/workspace.h"

class QTabBar;

namespace panlink {

// A memory shown as rows of hex bytes with an offset, an optional name column and the row as text. Byte
// cells are typed as two hex digits and stored at once; a byte that differs from the device's copy is
// painted in the highlight colour.
class MemoryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Layout {
        int bytesPerRow = 8;
        bool withNames = true;  // column 1 names the definition entry at the row's offset
        bool editable = true;
    };
    MemoryTableModel(Workspace& workspace, Layout layout, QObject* parent = nullptr);

    // The memory shown and the device's copy it is compared with (none: nothing is highlighted).
    void setMemory(std::function<std::span<uint8_t>()> memory,
                   std::function<std::span<const uint8_t>()> panel = {});
    void refresh();

    int byteColumn(int column) const;  // -1 for the offset, name and text columns
    int textColumn() const { return firstByteColumn() + layout_.bytesPerRow; }
    int firstByteColumn() const { return layout_.withNames ? 2 : 1; }
    std::size_t offsetOf(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The column 1 head: the offset of the selected byte.
    void setSelectedOffset(int offset);

    // The row's bytes as text: printable characters and Polish letters as themselves, a carriage return as
    // "¤", anything else as "·".
    static QString rowText(std::span<const uint8_t> bytes);

private:
    Workspace& ws_;
    Layout layout_;
    std::function<std::span<uint8_t>()> memory_;
    std::function<std::span<const uint8_t>()> panel_;
    int selectedOffset_ = -1;
};

// The memory table window (`TFormTbl`, caption "Dane", always on top): `WorkImage` as 128 rows of 8 bytes.
class TFormTbl : public QWidget {
    Q_OBJECT
public:
    TFormTbl(Workspace& workspace, QWidget* parent = nullptr);
    MemoryTableModel* model() const { return model_; }
    QTableView* table() const { return table_; }
    Q_INVOKABLE void refreshView(int view);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Workspace& ws_;
    MemoryTableModel* model_;
    QTableView* table_;
};

// The service page "_LCD_": one keypad memory as 128 rows of 16 bytes, read only.
class KeypadMemoryTable : public QWidget {
    Q_OBJECT
public:
    KeypadMemoryTable(Workspace& workspace, QWidget* parent = nullptr);
    MemoryTableModel* model() const { return model_; }
    void refresh() { model_->refresh(); }

private:
    Workspace& ws_;
    int keypad_ = 0;
    MemoryTableModel* model_;
};

}  // namespace panlink
