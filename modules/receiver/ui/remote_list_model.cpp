/*
 * Turns a receiver's remote table into rows and columns for a Qt view. The model keeps only a list
 * of entry numbers to show, rebuilt by reload(), and maps each row to its entry through it, so
 * every read and edit goes straight to the RemoteTable and NameList it holds by reference. Edits
 * come in through setData, which takes only names and channel options and refuses them while
 * locked or on free entries. ChannelOptionDelegate offers a combo box of the variant's options for
 * "Kanały" and a length-capped line edit elsewhere. Callers must call reload() after changing the
 * table as a whole, because rows_ is not kept up to date otherwise.
 */
#include "modules/receiver/ui/remote_list_model.h"

#include <QComboBox>
#include <QLineEdit>

namespace panlink {

namespace {

// Uses the view's size instead of relying on a terminator, so a view into the middle of a string
// converts correctly.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

RemoteListModel::RemoteListModel(receiver::RemoteTable& table, receiver::NameList& names, QObject* parent)
    : QAbstractTableModel(parent), table_(table), names_(names) {
    // Fills rows_ straight away, so a view attached right after construction already sees the
    // table.
    reload();
}

void RemoteListModel::reload() {
    // The reset surrounds the whole rebuild, so views drop every index into the old row list
    // before rows_ changes.
    beginResetModel();
    rows_.clear();
    // Starts at entry 1: entry 0 is never listed, which is what lets entryOf use 0 to mean "no
    // entry".
    for (int entry = 1; entry < receiver::kEntryCount; ++entry) {
        // A read marks the entries after the last remote valid too: an empty one is not listed, a deleted
        // one is until it is written.
        const receiver::RemoteEntry& e = table_[entry];
        if ((e.valid() && !e.isFree()) || e.deleted())
            rows_.push_back(entry);
    }
    endResetModel();
}

// Any row out of range, including the -1 row of an invalid index, gives 0, and every caller treats
// that as no entry.
int RemoteListModel::entryOf(int row) const {
    return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(row)] : 0;
}

// Linear search; returns -1 for an entry that is not listed, such as an empty one.
int RemoteListModel::rowOf(int entry) const {
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row] == entry)
            return static_cast<int>(row);
    }
    return -1;
}

// A flat table: only the invisible root has children.
int RemoteListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RemoteListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RemoteListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    // Row headers show the entry number, not the row: with entries 3 and 7 listed, row 1's header
    // reads 7.
    if (orientation == Qt::Vertical)
        return entryOf(section);
    switch (section) {
        case Name:
            return tr("Nazwa");
        case Channels:
            return tr("Kanały");
        case Serial:
            return tr("Nr seryjny");
        case Remarks:
            return tr("Uwagi");
        default:
            return {};
    }
}

Qt::ItemFlags RemoteListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const int entry = entryOf(index.row());
    // Locked models, unlisted rows and free entries keep the base flags, and setData then refuses
    // them too.
    if (locked_ || entry == 0 || table_[entry].isFree())
        return flags;
    if (index.column() == Name || index.column() == Channels)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant RemoteListModel::data(const QModelIndex& index, int role) const {
    const int entry = entryOf(index.row());
    if (entry == 0)
        return {};
    const receiver::RemoteEntry& e = table_[entry];
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole) {
        switch (index.column()) {
            case Name:
                if (e.isFree())
                    return QStringLiteral(" - - -");
                // An unnamed remote shows the default name built from its serial number.
                return e.name().empty() ? qs(receiver::defaultRemoteName(e.serial())) : qs(e.name());
            case Channels:
                // The editor receives the option as a number from channelOptionFor, which
                // setEditorData uses directly as the combo box index.
                if (role == Qt::EditRole)
                    return receiver::channelOptionFor(table_.variant, e.channelOption());
                return e.isFree() ? QString() : qs(receiver::channelOptionText(table_.variant, e.channelOption()));
            case Serial:
                // The serial is right-aligned in five characters, so 42 shows as "   42".
                return e.isFree() ? QString() : QStringLiteral("%1").arg(e.serial(), 5);
            case Remarks:
                return tr(receiver::remarkText(e).c_str());
            default:
                return {};
        }
    }
    // Only the remarks cell turns red on low battery; the other columns keep the view's colours.
    if (role == Qt::ForegroundRole && index.column() == Remarks && e.lowBattery())
        return QColor(Qt::red);
    return {};
}

bool RemoteListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Checking flags() here means the lock and free-entry rules also stop programmatic edits, not
    // only edits made in the view.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int entry = entryOf(index.row());
    receiver::RemoteEntry& e = table_[entry];
    if (index.column() == Name) {
        // Trimmed, then cut to kNameMax, so "  Gate  " is stored as "Gate".
        const std::string name = value.toString().trimmed().left(receiver::RemoteEntry::kNameMax).toStdString();
        e.setName(name);
        // The computer's list keeps the name for this remote in every receiver.
        names_.set(e.serial(), name);
    } else {
        const int option = receiver::channelOptionFor(table_.variant, value.toInt());
        // Choosing the option the entry already has returns false, so the entry is not marked for
        // writing and no change is signalled.
        if (option == e.channelOption())
            return false;
        e.setChannelOption(option);
        table_.markChanged(entry);
    }
    // The whole row is signalled, from the first column to the last.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    return true;
}

QWidget* ChannelOptionDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
    // Other columns keep the default editor; a line edit there is capped at kNameMax, matching the
    // cut that setData applies.
    if (index.column() != RemoteListModel::Channels) {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setObjectName(QStringLiteral("nameEditor"));
            line->setMaxLength(static_cast<int>(receiver::RemoteEntry::kNameMax));
        }
        return editor;
    }
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("channelEditor"));
    box->setAccessibleName(tr("Offset kanałów"));
    // The items follow channelOptionNames in order, so the combo index is the option number the
    // model exchanges.
    for (std::string_view name : receiver::channelOptionNames(table_.variant))
        box->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    return box;
}

void ChannelOptionDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor))
        box->setCurrentIndex(index.data(Qt::EditRole).toInt());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void ChannelOptionDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    // The combo's index is passed as the new value, and setData normalises it through
    // channelOptionFor.
    if (auto* box = qobject_cast<QComboBox*>(editor))
        model->setData(index, box->currentIndex(), Qt::EditRole);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

}  // namespace panlink
