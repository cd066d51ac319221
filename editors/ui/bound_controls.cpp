#include "editors/ui/bound_controls.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "editors/change_highlight.h"
#include "editors/vocabularies.h"

namespace panlink {

QColor changedColour() {
    return QColor(kChangedColour.red, kChangedColour.green, kChangedColour.blue);
}

void paintChanged(QWidget* widget, bool changed) {
    // Edit fields change their base, buttons their face: the same roles the unchanged look uses.
    const bool isButton = qobject_cast<QAbstractButton*>(widget) != nullptr;
    const QPalette::ColorRole role = isButton ? QPalette::Button : QPalette::Base;
    QPalette palette = widget->palette();
    const QColor wanted = changed ? changedColour() : QPalette().color(role);
    if (palette.color(role) == wanted && widget->autoFillBackground() == (changed && isButton))
        return;
    palette.setColor(role, wanted);
    if (isButton)
        palette.setColor(QPalette::Window, changed ? changedColour() : QPalette().color(QPalette::Window));
    widget->setAutoFillBackground(changed && isButton);
    widget->setPalette(palette);
}

BoundPage::BoundPage(FieldBinding& binding, QWidget* parent) : QWidget(parent), binding_(binding) {
    connect(&binding_, &FieldBinding::imagesChanged, this, [this] {
        if (isVisible())
            refill();
    });
}

void BoundPage::refill() {
    filledWith_ = binding_.context();
    for (auto& step : steps_)
        step();
    for (BoundControl* control : controls_)
        control->refill();
}

void BoundPage::refillRange(ImageRange changed) {
    if (binding_.context() != filledWith_) {
        refill();
        return;
    }
    // Captions that follow fields are few and may follow any of them.
    for (auto& step : steps_)
        step();
    for (BoundControl* control : controls_)
        control->refillRange(changed);
}

void BoundPage::showEvent(QShowEvent* event) {
    refill();
    QWidget::showEvent(event);
}

BoundCheckBox::BoundCheckBox(FieldBinding& binding, std::string field, const QString& caption,
                             QWidget* parent)
    : QCheckBox(caption, parent), binding_(binding), field_(std::move(field)) {
    // The checked state is the choice, however it changed: a click, the space bar or assistive technology
    // (whose toggle action sends no click).
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_)
            binding_.setMember(field_, 0, on);
    });
}

void BoundCheckBox::refill() {
    const bool exists = binding_.exists(field_);
    setEnabled(exists && binding_.availability(field_) == FieldAvailability::Enabled);
    filling_ = true;
    setChecked(exists && binding_.member(field_, 0));
    filling_ = false;
    paintChanged(this, binding_.changed(field_));
}

void BoundCheckBox::refillRange(ImageRange changed) {
    if (binding_.touches(field_, changed))
        refill();
}

BoundRadioGroup::BoundRadioGroup(FieldBinding& binding, std::string field, const QString& title,
                                 std::vector<Item> items, QWidget* parent, int columns)
    : QGroupBox(title, parent),
      binding_(binding),
      field_(std::move(field)),
      items_(std::move(items)),
      buttons_(new QButtonGroup(this)) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setVerticalSpacing(1);
    columns_ = std::max(columns, 1);
    placeButtons();
    // The checked button is the choice, however it was checked: a click, the arrow keys or assistive
    // technology (whose toggle action sends no click).
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (!checked || filling_ || index < 0 || index >= static_cast<int>(items_.size()))
            return;
        if (chosen) {
            chosen(index);
            binding_.announceChange();
        } else {
            binding_.storeChoice(field_, items_[static_cast<std::size_t>(index)].value.toInt());
        }
    });
}

void BoundRadioGroup::placeButtons() {
    auto* grid = static_cast<QGridLayout*>(layout());
    const int perColumn = std::max((static_cast<int>(items_.size()) + columns_ - 1) / columns_, 1);
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        auto* button = new QRadioButton(items_[static_cast<std::size_t>(i)].caption, this);
        buttons_->addButton(button, i);
        grid->addWidget(button, i % perColumn, i / perColumn);
    }
}

void BoundRadioGroup::setItems(std::vector<Item> items) {
    bool same = items.size() == items_.size();
    for (std::size_t i = 0; same && i < items.size(); ++i)
        same = items[i].caption == items_[i].caption && items[i].value == items_[i].value;
    if (same)
        return;
    filling_ = true;
    for (QAbstractButton* button : buttons_->buttons()) {
        buttons_->removeButton(button);
        delete button;
    }
    items_ = std::move(items);
    placeButtons();
    filling_ = false;
    refill();
}

std::vector<BoundRadioGroup::Item> BoundRadioGroup::choicesOf(const FieldBinding& binding,
                                                              std::string_view field) {
    std::vector<Item> items;
    for (const ChoiceOption& option : binding.choices(field))
        // A button caption takes "&" as its shortcut mark, so a literal one is doubled.
        items.push_back({binding.shown(option.text).replace(QLatin1Char('&'), QStringLiteral("&&")),
                         QString::number(option.value)});
    return items;
}

void BoundRadioGroup::refill() {
    const bool exists = binding_.exists(field_);
    setEnabled(exists && (!enabledRule || enabledRule()));
    int selected = -1;
    if (selection) {
        selected = selection();
    } else if (exists) {
        const QString value = QString::number(binding_.value(field_));
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i].value == value)
                selected = static_cast<int>(i);
        }
    }
    filling_ = true;
    buttons_->setExclusive(false);
    for (QAbstractButton* button : buttons_->buttons()) {
        button->setChecked(buttons_->id(button) == selected);
        paintChanged(button, binding_.changed(field_));
    }
    buttons_->setExclusive(true);
    filling_ = false;
}

