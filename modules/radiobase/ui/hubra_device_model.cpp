/*
 * Presents the radio base's device slots as a Qt table model, and draws and edits its cells
 * through a delegate. The rows are a snapshot of `SlotRow` values from `radiobase::deviceTable`.
 * The snapshot is rebuilt after each accepted edit and on `reload` and `refreshLive`, and the view
 * learns of it through `dataChanged`. Edits go through the `radiobase` setters into the workspace.
 * Cell backgrounds mark values whose working bytes differ from the as-read panel image. The level
 * column's percentage reaches the delegate through `kLevelRole` and is drawn as a bar. The owner
 * sets the lock and the clock, and without a clock the quality column shows no percentage.
 */
#include "modules/radiobase/ui/hubra_device_model.h"

#include <QColor>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "core/workspace.h"
#include "modules/radiobase/hubra_link.h"
#include "modules/radiobase/hubra_registry.h"
#include "modules/radiobase/hubra_status.h"

namespace panlink {

namespace {

using radiobase::kSlotSize;
using radiobase::kSlots;
using radiobase::SlotRow;
namespace status_bit = radiobase::status_bit;

// Background for a cell whose working value differs from the value read from the panel.
const QColor kChanged(255, 157, 157);

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Offset of a slot's record in the image: `kSlots` plus `kSlotSize` bytes per slot, so slot 2
// starts at `kSlots + 2 * kSlotSize`. `changed` finds the serial in the first three bytes, the
// output at +3 and the controlling input at +4.
std::size_t slotAt(int slot) {
    return kSlots + kSlotSize * static_cast<std::size_t>(slot);
}

// Thresholds for the bar colour: below 20 is orange, 20 to 29 yellow, 30 to 49 yellow-green, and
// 50 or more green. For example, 35 gives (128, 255, 0).
QColor levelColour(int percent) {
    if (percent < 20)
        return {255, 128, 0};
    if (percent < 30)
        return {255, 255, 0};
    if (percent < 50)
        return {128, 255, 0};
    return {0, 255, 0};
}

// The colour of a condition that holds now, held once, or never.
QColor conditionColour(uint8_t status, uint8_t now, uint8_t once) {
    // The current bit is tested first, so a condition present now shows bright red even if its
    // memory bit is also set.
    if (status & now)
        return QColor(Qt::red);
    if (status & once)
        return QColor(128, 0, 0);
    return QColor(0, 128, 0);
}

}  // namespace

// `rows_` is filled from the workspace once here. The link is held by reference and must outlive
// the model.
HubraDeviceModel::HubraDeviceModel(Workspace& ws, const radiobase::HubraLink& link, QObject* parent)
    : QAbstractTableModel(parent), ws_(ws), link_(link), rows_(radiobase::deviceTable(ws)) {}

// A flat table: `kSlotCount` rows and no children under any index.
int HubraDeviceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : radiobase::kSlotCount;
}

int HubraDeviceModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Only horizontal headers in the display role get a text; vertical headers and other roles return
// an empty variant.
QVariant HubraDeviceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
        case Number:
            return tr("LP");
        case Name:
            return tr("Nazwa");
        case Type:
            return tr("Typ czujki");
        case Serial:
            return tr("Nr seryjny");
        case Configuration:
            return tr("Konfiguracja");
        case Output:
            return tr("Wyjście");
        case ControllingInput:
            return tr("We. sterujące");
        case Filter:
            return tr("Filtr");
        case Mode:
            return tr("Tryb/Stan");
        case Tamper:
            return tr("Sabotaż");
        case Battery:
            return tr("Bateria");
        case Level:
            return tr("Poziom sygnału");
        case Quality:
            return tr("Jakość łączności");
        case Counter:
            return tr("Licznik");
        default:
            return {};
    }
}

