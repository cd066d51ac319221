/*
 * Builds the widgets of an editor page, each bound to a field of a `FieldBinding`. Each helper
 * creates its widget through `page_->bind`, names the widget after its field, places it in a
 * grid-layout row and returns it; the row has the label in column 0, the widget in column 1 and a
 * unit in column 2. Captions come from the field map's descriptors, translated by the workspace.
 * Parts that depend on the kind register `onRefill` callbacks on the page, so they change when the
 * page is refilled: radio choices, phone characters, the raw correction byte and the dial number.
 * `periodMask` and `bindPeriodWords` shape period fields for the edition.
 */
#include "editors/ui/page_sketch.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include "editors/field_text.h"
#include "editors/pager_codec.h"
#include "editors/time_codec.h"
#include "editors/ui/edit_masks.h"

namespace panlink {

namespace {

// The size is passed explicitly because a `string_view` need not end in a null character.
QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The descriptor of a field name in any table of the map ("czulosc_we[3]" is element 3 of "czulosc_we").
const FieldDescriptor* descriptorOf(const FieldMap& map, std::string_view name) {
    // The name is reduced to a base in two steps. "lcd.nazwa_wejscia[2]" first drops everything up
    // to the dot, then the index, giving "nazwa_wejscia". "opcje_we.7[1]" keeps its dot because it
    // lacks the "lcd" prefix, and becomes "opcje_we.7".
    std::string_view base = name;
    if (const auto dot = base.find('.'); dot != std::string_view::npos && base.starts_with("lcd"))
        base = base.substr(dot + 1);
    if (const auto bracket = base.find('['); bracket != std::string_view::npos && base.ends_with(']'))
        base = base.substr(0, bracket);
    // The image tables are searched before the keypad table, and the first descriptor matching
    // either the full name or the base is returned. An earlier base match therefore wins over a
    // later exact match.
    std::vector<const std::vector<FieldDescriptor>*> tables = map.imageTables;
    if (map.keypadTable != nullptr)
        tables.push_back(map.keypadTable);
    for (const auto* table : tables) {
        for (const FieldDescriptor& descriptor : *table) {
            if (descriptor.name == name || descriptor.name == base)
                return &descriptor;
        }
    }
    // On no match, `caption` falls back to the raw field name.
    return nullptr;
}

}  // namespace

QString PageSketch::tr(const char* text) const {
    return QString::fromStdString(binding_.workspace().tr(text));
}

QString PageSketch::caption(std::string_view name) const {
    const FieldDescriptor* descriptor = descriptorOf(binding_.map(), name);
    if (descriptor == nullptr)
        return fromView(name);
    // The `row` text is preferred whenever it is non-empty.
    const std::string& text = descriptor->row.empty() ? descriptor->label : descriptor->row;
    return QString::fromStdString(binding_.workspace().tr(text));
}

QGridLayout* PageSketch::box(const QString& title, QGroupBox** made) {
    auto* group = new QGroupBox(title, page_);
    auto* layout = new QGridLayout(group);
    layout->setVerticalSpacing(2);
    if (made != nullptr)
        *made = group;
    return layout;
}

BoundCheckBox* PageSketch::check(QGridLayout* layout, int row, const std::string& name, const QString& text) {
    auto* parent = layout->parentWidget();
    // An empty `text` means the caption comes from the field's descriptor. The check spans all
    // three columns.
    auto* box = page_->bind(new BoundCheckBox(binding_, name, text.isEmpty() ? caption(name) : text, parent));
    box->setObjectName(QString::fromStdString(name));
    layout->addWidget(box, row, 0, 1, 3);
    return box;
}

QGroupBox* PageSketch::checks(const QString& title, const std::vector<std::string>& names) {
    QGroupBox* group = nullptr;
    QGridLayout* layout = box(title, &group);
    // The checks are stacked one per row, in the order of `names`.
    layout->setVerticalSpacing(1);
    int row = 0;
    for (const std::string& name : names)
        check(layout, row++, name);
    return group;
}

BoundRadioGroup* PageSketch::radios(const std::string& name, const QString& title, int columns) {
    auto* group = page_->bind(
        new BoundRadioGroup(binding_, name, title, BoundRadioGroup::choicesOf(binding_, name), page_, columns));
    group->setObjectName(QString::fromStdString(name));
    // The items follow the kind (a page may be built before the kind's definitions are loaded).
    FieldBinding* binding = &binding_;
    // The lambda copies the binding pointer and the name rather than capturing `this`. The page
    // builders create `PageSketch` as a local that is gone once the page is built.
    page_->onRefill([group, binding, name] { group->setItems(BoundRadioGroup::choicesOf(*binding, name)); });
    return group;
}

BoundSpinBox* PageSketch::spin(QGridLayout* layout, int row, const QString& text, const std::string& name,
                               int minimum, int maximum, const QString& unit) {
    auto* parent = layout->parentWidget();
    layout->addWidget(new QLabel(text, parent), row, 0);
    auto* spin = page_->bind(new BoundSpinBox(binding_, name, minimum, maximum, parent));
    spin->setObjectName(QString::fromStdString(name));
    layout->addWidget(spin, row, 1);
    if (!unit.isEmpty())
        layout->addWidget(new QLabel(unit, parent), row, 2);
    return spin;
}

BoundLineEdit* PageSketch::edit(QGridLayout* layout, int row, const QString& text, const std::string& name) {
    auto* parent = layout->parentWidget();
    layout->addWidget(new QLabel(text, parent), row, 0);
    auto* edit = page_->bind(new BoundLineEdit(binding_, name, parent));
    edit->setObjectName(QString::fromStdString(name));
    // Unlike `spin`, the edit spans columns 1 and 2, so no unit column is left.
    layout->addWidget(edit, row, 1, 1, 2);
    return edit;
}

BoundComboBox* PageSketch::list(QGridLayout* layout, int row, const QString& text, const std::string& name) {
    auto* parent = layout->parentWidget();
    layout->addWidget(new QLabel(text, parent), row, 0);
    auto* list = page_->bind(new BoundComboBox(binding_, name, parent));
    list->setObjectName(QString::fromStdString(name));
    layout->addWidget(list, row, 1, 1, 2);
    return list;
}

BoundLineEdit* PageSketch::phone(QGridLayout* layout, int row, const QString& text, const std::string& name,
                                 std::function<bool()> extended) {
    // `extended` is evaluated again on every refill, so a change of kind swaps the accepted set.
    // The limit stays at 16 characters.
    BoundLineEdit* field = edit(layout, row, text, name);
    field->setMinimumWidth(170);
    const auto characters = [extended] {
        return extended() ? QStringLiteral("0123456789BCDEF*#abcd") : QStringLiteral("0123456789BCDEF");
    };
    field->acceptOnly(characters(), 16);
    // The character set follows the kind (or the Vela revision).
    page_->onRefill([field, characters] { field->acceptOnly(characters(), 16); });
    return field;
}

BoundLineEdit* PageSketch::time(QGridLayout* layout, int row, const QString& text, const std::string& name) {
    BoundLineEdit* field = edit(layout, row, text, name);
    field->setInputMask(qtInputMask(QStringLiteral("!99:99;1;_")));
    field->toStored = withTwoHourDigits;
    return field;
}

BoundLineEdit* PageSketch::period(QGridLayout* layout, int row, const QString& text, const std::string& name) {
    BoundLineEdit* field = edit(layout, row, text, name);
    field->setInputMask(qtInputMask(periodMask(binding_.workspace())));
    bindPeriodWords(field, binding_.workspace(), true);
    return field;
}

BoundLineEdit* PageSketch::password(QGridLayout* layout, int row, const QString& text, const std::string& name,
                                    std::function<bool()> mayReveal,
                                    std::function<void(BoundPage*, std::function<void()>)> followCommands) {
    BoundLineEdit* field = edit(layout, row, text, name);
    // The edit is re-added in column 1 alone, freeing column 2 for the reveal button.
    layout->removeWidget(field);
    layout->addWidget(field, row, 1);
    field->setSecret(true);
    field->mayReveal = mayReveal;
    auto* eye = new QToolButton(layout->parentWidget());
    eye->setObjectName(QString::fromStdString(name) + QStringLiteral("_eye"));
    eye->setText(QStringLiteral("◉"));
    eye->setToolTip(tr("Pokaż hasło"));
    // The secret is shown only while the button is held down.
    QObject::connect(eye, &QToolButton::pressed, field, [field] { field->reveal(true); });
    QObject::connect(eye, &QToolButton::released, field, [field] { field->reveal(false); });
    // `followCommands` receives the page and an updater that enables the button according to
    // `mayReveal`. When that updater runs is up to the caller.
    followCommands(page_, [eye, mayReveal] { eye->setEnabled(mayReveal()); });
    layout->addWidget(eye, row, 2);
    return field;
}

BoundGrid* PageSketch::grid(const char* objectName, const QStringList& rowHeads, const QStringList& columnHeads) {
    // The grid's dimensions come from the head counts, so every row and column has a head.
    auto* made = page_->bind(new BoundGrid(binding_, static_cast<int>(rowHeads.size()),
                                           static_cast<int>(columnHeads.size()), page_));
    made->setObjectName(QString::fromLatin1(objectName));
    made->setHeads(rowHeads, columnHeads);
    return made;
}

BoundSpinBox* PageSketch::clockCorrection(QGridLayout* layout, const std::string& name) {
    BoundSpinBox* correction = spin(layout, 0, QString(), name, -19, 19, tr("sek./24h"));
    auto* raw = new QLineEdit(layout->parentWidget());
    raw->setObjectName(QString::fromStdString(name) + QStringLiteral("_bajt"));
    raw->setReadOnly(true);
    raw->setMaximumWidth(40);
    FieldBinding* binding = &binding_;
    page_->onRefill([binding, raw, name] {
        const ResolvedField* field = binding->find(name);
        raw->setText(field == nullptr ? QString()
                                      : QString::fromStdString(fieldBytesText(
                                            *field, binding->workspace().workImage.span(0, kImageSize),
                                            binding->context())));
    });
    layout->addWidget(raw, 0, 3);
    return correction;
}

BoundGrid* PageSketch::column(const char* objectName, const QString& head, const QStringList& rowHeads,
                              const std::function<std::string(int row)>& field, const QString& mask) {
    BoundGrid* made = grid(objectName, rowHeads, {head});
    for (int row = 0; row < static_cast<int>(rowHeads.size()); ++row)
        made->setCell(row, 0, GridCell::typed(field(row), mask));
    // The width is that of twelve 'W' characters in the grid's font.
    made->setColumnWidth(0, made->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 12);
    made->fitToContents();
    return made;
}

QLineEdit* PageSketch::dialNumber(QGridLayout* layout, int row) {
    auto* parent = layout->parentWidget();
    layout->addWidget(new QLabel(tr("Nr telefonu do centrali:"), parent), row, 0);
    // This field is not bound to the image: its text lives in `ws.dialNumber`. The workspace is
    // captured by reference and must outlive the widget.
    auto* dial = new QLineEdit(parent);
    dial->setObjectName(QStringLiteral("nrTelefonuDoCentrali"));
    dial->setMaxLength(16);
    dial->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,DdEeFfWw]*")), dial));
    Workspace& ws = binding_.workspace();
    QObject::connect(dial, &QLineEdit::textEdited, dial, [&ws, dial](const QString& typed) {
        const QString upper = typed.toUpper();
        if (upper != typed) {
            // `setText` moves the cursor to the end, so its position is saved and restored around
            // the upper-casing.
            const int cursor = dial->cursorPosition();
            dial->setText(upper);
            dial->setCursorPosition(cursor);
        }
        ws.dialNumber = upper.toStdString();
    });
    page_->onRefill([&ws, dial] {
        // While the field has focus, a refill leaves the text alone, so typing is not overwritten.
        if (!dial->hasFocus())
            dial->setText(QString::fromStdString(ws.dialNumber));
    });
    layout->addWidget(dial, row, 1, 1, 2);
    return dial;
}

