/*
 * Shows byte memories as hex tables that can be edited. MemoryTableModel reads its memory through
 * callbacks that return a fresh span on every call, so it keeps no copy. The view only redraws for
 * outside changes when refresh() is called. An optional second span is compared byte by byte to
 * highlight differences. HexByteDelegate edits one byte cell and writes every keystroke through
 * setData, which redraws the whole row. TFormTbl binds the model to the work image and the panel
 * image, while KeypadMemoryTable shows one keypad memory, read only, picked by a tab bar.
 */
#include "editors/ui/memory_table_window.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QVBoxLayout>

#include "core/device_kind.h"
#include "editors/hex_codecs.h"
#include "editors/ui/bound_controls.h"

namespace panlink {

namespace {

// The device kind for which the name column is left blank.
constexpr int kGsmModuleKind = 244;

// Windows-1250 codes of the Polish letters, printed as themselves in the text column.
constexpr uint8_t kPolishLetters[] = {0xB9, 0xE6, 0xA5, 0xCA, 0xEA, 0xB3, 0xC6, 0x8C, 0xA3,
                                      0x9C, 0x8F, 0xAF, 0xF3, 0xD3, 0xF1, 0xD1, 0x9F, 0xBF};
// These are paired by index with kPolishLetters, so both arrays must keep the same length and
// order.
constexpr char16_t kPolishUnicode[] = {u'ą', u'ć', u'Ą', u'Ę', u'ę', u'ł', u'Ć', u'Ś', u'Ł',
                                       u'ś', u'Ź', u'Ż', u'ó', u'Ó', u'ń', u'Ń', u'ź', u'ż'};

// A byte cell is typed as two hex digits; any other key types a blank. Each keystroke is stored at once and
// redraws the row's text.
class HexByteDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The editor's text is limited to two characters and kept as typed hex. Each character is
    // uppercased and anything that is not a hex digit becomes a blank, so typing "g5" leaves " 5"
    // in the field, which stores 5 after trimming.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setMaxLength(2);
        // A persistent index stays valid across the row redraws that each store triggers.
        const QPersistentModelIndex at(index);
        connect(editor, &QLineEdit::textEdited, editor, [editor, at](const QString& typed) {
            QString hex;
            for (const QChar c : typed) {
                const QChar upper = c.toUpper();
                const bool digit = (upper >= QLatin1Char('0') && upper <= QLatin1Char('9')) ||
                                   (upper >= QLatin1Char('A') && upper <= QLatin1Char('F'));
                hex += digit ? upper : QLatin1Char(' ');
            }
            if (hex != typed) {
                // setText moves the cursor to the end, so its position is saved and restored to
                // keep typing in place.
                const int cursor = editor->cursorPosition();
                editor->setText(hex);
                editor->setCursorPosition(cursor);
            }
            // The const_cast is needed because the persistent index only hands out a const model.
            if (at.isValid())
                const_cast<QAbstractItemModel*>(at.model())->setData(at, hex, Qt::EditRole);
        });
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // The view hands each redraw of the row to the open editor as well; only the opening fills it, so the
        // stores of the keystrokes never replace what is being typed.
        auto* line = static_cast<QLineEdit*>(editor);
        if (line->property("panlinkFilled").toBool())
            return;
        line->setProperty("panlinkFilled", true);
        line->setText(index.data(Qt::EditRole).toString());
        line->selectAll();
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // Stores the final text when the view commits the edit.
        model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
    }
    bool eventFilter(QObject* object, QEvent* event) override {
        // The right arrow at the end of a byte moves on to the next byte.
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            auto* line = qobject_cast<QLineEdit*>(object);
            // A cursor at position 2 or later is past both hex digits. The byte is committed
            // before the editor closes, so moving to the next item never drops it.
            if (line != nullptr && key->key() == Qt::Key_Right && line->cursorPosition() >= 2) {
                emit commitData(line);
                emit closeEditor(line, QAbstractItemDelegate::EditNextItem);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

}  // namespace

MemoryTableModel::MemoryTableModel(Workspace& workspace, Layout layout, QObject* parent)
    : QAbstractTableModel(parent), ws_(workspace), layout_(layout) {}

void MemoryTableModel::setMemory(std::function<std::span<uint8_t>()> memory,
                                 std::function<std::span<const uint8_t>()> panel) {
    // The model is reset, not just marked as changed, because the row count depends on the size of
    // the new memory.
    beginResetModel();
    memory_ = std::move(memory);
    panel_ = std::move(panel);
    endResetModel();
}

void MemoryTableModel::refresh() {
    // With no rows, index(0, 0) would be invalid, so nothing is emitted.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int MemoryTableModel::byteColumn(int column) const {
    // With names and 8 bytes per row, columns 2 to 9 map to bytes 0 to 7, while column 1 and
    // column 10 give -1.
    const int byte = column - firstByteColumn();
    return byte >= 0 && byte < layout_.bytesPerRow ? byte : -1;
}

std::size_t MemoryTableModel::offsetOf(const QModelIndex& index) const {
    // Columns that are not bytes count as the row's first byte. With 8 bytes per row and names,
    // row 3 column 4 gives 3 * 8 + 2 = 26, and row 3 column 10 gives 24.
    return static_cast<std::size_t>(index.row() * layout_.bytesPerRow +
                                    std::max(byteColumn(index.column()), 0));
}

int MemoryTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !memory_)
        return 0;
    // Integer division drops a trailing partial row: 1027 bytes at 8 per row give 128 rows.
    return static_cast<int>(memory_().size()) / layout_.bytesPerRow;
}

