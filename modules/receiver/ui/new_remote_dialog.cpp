/*
 * Qt dialog that runs a RemoteTeaching. The constructor builds a message label, a name field, one
 * radio button per channel option of the table's variant, and the "Następny" and "Koniec" buttons.
 * It wires the teaching's callbacks to the label and to onOutcome, then starts the first run. Both
 * buttons store the typed name and the checked option into the taught entry. "Następny" then
 * starts another run, and "Koniec" accepts the dialog. tableChanged is emitted after a successful
 * outcome and after each store.
 */
#include "modules/receiver/ui/new_remote_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "engine/engine.h"
#include "shell/workbench/workbench.h"

namespace panlink {

namespace {

// The view's length is passed explicitly, so the text need not end in a null character.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TFormNewPlt::TFormNewPlt(Workbench& workbench, receiver::RadexLink& link, receiver::NameList& names, QWidget* parent)
    : QDialog(parent), link_(link) {
    setObjectName(QStringLiteral("TFormNewPlt"));
    setWindowTitle(tr("Nowy pilot"));
    teaching_ = std::make_unique<receiver::RemoteTeaching>(workbench.ws(), link, workbench.engine().scheduler(), names);

    auto* layout = new QVBoxLayout(this);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("message"));
    QFont bold = message_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    message_->setFont(bold);
    message_->setAlignment(Qt::AlignCenter);
    // The longest outcome message, plus a margin, sets the minimum width, so the label does not
    // resize as messages change.
    message_->setMinimumWidth(message_->fontMetrics().horizontalAdvance(
                                  tr("Pamięć pilotów pełna. Nie można wpisać nowego.")) +
                              24);
    layout->addWidget(message_);

    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = new QLabel(tr("Nazwa:"), this);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("name"));
    // The field is limited to kNameMax, the number of characters an entry stores.
    name_->setMaxLength(static_cast<int>(receiver::RemoteEntry::kNameMax));
    nameLabel->setBuddy(name_);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(name_, 1);
    layout->addLayout(nameRow);

    // The channel options of the receiver that answered, as radio buttons read from their checked state.
    auto* box = new QGroupBox(tr("Kanały"), this);
    auto* boxRow = new QHBoxLayout(box);
    options_ = new QButtonGroup(this);
    int id = 0;
    // Each button's id is its index in channelOptionNames, which store() then passes through
    // channelOptionFor.
    for (std::string_view option : receiver::channelOptionNames(link.table().variant)) {
        auto* button = new QRadioButton(qs(option).trimmed(), box);
        button->setObjectName(QStringLiteral("option%1").arg(id));
        options_->addButton(button, id++);
        boxRow->addWidget(button);
    }
    // Checking the first option means checkedId starts at 0 rather than -1.
    options_->button(0)->setChecked(true);
    layout->addWidget(box);

    auto* buttons = new QHBoxLayout;
    next_ = new QPushButton(tr("Następny"), this);
    next_->setObjectName(QStringLiteral("next"));
    end_ = new QPushButton(tr("Koniec"), this);
    end_->setObjectName(QStringLiteral("end"));
    buttons->addStretch(1);
    buttons->addWidget(next_);
    buttons->addWidget(end_);
    layout->addLayout(buttons);

    teaching_->onMessage = [this] { message_->setText(qs(teaching_->message())); };
    teaching_->onOutcome = [this](receiver::TeachingOutcome outcome) { onOutcome(outcome); };
    connect(next_, &QPushButton::clicked, this, [this] {
        storeChoices();
        startAgain();
    });
    connect(end_, &QPushButton::clicked, this, [this] {
        storeChoices();
        accept();
    });
    // finished fires on accept, on reject and on closing the window, so every way out stops the
    // timer and releases the link's callback.
    connect(this, &QDialog::finished, this, [this] { teaching_->stop(); });
    startAgain();
}

TFormNewPlt::~TFormNewPlt() {
    teaching_->stop();
}

void TFormNewPlt::startAgain() {
    // The name field is emptied so the previous remote's name is not stored into the next one.
    name_->clear();
    teaching_->start();
    message_->setText(qs(teaching_->message()));
    name_->setFocus();
}

void TFormNewPlt::onOutcome(receiver::TeachingOutcome outcome) {
    message_->setText(qs(teaching_->message()));
    using receiver::TeachingOutcome;
    // Only these two outcomes put a remote into the table; the others leave it unchanged.
    if (outcome == TeachingOutcome::Taught || outcome == TeachingOutcome::AlreadyPresent) {
        // A remote already in the table shows the name it goes by.
        if (outcome == TeachingOutcome::AlreadyPresent && name_->text().isEmpty())
            name_->setText(qs(teaching_->name()));
        emit tableChanged();
    }
}

void TFormNewPlt::storeChoices() {
    // entry_ is reset by each start, so after a failed run the buttons store nothing.
    if (!teaching_->entry())
        return;
    // A checkedId of -1 (nothing checked) falls back to option 0.
    teaching_->store(name_->text().trimmed().toStdString(), options_->checkedId() < 0 ? 0 : options_->checkedId());
    emit tableChanged();
}

}  // namespace panlink