QGroupBox* PageSketch::pagerMessages(int count, std::function<void()> openPager) {
    QGroupBox* pagers = nullptr;
    QGridLayout* layout = box(tr("Komunikaty pagerów"), &pagers);
    auto* letters = new QCheckBox(tr("Tekst"), pagers);
    letters->setObjectName(QStringLiteral("tekst"));
    letters->setChecked(true);
    QStringList rows;
    for (int row = 1; row <= count; ++row)
        rows << QStringLiteral(" %1").arg(row);
    // The grid is reparented into the group box, and its single column needs no head.
    BoundGrid* messages = grid("komunikatyPagerow", rows, {QString()});
    messages->setParent(pagers);
    messages->horizontalHeader()->hide();
    FieldBinding* binding = &binding_;
    for (int row = 0; row < count; ++row) {
        const std::string name = "kom" + std::to_string(row + 1);
        GridCell cell = GridCell::typed(name, {});
        // In letter mode the digits the pager receives are shown and typed as the letters they spell.
        cell.text = [binding, name, letters] {
            const QString digits = binding->text(name);
            return letters->isChecked() ? QString::fromStdString(PagerDigitsToText(digits.toStdString())) : digits;
        };
        cell.toStored = [letters](const QString& typed) {
            // Typed text is upper-cased before it is turned into digits.
            return letters->isChecked() ? QString::fromStdString(PagerTextToDigits(typed.toUpper().toStdString()))
                                        : typed;
        };
        cell.editText = cell.text;
        // A pager takes 60 typed digits, or 80 letters in letter mode.
        cell.maxLength = [letters] {
            return static_cast<int>(letters->isChecked() ? kPagerLetterLimit : kPagerDigitLimit);
        };
        cell.accepts = [letters] {
            return letters->isChecked() ? QStringLiteral(" -.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")
                                        : QStringLiteral("#*0123456789E");
        };
        cell.upperCase = true;
        messages->setCell(row, 0, cell);
    }
    messages->setColumnWidth(0, 520);
    messages->fitToContents();
    // Toggling the mode refills the grid, so every cell is shown again through its `text`
    // conversion.
    QObject::connect(letters, &QCheckBox::toggled, messages, [messages] { messages->refill(); });
    layout->addWidget(letters, 0, 0, Qt::AlignLeft);
    layout->addWidget(messages, 1, 0, Qt::AlignLeft);
    auto* pager = new QPushButton(tr("Pager"), pagers);
    pager->setObjectName(QStringLiteral("pager"));
    QObject::connect(pager, &QPushButton::clicked, pagers, std::move(openPager));
    layout->addWidget(pager, 2, 0, Qt::AlignLeft);
    return pagers;
}