// A cell is editable only if its index is valid, the model is not locked and its slot is in use.
// Name, Output, ControllingInput and Filter are then always editable, and Configuration only when
// `configurationEditable` allows it for this type and the previous slot's type.
Qt::ItemFlags HubraDeviceModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid() || locked_ || !rows_[static_cast<std::size_t>(index.row())].inUse)
        return flags;
    const SlotRow& r = rows_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
        case Name:
        case Output:
        case ControllingInput:
        case Filter:
            return flags | Qt::ItemIsEditable;
        case Configuration: {
            // The previous slot's type, or 0 for the first row. `text` and the edit role use the
            // same rule, so the shown and edited configuration agree.
            const uint8_t previous = index.row() > 0 ? rows_[static_cast<std::size_t>(index.row() - 1)].type : 0;
            return radiobase::configurationEditable(r.type, previous) ? flags | Qt::ItemIsEditable : flags;
        }
        default:
            return flags;
    }
}

// Compares the working image with the panel image for the bytes behind one cell. Names live in a
// separate region of `kNameLength` characters per slot. Type, Configuration and Filter are one
// byte per slot in their own arrays. Serial, Output and ControllingInput sit in the slot record.
// Every other column is never marked.
bool HubraDeviceModel::changed(int slot, int column) const {
    const auto work = ws_.workImage.all();
    const auto read = ws_.panelImage.all();
    const auto index = static_cast<std::size_t>(slot);
    // True when any of `count` bytes from offset `at` differ between the two images.
    const auto differs = [&](std::size_t at, std::size_t count) {
        return !std::equal(work.begin() + static_cast<std::ptrdiff_t>(at),
                           work.begin() + static_cast<std::ptrdiff_t>(at + count),
                           read.begin() + static_cast<std::ptrdiff_t>(at));
    };
    switch (column) {
        case Name: {
            const auto names = radiobase::names(ws_);
            const auto asRead = radiobase::namesAsRead(ws_);
            // Slot 3's name starts at `3 * kNameLength` in both name copies.
            const auto at = static_cast<std::ptrdiff_t>(index * radiobase::kNameLength);
            return !std::equal(names.begin() + at, names.begin() + at + radiobase::kNameLength, asRead.begin() + at);
        }
        case Type:
            return differs(radiobase::kDeviceTypes + index, 1);
        case Serial:
            return differs(slotAt(slot), 3);
        case Configuration:
            return differs(radiobase::kConfigurations + index, 1);
        case Output:
            return differs(slotAt(slot) + 3, 1);
        case ControllingInput:
            return differs(slotAt(slot) + 4, 1);
        case Filter:
            return differs(radiobase::kFilters + index, 1);
        default:
            return false;
    }
}

// The Number column is shown even for unused slots, and every other column of an unused slot is
// blank.
QString HubraDeviceModel::text(int slot, int column) const {
    const SlotRow& r = rows_[static_cast<std::size_t>(slot)];
    if (column == Number)
        return QString::number(r.number);
    if (!r.inUse)
        return {};
    const uint8_t previous = slot > 0 ? rows_[static_cast<std::size_t>(slot - 1)].type : 0;
    switch (column) {
        case Name:
            return qs(r.name);
        case Type:
            return tr(r.typeName.c_str());
        case Serial:
            // Serial padded with zeros to seven decimal digits: 4521 is shown as "0004521".
            return QStringLiteral("%1").arg(r.serial, 7, 10, QLatin1Char('0'));
        case Configuration:
            return tr(radiobase::configurationText(r.type, previous, r.configuration).c_str());
        case Output:
            return QString::number(r.output);
        case ControllingInput:
            // Values above 24 are shown as a text instead of a number, and the edit role turns
            // them into "25".
            return r.controllingInput > 24 ? tr("Zawsze akt.") : QString::number(r.controllingInput);
        case Filter:
            return QString::number(r.filter);
        case Mode:
            return tr(r.mode.c_str());
        case Tamper:
            return tr(r.tamper.c_str());
        case Battery:
            return tr(r.battery.c_str());
        case Level:
            return tr(radiobase::levelText(r, link_.live().levels[static_cast<std::size_t>(slot)]).c_str());
        case Quality: {
            // The percentage needs the clock from `setNow`. It comes from the missed-answer count,
            // the polling period in seconds taken from the working image, the link test start and
            // the present day count. The presence text follows after a comma. If neither is known,
            // the cell is empty.
            const auto image = ws_.workImage.all();
            const std::optional<int> quality =
                now_ ? radiobase::linkQuality(r.missedAnswers,
                                              radiobase::pollingPeriodSeconds(image[radiobase::kPollingPeriod]),
                                              radiobase::linkTestStart(image), now_())
                     : std::nullopt;
            QString shown = quality ? QString::number(*quality) + QLatin1Char('%') : QString();
            if (!r.presence.empty())
                shown += (shown.isEmpty() ? QString() : QStringLiteral(", ")) + tr(r.presence.c_str());
            return shown;
        }
        case Counter:
            return QString::number(r.missedAnswers);
        default:
            return {};
    }
}

