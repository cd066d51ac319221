#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <string>

#include "core/device_kind.h"
#include "events/event_filter.h"

namespace panlink {

// The rows of the event list window over the engine's `EventLog`: no widget and no text per row is kept, a
// row's line is decoded when the view asks for it, so a history of a million events scrolls smoothly.
class EventListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Date, Time, Description, ListPosition, Record, ClassLetter };
    // The grid keeps a screenful of rows even when the list is shorter.
    static constexpr int kMinimumRows = 54;

    EventListModel(const EventLog& log, bool serviceColumns, QObject* parent = nullptr);

    // Takes the list again after a load or a filter, and the kind and names to decode it with.
    void reset(DeviceKind kind, EventNames names);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Whether a row holds an entry and whether that entry is a discontinuity mark.
    bool isEntry(int row) const;
    bool isMark(int row) const;
    // The event line of an entry (UTF-8), as the filter and the printout see it.
    const std::string& line(int row) const;

    // The colour of a description by its class letter.
    static QColor classColour(char letter);

private:
    const EventLog& log_;
    bool serviceColumns_;
    DeviceKind kind_ = 0;
    EventNames names_;
    // The view asks for every column of a row in turn; the row's line is decoded once.
    mutable int cachedRow_ = -1;
    mutable std::string cachedLine_;
};

// Draws the line that underlines a discontinuity row, in the window colour.
class EventRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace panlink