GridCell PageSketch::codeCell(const std::string& name) const {
    GridCell cell = GridCell::typed(name, {});
    FieldBinding* binding = &binding_;
    // The mask is chosen each time it is asked for, so it follows the binding context's current
    // code display.
    cell.maskFor = [binding] {
        return binding->context().codeDisplay == CodeDisplay::Extended ? QStringLiteral(">A-A;1")
                                                                       : QStringLiteral(">Aa;; ");
    };
    cell.upperCase = true;
    return cell;
}

QString periodMask(const Workspace& ws) {
    // The Czech edition has fixed words. Every other edition uses the translated words for days,
    // hours and minutes.
    if (ws.edition.code == "CZ")
        return QStringLiteral("!99 dny 99 hod. 99 min.;0;_");
    return QStringLiteral("!99 ") + QString::fromStdString(ws.tr("dni")) + QStringLiteral(" 99 ") +
           QString::fromStdString(ws.tr("godz.")) + QStringLiteral(" 99 ") + QString::fromStdString(ws.tr("min.")) +
           QStringLiteral(";0;_");
}

void bindPeriodWords(BoundLineEdit* field, const Workspace& ws, bool withDays) {
    const DurationWords words = durationWords(ws.edition.code);
    std::vector<QString> units;
    if (withDays)
        units.push_back(fromView(words.days));
    units.push_back(fromView(words.hours));
    units.push_back(fromView(words.minutes));
    // Only the digit runs of the typed text are used. When their count equals the number of units,
    // each run is rejoined with its unit word. With days, "01 d 02 h 03 m" becomes "01 <days> 02
    // <hours> 03 <minutes>" in the `durationWords` of the edition. Any other count, an empty entry
    // included, stores the text as typed.
    field->toStored = [units](const QString& typed) {
        QStringList groups;
        static const QRegularExpression digits(QStringLiteral("\\d+"));
        for (auto match = digits.globalMatch(typed); match.hasNext();)
            groups << match.next().captured();
        if (groups.size() != static_cast<qsizetype>(units.size()))
            return typed;
        QStringList parts;
        for (std::size_t i = 0; i < units.size(); ++i)
            parts << groups[static_cast<qsizetype>(i)] + QLatin1Char(' ') + units[i];
        return parts.join(QLatin1Char(' '));
    };
    // The mask puts its own words between the digit pairs.
    field->fromStored = [](const QString& shown) {
        QString digits;
        for (const QChar c : shown) {
            if (c.isDigit())
                digits += c;
        }
        return digits;
    };
}

}  // namespace panlink
