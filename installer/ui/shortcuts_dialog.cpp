/*
 * Builds the modal shortcuts dialog and writes the shortcuts the user ticks. The owner calls
 * applyLanguage for the texts and setInstallation for the places, folder and language before exec.
 * "Tak" calls createShortcuts, which records any failure in problem_ for the owner to read after
 * the dialog closes.
 */
#include "installer/ui/shortcuts_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "installer/payload.h"
#include "installer/ui/setup_resources.h"

namespace panlink::installer {

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm3"));
    setModal(true);
    group_ = new QGroupBox(this);
    desktop_ = new QCheckBox(group_);
    desktop_->setObjectName(QStringLiteral("desktop"));
    desktop_->setChecked(true);
    menu_ = new QCheckBox(group_);
    menu_->setObjectName(QStringLiteral("menu"));
    menu_->setChecked(true);
    auto* groupLayout = new QVBoxLayout(group_);
    groupLayout->addWidget(desktop_);
    groupLayout->addWidget(menu_);

    yes_ = new QPushButton(this);
    yes_->setObjectName(QStringLiteral("yes"));
    yes_->setDefault(true);
    no_ = new QPushButton(this);
    no_->setObjectName(QStringLiteral("no"));
    // The shortcuts are written before accept(), and the dialog closes even when writing fails;
    // the caller checks problem() afterwards.
    connect(yes_, &QPushButton::clicked, this, [this] {
        createShortcuts();
        accept();
    });
    connect(no_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes_);
    buttons->addWidget(no_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group_);
    layout->addLayout(buttons);
    setMinimumWidth(280);
    // The texts start in Polish until the owner calls applyLanguage.
    applyLanguage(Language::Polish);
}

void TForm3::applyLanguage(Language language) {
    const SetupTexts& texts = setupTexts(language);
    setWindowTitle(QString::fromStdString(texts.shortcutsCaption));
    group_->setTitle(QString::fromStdString(texts.shortcutsGroup));
    desktop_->setText(QString::fromStdString(texts.desktop));
    menu_->setText(QString::fromStdString(texts.startMenu));
    yes_->setText(QString::fromStdString(texts.yes));
    no_->setText(QString::fromStdString(texts.no));
}

void TForm3::setInstallation(const ShortcutPlaces& places, const QString& target, Language language) {
    places_ = places;
    target_ = target;
    language_ = language;
}

void TForm3::createShortcuts() {
    // Cleared first, so problem() reflects only this attempt.
    problem_.clear();
    std::string problem;
    // The icon is read as text from Setup's resources and is passed as its UTF-8 bytes; a missing
    // resource gives empty bytes.
    const QByteArray icon = setupResourceText(QStringLiteral("panlink.svg")).toUtf8();
    // The choice is read from the boxes' checked state, however they were ticked.
    const ShortcutChoice choice{.desktop = desktop_->isChecked(), .menu = menu_->isChecked()};
    // On failure writeShortcuts fills problem, which is kept for problem().
    if (!writeShortcuts(places_, pathFromUtf8(target_.toStdString()), language_,
                        std::string_view(icon.constData(), static_cast<std::size_t>(icon.size())), choice,
                        problem))
        problem_ = QString::fromStdString(problem);
}

}  // namespace panlink::installer
