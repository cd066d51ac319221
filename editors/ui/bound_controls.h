#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "editors/ui/field_binding.h"

class QButtonGroup;

namespace panlink {

// The highlight of a changed field, and the normal look of an unchanged one.
QColor changedColour();
void paintChanged(QWidget* widget, bool changed);

// A control that shows one or more map fields and refills itself from the images.
class BoundControl {
public:
    virtual ~BoundControl() = default;
    virtual void refill() = 0;
    // Refills what may show the image bytes of the range (a block received from the panel); a control
    // that cannot tell refills everything.
    virtual void refillRange(ImageRange changed) {
        (void)changed;
        refill();
    }
};

// Refills its controls when the images change, and when it is shown (a page is refilled each time the
// engineer turns to it). A page of the editor is one of these.
class BoundPage : public QWidget {
    Q_OBJECT
public:
    BoundPage(FieldBinding& binding, QWidget* parent = nullptr);
    FieldBinding& binding() { return binding_; }
    // Keeps the control for refills; the widget tree owns it.
    template <typename Control>
    Control* bind(Control* control) {
        controls_.push_back(control);
        return control;
    }
    // Work that a page does on each refill besides its controls (captions that follow fields).
    void onRefill(std::function<void()> step) { steps_.push_back(std::move(step)); }
    void refill();
    // Refills the controls over the changed image bytes. Every text of the page follows the display
    // flags, so when those differ from the page's last refill the whole page is refilled.
    void refillRange(ImageRange changed);

protected:
    void showEvent(QShowEvent* event) override;

private:
    FieldBinding& binding_;
    std::vector<BoundControl*> controls_;
    std::vector<std::function<void()>> steps_;
    FieldContext filledWith_;
};

// A check box bound to a flag field.
class BoundCheckBox : public QCheckBox, public BoundControl {
    Q_OBJECT
public:
    BoundCheckBox(FieldBinding& binding, std::string field, const QString& caption,
                  QWidget* parent = nullptr);
    void refill() override;
    void refillRange(ImageRange changed) override;
    const std::string& field() const { return field_; }

private:
    FieldBinding& binding_;
    std::string field_;
    bool filling_ = false;
};

// A group of radio buttons bound to a choice field: each button stores its own value.
class BoundRadioGroup : public QGroupBox, public BoundControl {
    Q_OBJECT
public:
    struct Item {
        QString caption;
        QString value;  // the text stored when chosen (a choice text or its value)
    };
    BoundRadioGroup(FieldBinding& binding, std::string field, const QString& title, std::vector<Item> items,
                    QWidget* parent = nullptr, int columns = 1);
    // The items of the field's own choices, captions as the map words them.
    static std::vector<Item> choicesOf(const FieldBinding& binding, std::string_view field);
    void refill() override;
    void refillRange(ImageRange changed) override;
    // Where the field holds none of the items' values, which button shows (none by default).
    std::function<int()> selection;
    // Replaces storing the item's value (choices that touch several fields).
    std::function<void(int index)> chosen;
    std::function<bool()> enabledRule;
    // Replaces the buttons when the items differ (the choices of another kind).
    void setItems(std::vector<Item> items);

private:
    void placeButtons();

    FieldBinding& binding_;
    std::string field_;
    std::vector<Item> items_;
    QButtonGroup* buttons_;
    int columns_ = 1;
    bool filling_ = false;
};

// A spin box bound to a number field (number, BCD, clock correction).
class BoundSpinBox : public QSpinBox, public BoundControl {
    Q_OBJECT
public:
    BoundSpinBox(FieldBinding& binding, std::string field, int minimum, int maximum,
                 QWidget* parent = nullptr);
    void refill() override;
    void refillRange(ImageRange changed) override;
    // Offers the range of the field of the current kind (the Mira's rings: 0..7 on a Mira 2, 1..15 later).
    void followFieldRange() { followsField_ = true; }

private:
    FieldBinding& binding_;
    std::string field_;
    int minimum_;
    int maximum_;
    bool followsField_ = false;
    bool typing_ = false;
    bool filling_ = false;
};

// A text field bound to a name, telephone number, code or password field through its codec. Each typed
// change is stored at once; the codec's refusal (a password of five characters) stores nothing.
class BoundLineEdit : public QLineEdit, public BoundControl {
    Q_OBJECT
public:
    BoundLineEdit(FieldBinding& binding, std::string field, QWidget* parent = nullptr);
    void refill() override;
    void refillRange(ImageRange changed) override;
    // Characters the field accepts (others are refused at the keystroke), and whether to upper-case them.
    void acceptOnly(const QString& characters, int maximumLength, bool upperCase = false);
    // A password field: masked with "*" and shown in the clear only while `reveal` holds.
    void setSecret(bool secret);
    void reveal(bool on);
    // Whether the logged-in user may see this secret: without it the stored text never enters the field.
    std::function<bool()> mayReveal;
    std::function<bool()> enabledRule;
    std::function<QString(const QString&)> toStored;    // typed text → stored text
    std::function<QString(const QString&)> fromStored;  // field text → shown text
    // A text stored only when the engineer leaves the field or presses Enter (a password shorter than its
    // places): typed text → stored text, empty to store nothing.
    std::function<QString(const QString&)> toStoredWhenDone;

private:
    FieldBinding& binding_;
    std::string field_;
    bool secret_ = false;
    bool revealed_ = false;
    bool filling_ = false;
};

// A drop-down list bound to a vocabulary or choice field: the numbered texts of the field's values; a
// stored value without an entry selects nothing.
class BoundComboBox : public QComboBox, public BoundControl {
    Q_OBJECT
public:
    BoundComboBox(FieldBinding& binding, std::string field, QWidget* parent = nullptr);
    void refill() override;
    void refillRange(ImageRange changed) override;

private:
    FieldBinding& binding_;
    std::string field_;
    std::vector<int> values_;
    bool filling_ = false;
};

}  // namespace panlink
