// The pages of the Gatra window: "Gatra", "Powiadamianie" and "Sterowanie/Wejścia/Wyjścia" of a Gatra, the
// one page of a Gatra S1, and "Gatra S2" with "Wejścia/Wyjścia/Powiadamianie" of a Gatra S2.

#include "modules/gsm/ui/gatra_pages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "editors/ui/edit_masks.h"
#include "modules/gsm/gatra_codecs.h"
#include "modules/gsm/gatra_version.h"
#include "modules/gsm/ui/gatra_window.h"
#include "users/user_table.h"

namespace panlink {

namespace {

using gsm::GatraEncoding;

// Builds the QString from the view's own length, so the view needs no terminating zero.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Example: ("nr_tel", 3) gives "nr_tel3".
std::string numbered(std::string_view base, int n) {
    return std::string(base) + std::to_string(n);
}

// The codes of a notification cell, in the order the space key steps through them, and the keys that
// choose them: empty, "v", "s", "c" (no "c" before Gatra 4.02; no "v" on a Gatra S2).
GatraGrid::Cycle notificationCycle(const std::string& version) {
    // The S2 test must come first, because "2.10" sorts below "4.02" and would otherwise get the
    // cycle with "v". Value 3 is the empty entry, so space from empty goes to "v" (0) on a Gatra
    // and to "s" (2) on an S2.
    if (gsm::variantOf(version) == gsm::GatraVariant::S2)
        return {{3, 2, 1}, {{QLatin1Char('s'), 2}, {QLatin1Char('c'), 1}}, {}, {}};
    if (version < "4.02")
        return {{3, 0, 2}, {{QLatin1Char('v'), 0}, {QLatin1Char('s'), 2}}, {}, {}};
    return {{3, 0, 2, 1}, {{QLatin1Char('v'), 0}, {QLatin1Char('s'), 2}, {QLatin1Char('c'), 1}}, {}, {}};
}

// An output's control by an input or a CLIP: empty, "b", "m", "bm" ("0" and "1" from 4.09); B or 0 and M
// or 1 toggle their letter.
GatraGrid::Cycle outputCycle(const std::string& version) {
    // "0" and "1" flip the same bits as "b" and "m", so either key works in every version.
    const std::vector<std::pair<QChar, int>> toggles = {
        {QLatin1Char('b'), 1}, {QLatin1Char('0'), 1}, {QLatin1Char('m'), 2}, {QLatin1Char('1'), 2}};
    // From 4.09 only values 0, 1 and 2 exist, each carrying its own bits. No value carries both
    // bits, so a toggle that would set the second bit finds no match and leaves the value alone.
    if (version >= "4.09")
        return {{0, 1, 2}, {}, toggles, {{0, 0}, {1, 1}, {2, 2}}};
    // Before 4.09 the empty entry is value 3 and "bm" is value 0. Example: from 3, "b" wants bits
    // 1 and stores 1; then "m" wants bits 3 and stores 0; then "b" again wants bits 2 and stores
    // 2.
    return {{3, 1, 2, 0}, {}, toggles, {{3, 0}, {1, 1}, {2, 2}, {0, 3}}};
}

// The modem formats the module's GSM engine offers; the byte holds the index into the list shown. Like
// every list of the window it stores the entry that becomes current, however it became current.
class ModemFormatBox : public QComboBox, public BoundControl {
public:
    ModemFormatBox(FieldBinding& binding, std::string field, std::function<int()> engine, QWidget* parent)
        : QComboBox(parent), binding_(binding), field_(std::move(field)), engine_(std::move(engine)) {
        // filling_ blocks the signal that refill itself causes. Only a real entry (index 0 or
        // above) is stored, as its index written in decimal.
        connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (!filling_ && index >= 0)
                binding_.store(field_, QString::number(index));
        });
    }
    void refill() override {
        filling_ = true;
        QStringList items;
        // The list offered depends on the engine named by the identity, so it is asked for again
        // on every refill.
        for (const std::string_view format : gsm::modemFormats(engine_()))
            items << qs(format);
        QStringList present;
        for (int i = 0; i < count(); ++i)
            present << itemText(i);
        // Items are replaced only when their texts differ, so a refill with the same engine leaves
        // the list as it is.
        if (present != items) {
            clear();
            addItems(items);
        }
        // The field's text names the entry of the full list; its place there is the stored index (a value
        // above the list shows as its first entry).
        const auto& full = gsm::modemFormats(gsm::kNoIdentity);
        const std::string shown = binding_.text(field_).toStdString();
        const auto at = std::find(full.begin(), full.end(), shown);
        const int index = at == full.end() ? 0 : static_cast<int>(at - full.begin());
        // An index past the engine's shorter list selects no entry rather than a wrong one. For
        // example, a stored entry at place 4 with three formats offered clears the selection.
        setCurrentIndex(index < count() ? index : -1);
        setEnabled(binding_.exists(field_));
        filling_ = false;
        // Painting comes after filling_ drops and marks the box by the binding's changed state for
        // the field.
        paintChanged(this, binding_.changed(field_));
    }
    void refillRange(ImageRange changed) override {
        // Refills only when the changed image range touches this field, so writes elsewhere leave
        // the box alone.
        if (binding_.touches(field_, changed))
            refill();
    }

private:
    FieldBinding& binding_;
    std::string field_;
    std::function<int()> engine_;
    bool filling_ = false;
};