int MemoryTableModel::columnCount(const QModelIndex& parent) const {
    // The columns are the offset, the optional name, the bytes and the text: with names and 8
    // bytes that is 2 + 8 + 1 = 11 columns.
    return parent.isValid() ? 0 : textColumn() + 1;
}

QString MemoryTableModel::rowText(std::span<const uint8_t> bytes) {
    QString text;
    for (uint8_t byte : bytes) {
        if (byte >= 32 && byte <= 127) {
            text += QChar(byte);
        } else if (byte == 0x0D) {
            text += QChar(0xA4);
        } else {
            const auto* letter = std::find(std::begin(kPolishLetters), std::end(kPolishLetters), byte);
            text += letter != std::end(kPolishLetters)
                        ? QChar(kPolishUnicode[letter - std::begin(kPolishLetters)])
                        : QChar(0xB7);
        }
    }
    return text;
}

QVariant MemoryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !memory_)
        return {};
    // The span is taken anew on each call, so the cell always reads the current memory.
    const auto memory = memory_();
    const std::size_t rowStart = static_cast<std::size_t>(index.row() * layout_.bytesPerRow);
    const int byte = byteColumn(index.column());
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (index.column() == 0)
            return QStringLiteral("%1").arg(rowStart, 4, 16, QLatin1Char('0')).toUpper();
        if (layout_.withNames && index.column() == 1) {
            if (ws_.deviceKind == kGsmModuleKind)
                return QString();
            // Only an entry that starts exactly at the row's first byte names the row. The first
            // such entry wins, and an entry at kAbsentOffset never matches.
            for (const Dl_Dt* entry : ws_.definitions.entries()) {
                if (entry->a == rowStart && entry->a != kAbsentOffset)
                    return QString::fromStdString(entry->name);
            }
            return QString();
        }
        if (byte >= 0)
            return QString::fromStdString(HexText(memory[rowStart + static_cast<std::size_t>(byte)]));
        if (index.column() == textColumn())
            return rowText(memory.subspan(rowStart, static_cast<std::size_t>(layout_.bytesPerRow)));
    }
    // A byte is highlighted only when a device copy is set, reaches that offset and holds a
    // different value.
    if (role == Qt::BackgroundRole && byte >= 0 && panel_) {
        const std::size_t at = rowStart + static_cast<std::size_t>(byte);
        const auto panel = panel_();
        if (at < panel.size() && panel[at] != memory[at])
            return changedColour();
    }
    if (role == Qt::TextAlignmentRole && byte >= 0)
        return Qt::AlignCenter;
    return {};
}

bool MemoryTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The store is refused for columns that are not bytes, a read-only layout, a model with no
    // memory, and offsets past the end.
    if (role != Qt::EditRole || byteColumn(index.column()) < 0 || !layout_.editable || !memory_)
        return false;
    auto memory = memory_();
    const std::size_t at = offsetOf(index);
    if (at >= memory.size())
        return false;
    // The text is trimmed first, so a byte typed as one digit and a blank, such as " 5", is parsed
    // from "5".
    memory[at] = static_cast<uint8_t>(HexValue(value.toString().trimmed().toStdString()));
    // Signals the whole row from the offset to the text column, so the text column shows the new
    // character at once.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), textColumn()));
    return true;
}

