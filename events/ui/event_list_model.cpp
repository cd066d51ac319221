/*
 * Serves the event list's table from the shared EventLog without keeping text per row. Each data()
 * call decodes the row's 4-byte record into one cached line with appendEventText, then slices the
 * date, time, class letter and description out of it. reset() swaps in the device kind and names
 * inside a model reset and drops the cache, because a line decoded with the old names would be
 * stale. Rows past the log are blank padding up to kMinimumRows, and the delegate underlines rows
 * that hold a discontinuity mark.
 */
#include "events/ui/event_list_model.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPalette>

#include "core/hex.h"

namespace panlink {

namespace {

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

EventListModel::EventListModel(const EventLog& log, bool serviceColumns, QObject* parent)
    : QAbstractTableModel(parent), log_(log), serviceColumns_(serviceColumns) {}

void EventListModel::reset(DeviceKind kind, EventNames names) {
    beginResetModel();
    kind_ = kind;
    names_ = std::move(names);
    cachedRow_ = -1;
    endResetModel();
}

int EventListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // With 10 events the view gets 54 rows; rows 10 to 53 fail isEntry and show only the black
    // background.
    return std::max(static_cast<int>(log_.size()), kMinimumRows);
}

int EventListModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // Service columns add ListPosition, Record and ClassLetter, giving 7 columns instead of 4.
    return serviceColumns_ ? ClassLetter + 1 : Description + 1;
}

bool EventListModel::isEntry(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < log_.size();
}

bool EventListModel::isMark(int row) const {
    return isEntry(row) && log_.at(static_cast<std::size_t>(row)).isMark();
}

const std::string& EventListModel::line(int row) const {
    // The caller must pass an entry row. The returned reference is overwritten as soon as another
    // row is asked for, so a caller holding two lines must copy the first.
    if (row != cachedRow_) {
        appendEventText(cachedLine_, log_.at(static_cast<std::size_t>(row)).record(), kind_, names_);
        cachedRow_ = row;
    }
    return cachedLine_;
}

QColor EventListModel::classColour(char letter) {
    switch (letter) {
        case 'A':
            return Qt::red;
        case 'C':
            return QColor(0, 255, 0);  // lime
        case 'F':
            return Qt::white;
        case 'O':
            return Qt::cyan;  // aqua
        case 'T':
            return Qt::yellow;
        default:
            return QColor(192, 192, 192);  // silver
    }
}

QVariant EventListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    // Answered before the entry check so that padding rows are painted black as well.
    if (role == Qt::BackgroundRole)
        return QColor(Qt::black);
    if (!isEntry(row))
        return {};
    if (role == Qt::TextAlignmentRole && column == Number)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ForegroundRole) {
        if (column == Description)
            return classColour(eventLineClass(line(row)));
        return QColor(Qt::white);
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};

    const std::string& text = line(row);
    // A line is shown only when it carries a description.
    const bool shown = text.size() > 14;
    switch (column) {
        case Number:
            // Shown 1-based, so the first entry is numbered 1.
            return row + 1;
        case Date:
            return shown ? qText(eventLineDate(text)) : QString();
        case Time:
            return shown ? qText(eventLineTime(text)) : QString();
        case Description:
            return shown ? qText(eventLineDescription(text)) : QString();
        case ListPosition:
            // The entry's index from sourceIndex, written as four hex digits from shifts of 12, 8,
            // 4 and 0, highest first.
            return QString::fromStdString(
                std::string{hexDigit(log_.sourceIndex(static_cast<std::size_t>(row)) >> 12),
                            hexDigit(log_.sourceIndex(static_cast<std::size_t>(row)) >> 8),
                            hexDigit(log_.sourceIndex(static_cast<std::size_t>(row)) >> 4),
                            hexDigit(log_.sourceIndex(static_cast<std::size_t>(row)))});
        case Record: {
            const StoredEvent& event = log_.at(static_cast<std::size_t>(row));
            // The position is split high byte first, so 0x0123 gives the bytes 0x01 and 0x23 in
            // front of the record bytes.
            const uint8_t position[2] = {static_cast<uint8_t>(event.position >> 8),
                                         static_cast<uint8_t>(event.position & 0xFF)};
            return QString::fromStdString(hexText(position) + " " + hexText(event.bytes));
        }
        case ClassLetter:
            return shown ? QString(QChar(eventLineClass(text))) : QString();
        default:
            return {};
    }
}

QVariant EventListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
        case Date:
            return tr("Data");
        case Time:
            return tr("Czas");
        case Description:
            return tr("Zdarzenia:");
        default:
            return QString();
    }
}

void EventRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const auto* model = qobject_cast<const EventListModel*>(index.model());
    // A null cast covers a view that uses this delegate over a different model.
    if (!model || !model->isMark(index.row()))
        return;
    painter->save();
    // Drawn after the normal painting so that the line stays on top of the black background and
    // separates the rows before and after the gap.
    painter->setPen(QPen(QApplication::palette().color(QPalette::Window), 2));
    const QRect r = option.rect;
    painter->drawLine(r.left(), r.bottom() - 1, r.right(), r.bottom() - 1);
    painter->restore();
}

}  // namespace panlink