// Radio buttons for a field's values. A value is stored when its button becomes checked, however that
// happens (a click, the arrow keys, an assistive technology's toggle), never from a click signal alone.
class ChoiceButtons : public QGroupBox, public BoundControl {
public:
    ChoiceButtons(FieldBinding& binding, std::string field, const QString& title, QStringList captions,
                  std::function<int()> current, std::function<void(int)> store, QWidget* parent)
        : QGroupBox(title, parent),
          binding_(binding),
          field_(std::move(field)),
          current_(std::move(current)),
          store_(std::move(store)) {
        // One radio button per caption, laid out in a row and ending with a stretch so the buttons
        // keep to the left.
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(6, 4, 6, 4);
        for (int i = 0; i < captions.size(); ++i) {
            auto* button = new QRadioButton(captions[i], this);
            // Object names take the form "field_index", for example "predkosc_rs232_1".
            button->setObjectName(QString::fromStdString(field_) + QLatin1Char('_') + QString::number(i));
            connect(button, &QRadioButton::toggled, this, [this, i](bool on) {
                // Only a button turning on stores. The button turning off in the same switch sends
                // false and is ignored.
                if (on && !filling_)
                    store_(i);
            });
            buttons_.push_back(button);
            row->addWidget(button);
        }
        row->addStretch();
    }
    void refill() override {
        filling_ = true;
        const bool exists = binding_.exists(field_);
        setEnabled(exists);
        // A missing field checks no button and disables the group. current_ also returns -1 for a
        // value outside the list.
        const int selected = exists ? current_() : -1;
        const bool changed = binding_.changed(field_);
        for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
            QRadioButton* button = buttons_[static_cast<std::size_t>(i)];
            // Exclusive buttons cannot all be cleared; a value outside the list checks none.
            button->setAutoExclusive(false);
            button->setChecked(i == selected);
            button->setAutoExclusive(true);
            paintChanged(button, changed);
        }
        filling_ = false;
    }
    void refillRange(ImageRange changed) override {
        if (binding_.touches(field_, changed))
            refill();
    }

private:
    FieldBinding& binding_;
    std::string field_;
    std::function<int()> current_;
    std::function<void(int)> store_;
    std::vector<QRadioButton*> buttons_;
    bool filling_ = false;
};

// The test transmission period of the "NO" edition: a fixed list of timer periods instead of free days,
// hours and minutes. A stored period that is not one of them shows as an eighth entry of its own.
class PeriodList : public QComboBox, public BoundControl {
public:
    PeriodList(FieldBinding& binding, std::string field, QWidget* parent)
        : QComboBox(parent), binding_(binding), field_(std::move(field)) {
        connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
            // Only the seven fixed entries store. Choosing the extra entry added by refill stores
            // nothing, so the period already held stays as it is.
            if (!filling_ && index >= 0 && index < static_cast<int>(std::size(kStored)))
                binding_.store(field_, QString::fromLatin1(kStored[index]));
        });
    }
    void refill() override {
        filling_ = true;
        QString digits;
        // Only the digits take part in the comparison, so separators in the field's text do not
        // prevent a match.
        for (const QChar c : binding_.text(field_)) {
            if (c.isDigit())
                digits += c;
        }
        QStringList items;
        for (const char* item : kShown)
            items << QString::fromUtf8(item);
        int current = -1;
        for (int i = 0; i < static_cast<int>(std::size(kStored)); ++i) {
            if (digits == QLatin1String(kStored[i]))
                current = i;
        }
        // Example: digits "010203" match no fixed entry, so "01 dni 02 godz. 03 min." is added as
        // the eighth entry and made current. Digits of any other length match nothing, and no
        // entry is shown.
        if (current < 0 && digits.size() == 6) {
            items << QStringLiteral("%1 dni %2 godz. %3 min.")
                         .arg(digits.mid(0, 2), digits.mid(2, 2), digits.mid(4, 2));
            current = static_cast<int>(items.size()) - 1;
        }
        QStringList present;
        for (int i = 0; i < count(); ++i)
            present << itemText(i);
        if (present != items) {
            clear();
            addItems(items);
        }
        setCurrentIndex(current);
        setEnabled(binding_.exists(field_));
        filling_ = false;
        paintChanged(this, binding_.changed(field_));
    }
    void refillRange(ImageRange changed) override {
        if (binding_.touches(field_, changed))
            refill();
    }

private:
    // kShown and kStored pair up by index and must keep the same seven entries in the same order.
    static constexpr const char* kShown[] = {"0: -",         "1: 3  timer",  "2: 6  timer",  "3: 12  timer",
                                             "4: 24  timer", "5: 72  timer", "6: 168  timer"};
    static constexpr const char* kStored[] = {"000000", "000259", "000557", "001156",
                                              "002355", "022353", "062330"};
    FieldBinding& binding_;
    std::string field_;
    bool filling_ = false;
};

QString periodMask(GatraEncoding encoding) {
    // Masks exist only for the three time encodings. Every other encoding gets an empty mask,
    // which callers take to mean a free text field.
    switch (encoding) {
        case GatraEncoding::Period:
            return QStringLiteral("99 dni 99 godz. 99 min.;1;_");
        case GatraEncoding::HoursMinutes:
            return QStringLiteral("99 godz. 99 min.;1;_");
        case GatraEncoding::ClockTime:
            return QStringLiteral("99:99;1;_");
        default:
            return {};
    }
}

// A time typed through a mask is stored as its digits; a time with no digit at all is cleared.
QString storedTime(const QString& typed) {
    // Example: "01 dni __ godz. __ min." is stored as typed, while a mask left wholly blank is
    // stored empty.
    for (const QChar c : typed) {
        if (c.isDigit())
            return typed;
    }
    return {};
}

}  // namespace