QVariant HubraDeviceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int slot = index.row();
    const int column = index.column();
    const SlotRow& r = rows_[static_cast<std::size_t>(slot)];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return text(slot, column);
        // The edit role gives the editor a form that `setData` can take back. For Configuration
        // that is the entry form from `configurationEntry`, not the display text. For a
        // controlling input above 24 it is "25", which `setData` accepts as at least 1.
        case Qt::EditRole: {
            const uint8_t previous = slot > 0 ? rows_[static_cast<std::size_t>(slot - 1)].type : 0;
            switch (column) {
                case Configuration:
                    return qs(radiobase::configurationEntry(r.type, previous, r.configuration));
                case ControllingInput:
                    return r.controllingInput > 24 ? QStringLiteral("25") : QString::number(r.controllingInput);
                default:
                    return text(slot, column);
            }
        }
        // Text columns are aligned left, and numeric and status columns are centred.
        case Qt::TextAlignmentRole:
            return column == Name || column == Type || column == Configuration || column == Quality
                       ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                       : QVariant(Qt::AlignCenter);
        // Tamper and Battery are coloured by their status bits. `changed` never marks those two
        // columns, so the pink change mark only shows on the editable and identifying columns.
        case Qt::BackgroundRole:
            if (!r.inUse)
                return {};
            if (column == Tamper)
                return conditionColour(r.status, status_bit::Tamper, status_bit::WasTamper);
            if (column == Battery)
                return conditionColour(r.status, status_bit::LowBattery, status_bit::WasLowBattery);
            if (changed(slot, column))
                return kChanged;
            return {};
        // Yellow text over the red and green condition backgrounds of an in-use slot.
        case Qt::ForegroundRole:
            if (r.inUse && (column == Tamper || column == Battery))
                return QColor(Qt::yellow);
            return {};
        // The value is -1 (a red bar) when the status has no communication or the level works out
        // to 0 percent. It is empty when no level has been heard, and the delegate then paints the
        // cell plainly.
        case kLevelRole: {
            if (!r.inUse || column != Level)
                return {};
            const auto level = link_.live().levels[static_cast<std::size_t>(slot)];
            if (r.status & status_bit::NoCommunication)
                return -1;
            if (!level)
                return {};
            const int percent = radiobase::levelPercent(*level);
            return percent == 0 ? -1 : percent;
        }
        default:
            return {};
    }
}

