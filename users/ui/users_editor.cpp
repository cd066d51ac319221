/*
 * Edits the 16 program users in place: a table of numbers and names sits beside a password entry
 * and one checkbox per right, and each handler writes its edit straight into services_.users().
 * Choosing a row calls selectUser, which records the 1-based selected_ and repaints the side panel
 * through showSelected. While the code itself sets widgets, filling_ is raised so the toggled and
 * itemChanged handlers skip those values. Each handler gives up unless canEdit holds, and user 1's
 * password and rights are left as they are.
 */
#include "users/ui/users_editor.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/workspace.h"
#include "engine/engine.h"
#include "shell/workbench/workbench.h"
#include "users/login.h"
#include "users/ui/storable_text_validator.h"

namespace panlink {

namespace {

// Pairs a rights bit with its checkbox caption; a null caption is built at run time instead.
struct RightCaption {
    uint16_t bit;
    const char* caption;
};

// The rights the editor offers, in bit order.
const RightCaption kRights[] = {
    {users::right::kCommunicationPasswords, "dostęp do haseł komunikacji"},
    {users::right::kRead, "odczyt danych z centrali"},
    {users::right::kWrite, "zapis/odczyt danych centrali"},
    {users::right::kEvents, "odczyt pamięci zdarzeń"},
    {users::right::kModem, "łączność telefoniczna"},
    {users::right::kSave, "zapis danych na dysk"},
    {users::right::kPrint, nullptr},  // "Wydruki" in lower case
    {users::right::kPorts, "konfigurowanie portów i modemu"},
};

}  // namespace

TFormProgUser::TFormProgUser(Workbench& services, QWidget* parent)
    : QDialog(parent),
      services_(services),
      table_(new QTableWidget(16, 2, this)),
      password_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("TFormProgUser"));
    setWindowTitle(tr("Użytkownicy programu"));
    users::tidyForEditor(services_.users());

    auto* layout = new QHBoxLayout(this);
    table_->setHorizontalHeaderLabels({tr("Nr"), tr("Nazwa użytkownika")});
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setColumnWidth(0, 40);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setMinimumWidth(320);
    // Read once: when another user is logged in, the name cells lose ItemIsEditable and the table
    // stays read-only for the dialog's life.
    const bool editable = canEdit();
    for (int row = 0; row < 16; ++row) {
        auto* number = new QTableWidgetItem(QString::number(row + 1));
        number->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        table_->setItem(row, 0, number);
        auto* name = new QTableWidgetItem(QString::fromStdString(services_.users().users[row].name));
        if (!editable)
            name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        if (row == 0) {
            QFont bold = name->font();
            bold.setBold(true);
            name->setFont(bold);
            number->setFont(bold);
            name->setForeground(Qt::blue);
            number->setForeground(Qt::blue);
        }
        table_->setItem(row, 1, name);
    }
    layout->addWidget(table_, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(tr("Hasło:"), this));
    // Caps the entry at 16 characters, the stored password length; the validator refuses any text
    // with a character the stored code page lacks.
    password_->setMaxLength(static_cast<int>(users::kPasswordChars));
    password_->setValidator(new StorableTextValidator(password_));
    side->addWidget(password_);
    passwordNote_ = new QLabel(tr("Hasło musi mieć co najmniej 4 znaki."), this);
    passwordNote_->setObjectName(QStringLiteral("passwordNote"));
    passwordNote_->setStyleSheet(QStringLiteral("color: #b00000"));
    passwordNote_->setVisible(false);
    side->addWidget(passwordNote_);
    auto* group = new QGroupBox(tr("Uprawnienia użytkownika"), this);
    auto* groupLayout = new QVBoxLayout(group);
    for (const RightCaption& right : kRights) {
        const QString caption = right.caption ? tr(right.caption) : tr("Wydruki").toLower();
        auto* box = new QCheckBox(caption, group);
        groupLayout->addWidget(box);
        rights_.push_back(box);
        // bits_ runs parallel to rights_, so box i stands for bits_[i]; showSelected relies on the
        // same indexes.
        bits_.push_back(right.bit);
        connect(box, &QCheckBox::toggled, this, [this, bit = right.bit](bool on) {
            // Skips changes made by showSelected, changes when anyone but user 1 is logged in, and
            // user 1's own boxes.
            if (filling_ || !canEdit() || selected_ == 1)
                return;
            // selected_ counts from 1, so user 3 is users[2]; ticking a box ORs its bit in,
            // unticking clears it with AND NOT.
            uint16_t& rights = services_.users().users[static_cast<std::size_t>(selected_ - 1)].rights;
            rights = on ? static_cast<uint16_t>(rights | bit) : static_cast<uint16_t>(rights & ~bit);
        });
    }
    side->addWidget(group);
    side->addStretch();
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("&Zamknij"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    side->addWidget(buttons);
    layout->addLayout(side);

    connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) {
        // The first argument is the new current row; -1 means no cell is current and is ignored,
        // while row 0 selects user 1.
        if (row >= 0)
            selectUser(row + 1);
    });
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_ || item->column() != 1 || !canEdit())
            return;
        // A name is cut to 16 characters, below the 24 the stored field holds; text with an
        // unstorable character falls back to the name already stored.
        std::string name = users::firstCharacters(item->text().toStdString(), users::kEditorNameChars);
        if (!users::isStorableText(name))
            name = services_.users().users[static_cast<std::size_t>(item->row())].name;
        services_.users().users[static_cast<std::size_t>(item->row())].name = name;
        // The cleaned name goes back into the cell with filling_ raised, so this handler does not
        // run again for its own write.
        filling_ = true;
        item->setText(QString::fromStdString(name));
        filling_ = false;
        // Whether the password entry opens depends on the name being non-empty, so the panel is
        // redrawn when the selected user is renamed.
        if (item->row() + 1 == selected_)
            showSelected();
    });
    // A password is stored once it could log in: at least 4 characters, as a new password needs. Until then
    // the user has none, and the note says why.
    connect(password_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited comes only from typing, never from showSelected's setText, so no filling_
        // check is needed here.
        if (!canEdit() || selected_ == 1)
            return;
        const std::string typed = text.toStdString();
        // For example "abc" leaves the stored password empty and shows the note, while "abcd" is
        // stored; clearing the field hides the note.
        const bool acceptable = users::isAcceptableNewPassword(typed);
        services_.users().users[static_cast<std::size_t>(selected_ - 1)].password =
            acceptable ? typed : std::string();
        passwordNote_->setVisible(!text.isEmpty() && !acceptable);
    });
    resize(700, 460);
    services_.restorePosition(*this, true);
    // selectUser(1) is also called directly so the panel shows user 1 whether or not
    // setCurrentCell emits currentCellChanged.
    table_->setCurrentCell(0, 1);
    selectUser(1);
}

bool TFormProgUser::canEdit() const {
    return services_.ws().currentUser == 1;
}

void TFormProgUser::selectUser(int user) {
    selected_ = user;
    showSelected();
}

void TFormProgUser::showSelected() {
    filling_ = true;
    const users::ProgramUser& user = services_.users().users[static_cast<std::size_t>(selected_ - 1)];
    // A named user without a password gets one typed here by user 1, in the clear while typing.
    const bool typing = canEdit() && selected_ != 1 && !user.name.empty() && user.password.empty();
    password_->setEchoMode(typing ? QLineEdit::Normal : QLineEdit::Password);
    password_->setEnabled(typing);
    password_->setText(QString::fromStdString(user.password));
    passwordNote_->setVisible(false);
    // Boxes are set while filling_ is raised, so their toggled handler writes nothing back.
    for (std::size_t i = 0; i < rights_.size(); ++i) {
        rights_[i]->setChecked((user.rights & bits_[i]) != 0);
        rights_[i]->setEnabled(canEdit() && selected_ != 1);
    }
    filling_ = false;
}

void TFormProgUser::done(int result) {
    services_.savePosition(*this);
    services_.saveUsers();
    QDialog::done(result);
}

}  // namespace panlink