QString GatraPageBuilder::tr(std::string_view text) const {
    // Translates through the workspace's dictionary and converts the result from UTF-8.
    return qs(ws.tr(std::string(text)));
}

bool GatraPageBuilder::hasAny(std::initializer_list<std::string_view> names) const {
    return std::any_of(names.begin(), names.end(), [this](std::string_view name) { return has(name); });
}

QString GatraPageBuilder::label(std::string_view name) const {
    // A field absent from this version's binding yields an empty label.
    const ResolvedField* field = binding.find(name);
    if (field == nullptr)
        return {};
    QString text = qs(ws.tr(field->label)).trimmed();
    // The trailing colon is dropped because callers add their own, as in group() and the
    // blocking-input rows.
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

BoundPage* GatraPageBuilder::page(const char* objectName) {
    // The page is also recorded in the form's list of bound pages.
    auto* result = new BoundPage(binding);
    result->setObjectName(QString::fromLatin1(objectName));
    form.boundPages_.push_back(result);
    return result;
}

QWidget* GatraPageBuilder::control(BoundPage* page, std::string_view name, QWidget* parent) {
    // Returns nullptr when the field is absent, or when neither its codec nor its Gatra encoding
    // is handled below; every caller skips a null.
    const ResolvedField* field = binding.find(name);
    if (field == nullptr)
        return nullptr;
    const FieldDescriptor& d = *field->descriptor;
    const std::string n(name);
    QWidget* made = nullptr;
    switch (d.codec) {
        case Codec::Flag:
            made = page->bind(new BoundCheckBox(binding, n, label(name), parent));
            break;
        case Codec::Choice:
            // These three pick fields are shown as radio buttons. The two lambdas map between a
            // button's place and the choice value. Example with values {0, 2}: stored 2 checks the
            // second button, and checking the first stores 0.
            if (name == "predkosc_rs232" || name == "podswietlenie_lcd" || name == "typ_clip") {
                QStringList captions;
                std::vector<int> values;
                for (const ChoiceOption& option : binding.choices(name)) {
                    captions << qs(option.text);
                    values.push_back(option.value);
                }
                made = page->bind(new ChoiceButtons(
                    binding, n, label(name), captions,
                    [this, n, values] {
                        const auto at = std::find(values.begin(), values.end(), binding.value(n));
                        return at == values.end() ? -1 : static_cast<int>(at - values.begin());
                    },
                    [this, n, values](int index) {
                        binding.storeChoice(n, values[static_cast<std::size_t>(index)]);
                    },
                    parent));
            } else {
                // Every other pick field becomes a bound combo box.
                made = page->bind(new BoundComboBox(binding, n, parent));
            }
            break;
        case Codec::Number:
            // The spin box takes its range from the field descriptor.
            made = page->bind(new BoundSpinBox(binding, n, d.min, d.max, parent));
            break;
        case Codec::Custom: {
            const auto encoding = gsm::gatraEncodingOf(d);
            if (!encoding)
                break;
            if (*encoding == GatraEncoding::LineSpeed) {
                QStringList speeds{QStringLiteral("4800"), QStringLiteral("9600")};
                // 19200 is offered from 4.04 on. The speed is stored as its text, and a stored
                // text not in the list checks no button.
                if (version >= "4.04")
                    speeds << QStringLiteral("19200");
                made = page->bind(new ChoiceButtons(
                    binding, n, label(name), speeds,
                    [this, n, speeds] { return static_cast<int>(speeds.indexOf(binding.text(n))); },
                    [this, n, speeds](int index) { binding.store(n, speeds.value(index)); }, parent));
            } else if (*encoding == GatraEncoding::ModemFormat) {
                made = page->bind(new ModemFormatBox(
                    binding, n,
                    [this] {
                        // Only a 49-byte identity names the engine, by its last byte. Without it
                        // the engine code is kNoIdentity, which gives the full list of formats.
                        const std::string& identity = form.link().state().identity;
                        return identity.size() == 49 ? static_cast<int>(static_cast<uint8_t>(identity[48]))
                                                     : gsm::kNoIdentity;
                    },
                    parent));
            } else if (*encoding == GatraEncoding::Period && ws.edition.code == "NO") {
                // The "NO" edition picks the test period from a fixed list instead of typing it.
                made = page->bind(new PeriodList(binding, n, parent));
            } else {
                auto* edit = page->bind(new BoundLineEdit(binding, n, parent));
                const QString mask = periodMask(*encoding);
                if (!mask.isEmpty()) {
                    // Time fields are typed through a mask, and the storedTime function converts
                    // the typed text for storage. Other fields accept only the characters the
                    // module takes, up to the field's typed length.
                    edit->setInputMask(qtInputMask(mask));
                    edit->toStored = storedTime;
                    edit->setMinimumWidth(
                        edit->fontMetrics().horizontalAdvance(QStringLiteral("00 dni 00 godz. 00 min.")) +
                        16);
                } else {
                    edit->acceptOnly(qs(gsm::gatraTypedCharacters(*encoding, version)),
                                     static_cast<int>(gsm::gatraTypedLength(*encoding, d)));
                    // Wide enough to show a whole SMS text.
                    const int length = static_cast<int>(gsm::gatraTypedLength(*encoding, d));
                    // The width follows the text length but stops at 32 characters, plus a
                    // 12-pixel margin.
                    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * std::min(length, 32) + 12);
                    // A text shown padded with blanks to its width could not be typed into; the blanks the
                    // module keeps are added again when the text is stored.
                    edit->fromStored = [](const QString& stored) {
                        // Only trailing blanks are removed; leading and inner blanks stay as
                        // stored.
                        QString shown = stored;
                        while (shown.endsWith(QLatin1Char(' ')))
                            shown.chop(1);
                        return shown;
                    };
                }
                if (d.access == Access::Secret) {
                    edit->setSecret(true);
                    // The service password can be revealed only by user 1. Any other secret field
                    // needs the communication-passwords right.
                    const bool service = name == "haslo_serwisowe";
                    edit->mayReveal = [this, service] {
                        return service ? ws.currentUser == 1
                                       : (ws.userRights & users::right::kCommunicationPasswords) != 0;
                    };
                }
                made = edit;
            }
            break;
        }
        default:
            break;
    }
    if (made != nullptr) {
        // Each control is named after its field, which lets the notification page find its check
        // boxes by field name.
        made->setObjectName(QString::fromStdString(n));
        made->setAccessibleName(label(name));
    }
    return made;
}