// Edits pass only in the edit role and through `flags`, so locked, unused or read-only cells are
// refused. Output must be 1 to 48, ControllingInput at least 1 and Filter 0 to 99. For example,
// "12" for Output is stored, while "60" returns false and writes nothing. Configuration parsing is
// left to `setSlotConfiguration`, whose result decides acceptance.
bool HubraDeviceModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int slot = index.row();
    const QString entry = value.toString().trimmed();
    bool accepted = true;
    switch (index.column()) {
        case Name:
            // The name is taken untrimmed and cut to 16 characters, the same limit as the editor.
            radiobase::setSlotName(ws_, slot, value.toString().left(16).toStdString());
            break;
        case Configuration:
            accepted = radiobase::setSlotConfiguration(ws_, slot, entry.toStdString());
            break;
        case Output: {
            // `toInt` clears `accepted` for text that is not a number, including an empty entry.
            const int n = entry.toInt(&accepted);
            accepted = accepted && n >= 1 && n <= 48;
            if (accepted)
                radiobase::setSlotOutput(ws_, slot, n);
            break;
        }
        case ControllingInput: {
            const int n = entry.toInt(&accepted);
            accepted = accepted && n >= 1;
            if (accepted)
                radiobase::setSlotControllingInput(ws_, slot, n);
            break;
        }
        case Filter: {
            const int n = entry.toInt(&accepted);
            accepted = accepted && n >= 0 && n <= 99;
            if (accepted)
                radiobase::setSlotFilter(ws_, slot, n);
            break;
        }
        default:
            return false;
    }
    if (!accepted)
        return false;
    // Rows are rebuilt from the workspace, and the whole row of the slot is reported so its change
    // marks repaint.
    rows_ = radiobase::deviceTable(ws_);
    emit dataChanged(this->index(slot, 0), this->index(slot, ColumnCount - 1));
    return true;
}

void HubraDeviceModel::reload() {
    // The rows stay the same 48: the selection and the current cell stay where they were.
    rows_ = radiobase::deviceTable(ws_);
    emit dataChanged(index(0, 0), index(radiobase::kSlotCount - 1, ColumnCount - 1));
}

// All rows are rebuilt, but only the columns from Mode onward are reported. The columns before
// Mode are not repainted by a poll.
void HubraDeviceModel::refreshLive() {
    rows_ = radiobase::deviceTable(ws_);
    emit dataChanged(index(0, Mode), index(radiobase::kSlotCount - 1, ColumnCount - 1));
}

// Uses the default editor and adds masks only when it is a `QLineEdit`. The name limit of 16
// matches `setData`. Configuration takes up to nine digits, spaces or hyphens. Every other column
// takes at most two digits, so the range checks in `setData` do the rest, for example 49 to 99 for
// Output.
QWidget* HubraDeviceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr)
        return editor;
    line->setObjectName(QStringLiteral("cellEditor"));
    switch (index.column()) {
        case HubraDeviceModel::Name:
            line->setMaxLength(16);
            break;
        case HubraDeviceModel::Configuration:
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 -]{0,9}")), line));
            break;
        default:
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), line));
            break;
    }
    return editor;
}

// The background is filled first in every cell. For cells without a level, the background is also
// passed to the style as the item brush.
void HubraDeviceDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.isValid())
        painter->fillRect(option.rect, background.value<QColor>());
    const QVariant level = index.data(HubraDeviceModel::kLevelRole);
    if (!level.isValid()) {
        QStyleOptionViewItem plain = option;
        if (background.isValid())
            plain.backgroundBrush = background.value<QColor>();
        QStyledItemDelegate::paint(painter, plain, index);
        return;
    }
    // The level: its text above a bar in the bottom five pixels of the cell.
    QStyleOptionViewItem above = option;
    // The text is drawn in the cell minus its bottom five pixels, and the bar takes those five
    // pixels, from bottom - 4 to bottom.
    above.rect.setBottom(option.rect.bottom() - 5);
    QStyledItemDelegate::paint(painter, above, index);
    const int percent = level.toInt();
    QRect bar = option.rect;
    bar.setTop(option.rect.bottom() - 4);
    // -1 fills the whole bar red and draws no grey track.
    if (percent < 0) {
        painter->fillRect(bar, Qt::red);
        return;
    }
    painter->fillRect(bar, Qt::gray);
    QRect filled = bar;
    // The width is proportional to the percentage: 40 percent of a 100-pixel bar fills 40 pixels,
    // in `levelColour(40)`.
    filled.setWidth(percent * bar.width() / 100);
    painter->fillRect(filled, levelColour(percent));
}

}  // namespace panlink