QVariant MemoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return QString();
    // The head of column 1 carries the selected byte's offset and stays blank while no byte is
    // selected.
    if (layout_.withNames && section == 1)
        return selectedOffset_ < 0
                   ? QString()
                   : QStringLiteral("%1").arg(selectedOffset_, 4, 16, QLatin1Char('0')).toUpper();
    const int byte = byteColumn(section);
    if (byte >= 0)
        return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    return QString();
}

Qt::ItemFlags MemoryTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only byte cells of an editable layout can be edited; the offset, name and text cells stay
    // read only.
    if (layout_.editable && byteColumn(index.column()) >= 0)
        result |= Qt::ItemIsEditable;
    return result;
}

void MemoryTableModel::setSelectedOffset(int offset) {
    selectedOffset_ = offset;
    // Only section 1 is redrawn, and headerData shows the offset there only when the layout has
    // names.
    emit headerDataChanged(Qt::Horizontal, 1, 1);
}

TFormTbl::TFormTbl(Workspace& workspace, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      ws_(workspace),
      model_(new MemoryTableModel(workspace, {}, this)),
      table_(new QTableView(this)) {
    setObjectName(QStringLiteral("TFormTbl"));
    setWindowTitle(QStringLiteral("Dane"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Uses the default layout of 8 bytes per row, with names, editable. Both callbacks read the
    // workspace again on each call, and the panel image is the copy each byte is compared with.
    model_->setMemory([this] { return ws_.workImage.span(0, kImageSize); },
                      [this] { return std::span<const uint8_t>(ws_.panelImage.span(0, kImageSize)); });
    table_->setModel(model_);
    table_->setItemDelegate(new HexByteDelegate(table_));
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
    // Any key press opens the byte editor, and because the editor starts with its text selected,
    // typing on a byte replaces it.
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                            QAbstractItemView::EditKeyPressed);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int column = model_->firstByteColumn(); column < model_->textColumn(); ++column)
        table_->setColumnWidth(column, 30);
    table_->setColumnWidth(0, 50);
    table_->setColumnWidth(1, 110);
    table_->setColumnWidth(model_->textColumn(), 90);
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // A column that is not a byte clears the head by passing -1.
                model_->setSelectedOffset(model_->byteColumn(current.column()) >= 0
                                              ? static_cast<int>(model_->offsetOf(current))
                                              : -1);
            });
    // A double-click redraws every cell from the current image.
    connect(table_, &QTableView::doubleClicked, model_, &MemoryTableModel::refresh);
    auto* end = new QAction(this);
    end->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));
    connect(end, &QAction::triggered, this, [this] {
        table_->setCurrentIndex(model_->index(model_->rowCount() - 1, model_->firstByteColumn()));
    });
    addAction(end);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
    resize(560, 600);
}

// The view number is ignored; every call redraws the whole table.
void TFormTbl::refreshView(int) {
    model_->refresh();
}

void TFormTbl::changeEvent(QEvent* event) {
    // The model learns of changes to the image only through refresh, so the table is redrawn
    // whenever the window becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        model_->refresh();
    QWidget::changeEvent(event);
}

void TFormTbl::resizeEvent(QResizeEvent* event) {
    model_->refresh();
    QWidget::resizeEvent(event);
}

KeypadMemoryTable::KeypadMemoryTable(Workspace& workspace, QWidget* parent)
    : QWidget(parent), ws_(workspace), model_(new MemoryTableModel(workspace, {16, false, false}, this)) {
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabBar(this);
    tabs->setObjectName(QStringLiteral("lcdTableTabs"));
    for (int k = 1; k <= 4; ++k)
        tabs->addTab(QStringLiteral(" LCD %1 ").arg(k));
    layout->addWidget(tabs, 0, Qt::AlignLeft);
    auto* table = new QTableView(this);
    table->setObjectName(QStringLiteral("lcdTable"));
    table->setModel(model_);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    // keypad_ is read on every call, so changing the tab and refreshing is enough to show another
    // keypad.
    model_->setMemory([this] { return ws_.keypadMemories.keypad(static_cast<std::size_t>(keypad_)); });
    table->setColumnWidth(0, 50);
    for (int column = model_->firstByteColumn(); column < model_->textColumn(); ++column)
        table->setColumnWidth(column, 28);
    table->setColumnWidth(model_->textColumn(), 170);
    layout->addWidget(table);
    connect(tabs, &QTabBar::currentChanged, this, [this](int index) {
        // The tab index, 0 to 3, is used directly as the keypad index.
        keypad_ = index;
        model_->refresh();
    });
}

}  // namespace panlink