QGroupBox* GatraPageBuilder::group(BoundPage* page, const QString& title,
                                   const std::vector<std::string>& names, QWidget* parent, int columns) {
    std::vector<std::string> present;
    // Only fields that exist count. A group with no existing field is not built, and add() skips
    // the null.
    for (const std::string& name : names) {
        if (has(name))
            present.push_back(name);
    }
    if (present.empty())
        return nullptr;
    auto* box = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    // Rounded up: five fields in two columns give three per column, so places 0 to 2 fill the
    // first column and places 3 and 4 the second. Each column takes two grid columns, one for the
    // caption and one for the control, so the second column starts at grid column 2.
    const int perColumn = (static_cast<int>(present.size()) + columns - 1) / columns;
    for (int i = 0; i < static_cast<int>(present.size()); ++i) {
        const std::string& name = present[static_cast<std::size_t>(i)];
        const int row = i % perColumn;
        const int column = 2 * (i / perColumn);
        QWidget* made = control(page, name, box);
        if (made == nullptr)
            continue;
        // Check boxes and radio groups carry their own caption and span both grid columns.
        const bool ownCaption =
            qobject_cast<QCheckBox*>(made) != nullptr || qobject_cast<QGroupBox*>(made) != nullptr;
        if (ownCaption) {
            grid->addWidget(made, row, column, 1, 2);
            continue;
        }
        // "Numery wyjściowe 1" in the group "Numery wyjściowe" is "1".
        QString text = label(name);
        if (!title.isEmpty() && text.startsWith(title + QLatin1Char(' ')))
            text = text.mid(title.size() + 1);
        // The caption is the label's buddy, so its shortcut moves focus to the control.
        auto* caption = new QLabel(text + QLatin1Char(':'), box);
        caption->setBuddy(made);
        grid->addWidget(caption, row, column);
        grid->addWidget(made, row, column + 1);
    }
    return box;
}

GatraGrid* GatraPageBuilder::table(BoundPage* page, const QString& objectName, const QStringList& rowHeads,
                                   std::vector<Column> columns, QWidget* parent) {
    const int rows = static_cast<int>(rowHeads.size());
    std::vector<Column> shown;
    // A column is kept only if at least one row's field exists, so a version lacking a whole
    // column loses it from the table.
    for (Column& column : columns) {
        bool any = false;
        for (int row = 0; row < rows && !any; ++row)
            any = has(column.field(row));
        if (any)
            shown.push_back(std::move(column));
    }
    auto* grid = new GatraGrid(binding, rows, static_cast<int>(shown.size()), parent);
    grid->setObjectName(objectName);
    // The cast selects the bind overload meant for grids.
    page->bind(static_cast<BoundGrid*>(grid));
    QStringList heads;
    for (const Column& column : shown)
        heads << column.head;
    grid->setHeads(rowHeads, heads);
    const QFontMetrics metrics = grid->fontMetrics();
    for (int c = 0; c < static_cast<int>(shown.size()); ++c) {
        // The starting width fits the column head plus a 14-pixel margin. Each cell below may
        // widen it.
        int width = metrics.horizontalAdvance(shown[static_cast<std::size_t>(c)].head) + 14;
        for (int row = 0; row < rows; ++row) {
            const std::string name = shown[static_cast<std::size_t>(c)].field(row);
            const ResolvedField* field = binding.find(name);
            if (field == nullptr)
                continue;
            const FieldDescriptor& d = *field->descriptor;
            GridCell cell;
            switch (d.codec) {
                case Codec::Flag:
                    // The plus mark of a telephone number shows as the plus it adds.
                    cell = GridCell::toggled(
                        name, 0,
                        name.rfind("plus_tel", 0) == 0 ? QStringLiteral(" +") : QStringLiteral(" X"));
                    // A toggled cell is at least 36 pixels wide.
                    width = std::max(width, 36);
                    break;
                case Codec::Choice: {
                    cell = GridCell::picked(name);
                    // Cells whose field starts with "pow_" cycle as notification codes. Cells
                    // starting with "ster_", both ster_wyj and ster_clip_wyj, cycle as output
                    // control.
                    if (name.rfind("pow_", 0) == 0)
                        grid->setCycle(row, c, notificationCycle(version));
                    else if (name.rfind("ster_", 0) == 0)
                        grid->setCycle(row, c, outputCycle(version));
                    int widest = 0;
                    for (const ChoiceOption& option : binding.choices(name))
                        widest = std::max(widest, metrics.horizontalAdvance(qs(option.text)));
                    width = std::max(width, widest + 14);
                    break;
                }
                case Codec::Number:
                    // Numbers whose maximum is above 99 get a three-digit mask; the others get two
                    // digits.
                    cell = GridCell::typed(name, d.max > 99 ? QStringLiteral("990") : QStringLiteral("90"));
                    width = std::max(width, metrics.horizontalAdvance(QStringLiteral("0000")) + 14);
                    break;
                case Codec::Custom: {
                    const auto encoding = gsm::gatraEncodingOf(d);
                    // A custom field with no Gatra encoding leaves its cell unset, because
                    // continue skips setCell.
                    if (!encoding)
                        continue;
                    const QString mask = periodMask(*encoding);
                    cell = GridCell::typed(name, mask);
                    if (mask.isEmpty()) {
                        const int length = static_cast<int>(gsm::gatraTypedLength(*encoding, d));
                        cell.maxLength = [length] { return length; };
                        // A text cell's length goes on the cell, and its characters and length
                        // also go into the grid's typed map. The grid uses that map to filter keys
                        // before an editor opens and to set up the editor's validator.
                        grid->setTyped(row, c, qs(gsm::gatraTypedCharacters(*encoding, version)), length);
                        width = std::max(
                            width, std::min(metrics.horizontalAdvance(QLatin1Char('0')) * length + 16, 270));
                    } else {
                        cell.toStored = storedTime;
                        width = std::max(
                            width, metrics.horizontalAdvance(QStringLiteral("00 dni 00 godz. 00 min.")) + 14);
                    }
                    break;
                }
                default:
                    continue;
            }
            grid->setCell(row, c, std::move(cell));
        }
        const int fixed = shown[static_cast<std::size_t>(c)].width;
        // A positive width fixed by the column overrides the measured one.
        grid->setColumnWidth(c, fixed > 0 ? fixed : width);
    }
    grid->fitToContents();
    return grid;
}