void BoundRadioGroup::refillRange(ImageRange changed) {
    if (selection || enabledRule || binding_.touches(field_, changed))
        refill();
}

BoundSpinBox::BoundSpinBox(FieldBinding& binding, std::string field, int minimum, int maximum,
                           QWidget* parent)
    : QSpinBox(parent), binding_(binding), field_(std::move(field)), minimum_(minimum), maximum_(maximum) {
    setRange(minimum, maximum);
    connect(this, &QSpinBox::valueChanged, this, [this](int value) {
        if (filling_)
            return;
        // Each keystroke is stored; the stored value (4-second units round a typed time) is shown when the
        // engineer is done, not under the next keystroke.
        typing_ = hasFocus();
        binding_.storeTypedNumber(field_, value);
    });
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
        typing_ = false;
        refill();
    });
}

void BoundSpinBox::refill() {
    filling_ = true;
    const bool exists = binding_.exists(field_);
    setEnabled(exists);
    if (const ResolvedField* field = binding_.find(field_); followsField_ && field != nullptr) {
        minimum_ = field->descriptor->min;
        maximum_ = field->descriptor->max;
    }
    // A stored value beyond what may be typed (a clock correction of 25) is shown as it is; typing is still
    // held to the field's range by the store.
    const int value = exists ? binding_.value(field_) : minimum_;
    if (!(typing_ && hasFocus())) {
        setRange(std::min(minimum_, value), std::max(maximum_, value));
        setValue(value);
    }
    filling_ = false;
    paintChanged(this, binding_.changed(field_));
}

void BoundSpinBox::refillRange(ImageRange changed) {
    if (binding_.touches(field_, changed))
        refill();
}

BoundLineEdit::BoundLineEdit(FieldBinding& binding, std::string field, QWidget* parent)
    : QLineEdit(parent), binding_(binding), field_(std::move(field)) {
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const QString stored = toStored ? toStored(typed) : typed;
        if (binding_.store(field_, stored))
            return;
        // A refused text (an incomplete password) stays in the field without reaching the image.
        paintChanged(this, binding_.changed(field_));
    });
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (!toStoredWhenDone || !isModified())
            return;
        const QString stored = toStoredWhenDone(text());
        if (!stored.isEmpty())
            binding_.store(field_, stored);
        setModified(false);
        refill();
    });
}

void BoundLineEdit::acceptOnly(const QString& characters, int maximumLength, bool upperCase) {
    QString pattern = QStringLiteral("[") + QRegularExpression::escape(characters) + QStringLiteral("]*");
    if (upperCase)
        pattern = QStringLiteral("(?i)") + pattern;
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    setMaxLength(maximumLength);
    if (upperCase) {
        connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
            if (typed != typed.toUpper()) {
                const int cursor = cursorPosition();
                setText(typed.toUpper());
                setCursorPosition(cursor);
            }
        });
    }
}

void BoundLineEdit::setSecret(bool secret) {
    secret_ = secret;
    setEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
}

void BoundLineEdit::reveal(bool on) {
    if (on && mayReveal && !mayReveal())
        return;
    revealed_ = on;
    setEchoMode(secret_ && !on ? QLineEdit::Password : QLineEdit::Normal);
}

void BoundLineEdit::refill() {
    const bool exists = binding_.exists(field_);
    setEnabled(exists && binding_.editable(field_) && (!enabledRule || enabledRule()));
    if (!hasFocus() || !isModified()) {
        // The binding masks secrets unless told to reveal them; the field masks its own echo instead, so the
        // stored text is taken in the clear and never painted as it stands.
        binding_.setRevealSecrets(secret_ && (!mayReveal || mayReveal()));
        QString shown = exists ? binding_.text(field_) : QString();
        binding_.setRevealSecrets(false);
        if (fromStored)
            shown = fromStored(shown);
        if (shown != text()) {
            filling_ = true;
            setText(shown);
            filling_ = false;
        }
        setModified(false);
    }
    paintChanged(this, binding_.changed(field_));
}

void BoundLineEdit::refillRange(ImageRange changed) {
    // A rule of its own may follow any field.
    if (enabledRule || binding_.touches(field_, changed))
        refill();
}

BoundComboBox::BoundComboBox(FieldBinding& binding, std::string field, QWidget* parent)
    : QComboBox(parent), binding_(binding), field_(std::move(field)) {
    // The current item is the choice, however it became current: a click, the keyboard or assistive
    // technology (which sets the current item without an activation).
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0 && index < static_cast<int>(values_.size()))
            binding_.storeChoice(field_, values_[static_cast<std::size_t>(index)]);
    });
}

void BoundComboBox::refill() {
    filling_ = true;
    const auto options = binding_.choices(field_);
    const int value = binding_.value(field_);
    QStringList items;
    int current = -1;
    values_.clear();
    for (const ChoiceOption& option : options) {
        if (option.value == value)
            current = static_cast<int>(items.size());
        items << binding_.shown(option.text);
        values_.push_back(option.value);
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

void BoundComboBox::refillRange(ImageRange changed) {
    if (binding_.touches(field_, changed))
        refill();
}

}  // namespace panlink