namespace {

QWidget* scrolled(QWidget* content) {
    auto* area = new QScrollArea;
    // Example: content named "pageGatra" gives an area named "pageGatraArea".
    area->setObjectName(content->objectName() + QStringLiteral("Area"));
    area->setFrameShape(QFrame::NoFrame);
    // Makes the page follow the area's size, so its stretches take up spare room.
    area->setWidgetResizable(true);
    area->setWidget(content);
    return area;
}

QGroupBox* boxAround(const QString& title, QWidget* inner, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(inner);
    return box;
}

// Groups keep their own height, at the top of their row or column.
void add(QBoxLayout* layout, QWidget* widget) {
    // Null widgets, meaning groups or controls whose fields are absent, are skipped, so pages
    // tolerate a version lacking them.
    if (widget != nullptr)
        layout->addWidget(widget, 0, Qt::AlignTop);
}

}  // namespace

std::vector<GatraPageBuilder::NotifiedEvent> GatraPageBuilder::inputEvents() const {
    std::vector<NotifiedEvent> events;
    // Eight events in order: inputs 1 to 4 violated, then inputs 1 to 4 restored. For example,
    // codes "pow_nar_we1" pair with text "sms_we_nar1", and the row is headed by that text field's
    // label.
    for (const auto& [codes, text] :
         {std::pair{"pow_nar_we", "sms_we_nar"}, std::pair{"pow_kon_we", "sms_we_kon"}}) {
        for (int n = 1; n <= 4; ++n)
            events.push_back({numbered(codes, n), numbered(text, n), label(numbered(text, n))});
    }
    return events;
}

GatraGrid* GatraPageBuilder::eventTable(BoundPage* page, const std::vector<NotifiedEvent>& events,
                                        QWidget* parent) {
    QStringList rows;
    for (const NotifiedEvent& event : events)
        rows << event.row;
    std::vector<Column> columns;
    for (int k = 1; k <= 4; ++k) {
        // Column k holds the field named by the codes plus "_tel" plus k, for example
        // "pow_nar_we1_tel2". The events are captured by value because the lambdas are kept beyond
        // this call.
        columns.push_back({QStringLiteral("Tel.%1").arg(k), [events, k](int row) {
                               return events[static_cast<std::size_t>(row)].codes + "_tel" +
                                      std::to_string(k);
                           }});
    }
    // The last column is each event's SMS text field.
    columns.push_back(
        {tr("Komunikat SMS"), [events](int row) { return events[static_cast<std::size_t>(row)].text; }});
    return table(page, QStringLiteral("zdarzenia"), rows, std::move(columns), parent);
}

QWidget* GatraPageBuilder::gatraMainPage() {
    BoundPage* result = page("pageGatra");
    // The page is laid out in three columns: settings groups on the left, options and numbers in
    // the middle, and allowed numbers on the right.
    auto* columns = new QHBoxLayout(result);
    auto* left = new QVBoxLayout;
    auto* middle = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    for (auto* column : {left, middle, right})
        columns->addLayout(column);

    add(left, group(result, tr("Hasła"), {"haslo_dwnl", "haslo_serwisowe"}, result));
    // A field without its own group still gets its own control here, and it is dropped when
    // absent.
    add(left, control(result, "predkosc_rs232", result));
    add(left, group(result, QStringLiteral("GSM"),
                    {"kod_pin", "sim_wymaga_pin", "centrum_sms", "format_modemu"}, result));
    add(left, group(result, tr("Czasy"), {"czas_braku_tel", "czas_braku_gsm", "czas_dzwonienia"}, result));
    add(left, group(result, tr("Współpraca z Mira/Tarn/Orin"),
                    {"nr_stacji_pager", "nr_stacji_orin", "prefiks_sms"}, result));
    left->addStretch();

    add(middle, group(result, tr("Opcje"),
                      {"priorytet_powiadamiania", "dzwieki_powiadamiania", "flash_gsm_linia",
                       "dowolne_numery_gsm", "wyj_ot4_awaria_gsm", "gatra_przy_centra",
                       "sygnal_marszrutowania", "kontrola_linii", "odbieraj_z_gsm", "sms_bez_spacji",
                       "wyl_nap_linii", "pokazuj_numery", "pelny_numer", "gsm_podstawowa", "fax_modem"},
                      result));
    add(middle, control(result, "podswietlenie_lcd", result));
    std::vector<std::string> outputs;
    std::vector<std::string> prefixes;
    for (int n = 1; n <= 4; ++n) {
        outputs.push_back(numbered("nr_wyj", n));
        prefixes.push_back(numbered("prefiks_staly", n));
    }
    // Numbered fields fill two columns of two, through group()'s rounded-up split.
    add(middle, group(result, tr("Numery wyjściowe"), outputs, result, 2));
    prefixes.push_back("prefiks_usuwany");
    prefixes.push_back("prefiks_dodawany");
    add(middle, group(result, tr("Prefiksy"), prefixes, result, 2));
    middle->addStretch();

    std::vector<std::string> allowed;
    for (int n = 1; n <= 32; ++n)
        allowed.push_back(numbered("nr_dozwolony", n));
    QStringList rows;
    // Row n holds numbers n and n+16, so 16 rows cover all 32.
    for (int n = 1; n <= 16; ++n)
        rows << QStringLiteral("%1 / %2").arg(n).arg(n + 16);
    auto* numbers = table(result, QStringLiteral("dozwoloneNumery"), rows,
                          {{QString(), [](int row) { return numbered("nr_dozwolony", row + 1); }},
                           {QString(), [](int row) { return numbered("nr_dozwolony", row + 17); }}},
                          result);
    // With the head hidden, the row labels are set again and the grid is refitted to its new size.
    numbers->horizontalHeader()->hide();
    numbers->setVerticalHeaderLabels(rows);
    numbers->fitToContents();
    auto* allowedBox = boxAround(tr("Dozwolone numery telefonów:"), numbers, result);
    add(right, allowedBox);
    right->addStretch();
    columns->addStretch();
    return scrolled(result);
}

QWidget* GatraPageBuilder::gatraNotificationPage() {
    BoundPage* result = page("pagePowiadamianie");
    auto* layout = new QVBoxLayout(result);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    add(top, group(result, tr("Opcje powiadamiania"),
                   {"pokaz_awarie_linii", "tr_test_ze_statusem", "przelacz_linie", "wyj_ot3_awaria_linii"},
                   result));
    // The test period field goes through control(), so it becomes a PeriodList in the "NO" edition
    // and a masked line edit elsewhere.
    add(top, group(result, tr("Transmisja testowa"), {"okres_tr_test"}, result));

    QStringList phoneRows;
    for (int n = 1; n <= 4; ++n)
        phoneRows << QStringLiteral("Tel.%1").arg(n);
    // The phone table's first column shows the plus flag as " +", because its field names start
    // with "plus_tel".
    auto* phones = table(result, QStringLiteral("numeryTelefonow"), phoneRows,
                         {{QStringLiteral("+"), [](int row) { return numbered("plus_tel", row + 1); }},
                          {tr("Numer telefonu"), [](int row) { return numbered("nr_tel", row + 1); }},
                          {tr("Kom.x2"), [](int row) { return numbered("kom_x2_tel", row + 1); }},
                          {tr("Il.pow"), [](int row) { return numbered("ilosc_pow_tel", row + 1); }},
                          {tr("Potw."), [](int row) { return numbered("potw_tel", row + 1); }},
                          {tr("SMS"), [](int row) { return numbered("sms_niepotw_tel", row + 1); }}},
                         result);
    add(top, boxAround(tr("Numery telefonów"), phones, result));
    top->addStretch();

    // The events: inputs violated and restored, the telephone line's trouble and its end, the test.
    std::vector<NotifiedEvent> events = inputEvents();
    // The line trouble events are always added. The test event is added only when its SMS field
    // exists.
    events.push_back({"pow_awaria_linii", "sms_awaria_linii", label("sms_awaria_linii")});
    events.push_back({"pow_koniec_awarii", "sms_koniec_awarii", label("sms_koniec_awarii")});
    if (has("sms_tr_testowa"))
        events.push_back({"pow_tr_test", "sms_tr_testowa", tr("Transmisja testowa")});
    auto* eventTable = this->eventTable(result, events, result);
    eventTable->verticalHeader()->setToolTip(tr("ZDARZENIE"));
    auto* middle = new QHBoxLayout;
    layout->addLayout(middle);
    add(middle, boxAround(tr("ZDARZENIE"), eventTable, result));

    auto* side = new QVBoxLayout;
    middle->addLayout(side);
    std::vector<std::string> lineInputs;
    for (int n = 1; n <= 4; ++n)
        lineInputs.push_back(numbered("pow_sprawna_linia_we", n));
    if (auto* box = group(result, tr("Powiadamiaj przy sprawnej linii tel."), lineInputs, result, 2)) {
        // The map names each as "...: z wejścia n"; the group says the first part already.
        for (int n = 1; n <= 4; ++n) {
            // The check boxes are found by the object names control() gave them.
            if (auto* check =
                    box->findChild<QCheckBox*>(QString::fromStdString(numbered("pow_sprawna_linia_we", n))))
                check->setText(tr("z wejścia") + QStringLiteral(" %1").arg(n));
        }
        add(side, box);
    }
    std::vector<std::string> commands{"sms_zmien_okres"};
    for (int n = 1; n <= 4; ++n)
        commands.push_back(numbered("sms_zmien_nr", n));
    add(side, group(result, tr("Polecenia SMS"), commands, result));
    side->addStretch();
    middle->addStretch();
    layout->addStretch();
    return scrolled(result);
}

QWidget* GatraPageBuilder::gatraControlPage() {
    BoundPage* result = page("pageSterowanie");
    auto* columns = new QHBoxLayout(result);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    QStringList commandRows;
    for (int k = 1; k <= 24; ++k) {
        // The row caption comes from the SMS command's label, or from the DTMF command's label
        // when the SMS one is empty, cut at the first colon.
        QString caption = label(numbered("sms_pol", k));
        if (caption.isEmpty())
            caption = label(numbered("dtmf_pol", k));
        caption = caption.section(QLatin1Char(':'), 0, 0);
        commandRows << caption;
    }
    auto* control = table(result, QStringLiteral("sterowanie"), commandRows,
                          {{tr("SMS"), [](int row) { return numbered("sms_pol", row + 1); }},
                           {tr("DTMF"), [](int row) { return numbered("dtmf_pol", row + 1); }}},
                          result);
    add(left, boxAround(tr("Polecenie"), control, result));
    add(left, group(result, tr("Potwierdzenie sterowania"), {"nr_potw_sms"}, result));
    left->addStretch();

    QStringList inputRows;
    for (int n = 1; n <= 4; ++n)
        inputRows << tr("Wejście") + QStringLiteral(" %1").arg(n);
    auto* inputs = table(result, QStringLiteral("wejscia"), inputRows,
                         {{tr("Typ"), [](int row) { return numbered("typ_we", row + 1); }},
                          {tr("Czułość"), [](int row) { return numbered("czulosc_we", row + 1); }},
                          {tr("Powrót"), [](int row) { return numbered("powrot_we", row + 1); }},
                          {tr("Blok. po 1"), [](int row) { return numbered("blok_po_1_we", row + 1); }},
                          {tr("Blok. po 3"), [](int row) { return numbered("blok_po_3_we", row + 1); }},
                          {tr("Blokowane"), [](int row) { return numbered("we_blokowane", row + 1); }},
                          {tr("Blok. ręcznie"), [](int row) { return numbered("blok_reczna_we", row + 1); }}},
                         result);
    auto* inputsBox = boxAround(tr("Wejścia"), inputs, result);
    // The blocking-input control goes under the table in its own row.
    if (QWidget* blocking = this->control(result, "wejscie_blokujace", inputsBox)) {
        auto* row = new QHBoxLayout;
        auto* caption = new QLabel(label("wejscie_blokujace") + QLatin1Char(':'), inputsBox);
        caption->setBuddy(blocking);
        row->addWidget(caption);
        row->addWidget(blocking);
        row->addStretch();
        // boxAround gave the box a QVBoxLayout, which makes this cast hold.
        static_cast<QVBoxLayout*>(inputsBox->layout())->addLayout(row);
    }
    add(right, inputsBox);

    QStringList outputRows;
    for (int o = 1; o <= 3; ++o)
        outputRows << tr("Wyjście") + QStringLiteral(" %1").arg(o);
    std::vector<Column> outputColumns = {
        {tr("Czas"), [](int row) { return numbered("czas_wyj", row + 1); }},
        {tr("min."), [](int row) { return numbered("czas_wyj_min", row + 1); }}};
    for (int k = 1; k <= 4; ++k) {
        // Field names take the form "ster_wyj2_we3" for output 2 driven by input 3, and CLIP
        // columns the form "ster_clip_wyj2_clip3". Both prefixes give these cells the output
        // cycle.
        outputColumns.push_back({tr("We") + QStringLiteral(" %1").arg(k), [k](int row) {
                                     return numbered("ster_wyj", row + 1) + "_we" + std::to_string(k);
                                 }});
    }
    for (int k = 1; k <= 4; ++k) {
        outputColumns.push_back({QStringLiteral("CLIP %1").arg(k), [k](int row) {
                                     return numbered("ster_clip_wyj", row + 1) + "_clip" + std::to_string(k);
                                 }});
    }
    auto* outputs = table(result, QStringLiteral("wyjscia"), outputRows, outputColumns, result);
    auto* outputsBox = boxAround(tr("Wyjścia"), outputs, result);
    outputsBox->setToolTip(tr("Czas działania wyjścia (monostab.)"));
    add(right, outputsBox);
    std::vector<std::string> clips;
    for (int n = 1; n <= 4; ++n)
        clips.push_back(numbered("nr_clip", n));
    add(right, group(result, tr("Numery CLIP"), clips, result, 2));
    right->addStretch();
    columns->addStretch();
    return scrolled(result);
}

QWidget* GatraPageBuilder::litePage() {
    // One page serves both S1 and S2. Fields that a variant lacks drop out through group(),
    // control() and table().
    const bool s2 = gsm::variantOf(version) == gsm::GatraVariant::S2;
    BoundPage* result = page(s2 ? "pageGatraS2" : "pageGatraS1");
    auto* columns = new QHBoxLayout(result);
    auto* left = new QVBoxLayout;
    auto* middle = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    for (auto* column : {left, middle, right})
        columns->addLayout(column);

    add(left, group(result, tr("Hasła"), {"kod_programowania"}, result));
    add(left, control(result, "predkosc_rs232", result));
    add(left, group(result, QStringLiteral("GSM"),
                    {"kod_pin", "sim_wymaga_pin", "centrum_sms", "format_modemu"}, result));
    add(left,
        group(result, tr("Współpraca z Mira/Tarn/Orin"), {"nr_stacji_pager", "nr_stacji_orin"}, result));
    add(left, group(result, tr("Opcje"),
                    {"pelny_numer", "priorytet_tr_test", "sygnal_marszrutowania", "wyl_nap_linii",
                     "fax_modem", "tr_test_ze_statusem"},
                    result));
    left->addStretch();

    add(middle, group(result, tr("Polecenia SMS"),
                      {"sms_format_modemu", "sms_oddzwon_serwis", "sms_oddzwon_uzytkownik", "sms_zmien_okres",
                       "sms_zmien_nr1", "sms_zmien_nr2", "sms_zmien_nr3", "sms_zmien_nr4"},
                      result));
    add(middle, group(result, tr("Transmisje testowe"),
                      {"czas_tr_test", "okres_tr_test", "sms_tr_testowa", "nr_sms_zmiana"}, result));
    add(middle, group(result, tr("Dzwonienie"), {"czas_dzwonienia"}, result));
    add(middle, control(result, "typ_clip", result));
    middle->addStretch();

    // The phone table is built only when one of these fields exists.
    if (hasAny({"nr_tel1", "ilosc_pow_tel1"})) {
        QStringList phoneRows;
        for (int n = 1; n <= 4; ++n)
            phoneRows << QStringLiteral("Tel.%1").arg(n);
        auto* phones = table(result, QStringLiteral("numeryTelefonow"), phoneRows,
                             {{tr("Numer telefonu"), [](int row) { return numbered("nr_tel", row + 1); }},
                              {tr("Il.pow"), [](int row) { return numbered("ilosc_pow_tel", row + 1); }},
                              {tr("Potw."), [](int row) { return numbered("potw_tel", row + 1); }},
                              {tr("SMS"), [](int row) { return numbered("sms_niepotw_tel", row + 1); }}},
                             result);
        auto* box = boxAround(tr("Numery telefonów"), phones, result);
        box->setToolTip(
            tr("Il.pow: Ilość prób powiadamiania; Potw.: Wymagaj potwierdzenia; SMS: Wyślij SMS, gdy "
               "niepotwierdzone pow."));
        add(right, box);
    }
    add(right, group(result, tr("Powiadamianie"), {"sms_problem_pow", "clip_konwersja"}, result));
    right->addStretch();
    columns->addStretch();
    return scrolled(result);
}

QWidget* GatraPageBuilder::liteInputsPage() {
    BoundPage* result = page("pageWejsciaS2");
    auto* layout = new QVBoxLayout(result);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    QStringList inputRows;
    for (int n = 1; n <= 4; ++n)
        inputRows << tr("Wejście") + QStringLiteral(" %1").arg(n);
    auto* inputs =
        table(result, QStringLiteral("wejscia"), inputRows,
              {{tr("Typ"), [](int row) { return numbered("typ_we", row + 1); }},
               {tr("Czułość"), [](int row) { return numbered("czulosc_we", row + 1); }},
               {tr("Powrót"), [](int row) { return numbered("powrot_we", row + 1); }},
               {tr("Blok. po 1"), [](int row) { return numbered("blok_po_1_we", row + 1); }},
               {tr("Blok. po 3"), [](int row) { return numbered("blok_po_3_we", row + 1); }},
               {tr("Blokowane"), [](int row) { return numbered("we_blokowane", row + 1); }},
               {tr("Aut. blok."), [](int row) { return numbered("aut_blok_we", row + 1); }},
               {tr("Kasuj liczniki po"), [](int row) { return numbered("kasuj_liczniki_we", row + 1); }},
               {QString(), [](int row) { return numbered("kasuj_liczniki_jedn_we", row + 1); }},
               {tr("Czas autom. blokady"), [](int row) { return numbered("czas_blokady_we", row + 1); }},
               {QString(), [](int row) { return numbered("czas_blokady_jedn_we", row + 1); }}},
              result);
    auto* inputsBox = boxAround(tr("Wejścia"), inputs, result);
    // The tooltip explains a column head and is set only when that column exists.
    if (has("aut_blok_we1"))
        inputsBox->setToolTip(tr("Aut. blok.: Aut. blokowane po alarmach"));
    if (QWidget* blocking = control(result, "wejscie_blokujace", inputsBox)) {
        auto* row = new QHBoxLayout;
        auto* caption = new QLabel(label("wejscie_blokujace") + QLatin1Char(':'), inputsBox);
        caption->setBuddy(blocking);
        row->addWidget(caption);
        row->addWidget(blocking);
        row->addStretch();
        static_cast<QVBoxLayout*>(inputsBox->layout())->addLayout(row);
    }
    add(top, inputsBox);
    top->addStretch();

    auto* bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    QStringList commandRows;
    // Eleven command rows, captioned only from the SMS command labels.
    for (int k = 1; k <= 11; ++k)
        commandRows << label(numbered("sms_pol", k)).section(QLatin1Char(':'), 0, 0);
    auto* commands = table(result, QStringLiteral("sterowanie"), commandRows,
                           {{tr("SMS"), [](int row) { return numbered("sms_pol", row + 1); }},
                            {tr("DTMF"), [](int row) { return numbered("dtmf_pol", row + 1); }}},
                           result);
    add(bottom, boxAround(tr("Sterowanie"), commands, result));

    std::vector<NotifiedEvent> events = inputEvents();
    // The test event names no SMS text field, so only its Tel columns carry codes and its text
    // cell stays unset.
    events.push_back({"pow_tr_test", "", tr("Transmisja testowa")});
    auto* eventTable = this->eventTable(result, events, result);
    add(bottom, boxAround(tr("Powiadamianie"), eventTable, result));
    bottom->addStretch();
    layout->addStretch();
    return scrolled(result);
}

}  // namespace panlink
