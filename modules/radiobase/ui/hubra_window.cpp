/*
 * Window for the radio base. It owns a `HubraLink` built on the engine's port and scheduler,
 * together with a device table, status labels, settings controls and command buttons. The link
 * reports through `onEvent`, and the workbench's view, image-range and close events drive reloads.
 * While open, the window installs a `ModuleRoute` so the main window's read, write and abort act
 * through the link. `release` removes that route and closes the link once, whether from
 * `closeEvent` or the destructor. The settings controls write straight into working-image bytes
 * and are repainted from the image against the panel image.
 */
#include "modules/radiobase/ui/hubra_window.h"

#include <QAccessible>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/device_kind.h"
#include "engine/engine.h"
#include "modules/radiobase/hubra_memory.h"
#include "modules/radiobase/hubra_registry.h"
#include "modules/radiobase/hubra_status.h"
#include "modules/radiobase/ui/hubra_device_model.h"
#include "modules/radiobase/ui/new_device_dialog.h"
#include "shell/workbench/engine_events.h"
#include "shell/workbench/workbench.h"

namespace panlink {

using radiobase::HubraEvent;
using radiobase::HubraStatusLine;
using radiobase::Tint;

namespace {

// The same change colour as the device table uses.
const QColor kChanged(255, 157, 157);
// The bus mode value that `refreshStatus` treats as the Kestra expander mode.
constexpr uint8_t kKestraBus = 10;
// Working-image byte whose bit 0 is the LED trouble signal and bit 1 the sound signal. Its other
// bits are kept unchanged.
constexpr std::size_t kTroubleSignalling = 2;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// `Plain` and any unlisted tint give an invalid colour, so `paintLabel` adds no background.
QColor tintColour(Tint tint) {
    switch (tint) {
        case Tint::Green:
            return QColor(0, 160, 0);
        case Tint::LightGreen:
            return QColor(144, 238, 144);
        case Tint::Yellow:
            return QColor(255, 255, 0);
        case Tint::Red:
            return QColor(Qt::red);
        case Tint::Plain:
            break;
    }
    return {};
}

// Replaces the label's whole style sheet each time. Invalid colours are left out, so the label
// falls back to its default look.
void paintLabel(QLabel* label, const QColor& background, const QColor& ink = {}) {
    QString style = QStringLiteral("QLabel { padding: 1px 4px;");
    if (background.isValid())
        style += QStringLiteral(" background: %1;").arg(background.name());
    if (ink.isValid())
        style += QStringLiteral(" color: %1;").arg(ink.name());
    label->setStyleSheet(style + QStringLiteral(" }"));
}

// When not changed, the parent's Base, Button and Window colours are restored, or the default
// palette's if there is no parent. All three roles are set so line edits, combo boxes and check
// boxes are all tinted.
void markChanged(QWidget* control, bool changed) {
    control->setAutoFillBackground(changed);
    QPalette palette = control->palette();
    const QPalette standard = control->parentWidget() ? control->parentWidget()->palette() : QPalette();
    palette.setColor(QPalette::Base, changed ? kChanged : standard.color(QPalette::Base));
    palette.setColor(QPalette::Button, changed ? kChanged : standard.color(QPalette::Button));
    palette.setColor(QPalette::Window, changed ? kChanged : standard.color(QPalette::Window));
    control->setPalette(palette);
}

}  // namespace

// A row of numbered lamps: the base's outputs, inputs or expander tampers, lit red where the bit is set.
class BitStrip : public QWidget {
public:
    // Fixed size of `count` cells of `kCell` pixels plus a one-pixel border: 48 lamps make 433 by
    // 10 pixels.
    BitStrip(const QString& name, int count, QWidget* parent) : QWidget(parent), count_(count) {
        setObjectName(name);
        setMinimumSize(count * kCell + 1, kCell + 1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // Lamp i is bit i % 8 of byte i / 8, lowest bit first. Reading stops at `count_` or at the end
    // of the bytes, so lamps without a byte stay unlit. For example, a single byte 0x05 lights
    // lamps 1 and 3.
    void setBits(const uint8_t* bytes, std::size_t size) {
        QString lit;
        bits_.assign(static_cast<std::size_t>(count_), false);
        for (int i = 0; i < count_ && static_cast<std::size_t>(i / 8) < size; ++i) {
            bits_[static_cast<std::size_t>(i)] = (bytes[i / 8] >> (i % 8) & 1) != 0;
            if (bits_[static_cast<std::size_t>(i)])
                lit += (lit.isEmpty() ? QString() : QStringLiteral(", ")) + QString::number(i + 1);
        }
        // What a screen reader says: the numbers lit.
        setAccessibleDescription(lit.isEmpty() ? tr("brak") : lit);
        // The tooltip uses the accessible name, which `buildTop` sets before the first `setBits`.
        setToolTip(accessibleName() + QStringLiteral(": ") + accessibleDescription());
        update();
    }
    QSize sizeHint() const override { return minimumSize(); }

protected:
    // Each lamp is an 8-by-8 square with a one-pixel gap, drawn red if lit and dark green
    // otherwise, with a dark outline.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int i = 0; i < count_; ++i) {
            const QRect cell(i * kCell, 0, kCell - 1, kCell - 1);
            const bool lit = static_cast<std::size_t>(i) < bits_.size() && bits_[static_cast<std::size_t>(i)];
            painter.fillRect(cell, lit ? QColor(Qt::red) : QColor(0, 110, 0));
            painter.setPen(QColor(40, 40, 40));
            painter.drawRect(cell);
        }
    }

private:
    static constexpr int kCell = 9;
    int count_;
    std::vector<bool> bits_;
};

TFormRbz::TFormRbz(Workbench& workbench, QWidget* parent)
    : QWidget(parent), workbench_(workbench), ws_(workbench.ws()) {
    setObjectName(QStringLiteral("TFormRbz"));
    setWindowTitle(tr("Kontroler Systemu Bezprzewodowego"));
    setAttribute(Qt::WA_DeleteOnClose);

    Engine& engine = workbench_.engine();
    // The link is created first because the model holds a reference to it. `onEvent` is hooked up
    // before `open`, so the first events already reach the window.
    link_ = std::make_unique<radiobase::HubraLink>(ws_, engine.port(), engine.scheduler());
    link_->onEvent = [this](HubraEvent event) { onEvent(event); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(3);
    layout->addWidget(buildTop());
    layout->addWidget(buildSettings());
    layout->addWidget(buildButtons());
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("notice"));
    notice_->setWordWrap(true);
    notice_->hide();
    layout->addWidget(notice_);

    // The model asks the window's clock for the link-quality percentage.
    model_ = new HubraDeviceModel(ws_, *link_, this);
    model_->setNow([this] { return now(); });
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("devices"));
    table_->setAccessibleName(tr("Urządzenia"));
    table_->setModel(model_);
    table_->setItemDelegate(new HubraDeviceDelegate(table_));
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 9);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key press starts editing, so typing in a cell replaces its value through the delegate's
    // mask.
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // The counter column appears only in service mode.
    table_->setColumnHidden(HubraDeviceModel::Counter, !workbench_.serviceMode());
    // Columns are sized to their contents first, then the fixed widths below, measured from sample
    // texts, override that for their columns. Quality stretches to fill the rest.
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setSectionResizeMode(HubraDeviceModel::Quality, QHeaderView::Stretch);
    const QFontMetrics metrics = table_->fontMetrics();
    table_->setColumnWidth(HubraDeviceModel::Tamper, metrics.horizontalAdvance(tr("Był sabotaż")) + 14);
    table_->setColumnWidth(HubraDeviceModel::Battery, metrics.horizontalAdvance(tr("było niskie zaś.")) + 14);
    table_->setColumnWidth(HubraDeviceModel::Counter, metrics.horizontalAdvance(tr("Licznik")) + 14);
    table_->setColumnWidth(HubraDeviceModel::Name, metrics.horizontalAdvance(QStringLiteral("MMMMMMMMMMMMMM")));
    table_->setColumnWidth(HubraDeviceModel::Type,
                           metrics.horizontalAdvance(QStringLiteral("WV-31 (czujka wibr.+magn.)")) + 12);
    table_->setColumnWidth(HubraDeviceModel::Configuration,
                           metrics.horizontalAdvance(QStringLiteral("Dźwięk 4, Czas 9 min.")) + 12);
    table_->setColumnWidth(HubraDeviceModel::Level, metrics.horizontalAdvance(QStringLiteral("brak komunikacji")) + 12);
    layout->addWidget(table_, 1);

    EngineEvents& events = workbench_.events();
    connect(&events, &EngineEvents::viewChanged, this, [this](View view) { refreshView(view); });
    // Any change in the image range reloads the whole table, whatever range was reported.
    connect(&events, &EngineEvents::imageRangeChanged, this, [this](int, int) { model_->reload(); });
    // Inside an MDI frame the frame is closed, so no empty frame stays behind.
    connect(&events, &EngineEvents::closeRequested, this, [this](Window window) {
        if (window != Window::RadioBase)
            return;
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->close();
        else
            close();
    });

    // The main window's Read, Write and Abort for kinds 225-239 come here while the window is open.
    ModuleRoute route;
    // The notice is cleared only when the read has actually started.
    route.read = [this] {
        if (!link_->read())
            return false;
        notice({}, false);
        return true;
    };
    route.write = [this] {
        // The flag is reset before each write, so the route reports true either when a transfer
        // runs or when `writeChanges` asked whether to write everything.
        askedAboutWholeWrite_ = false;
        writeChanges(false);
        return link_->transferRunning() || askedAboutWholeWrite_;
    };
    route.abort = [this] {
        link_->abort();
        notice(tr("Przerwano transmisję."), true);
    };
    // The main window's commands are ready only with a connected link of a supported version that
    // is not busy, stopped or registering.
    route.ready = [this] {
        return link_->connected() && radiobase::HubraLink::isSupportedVersion(link_->version()) && !link_->busy() &&
               !link_->stopped() && !link_->registering();
    };
    route.busy = [this] { return link_->busy(); };
    engine.panelCommands().setRadioBaseRoute(std::move(route));

    // After the link opens, the settings and status are painted from the current image, and the
    // Commands view is refreshed to show the new route.
    link_->open();
    refreshSettings();
    refreshStatus();
    ws_.ui().refresh(View::Commands);
}

TFormRbz::~TFormRbz() {
    release();
}

// Guarded by `released_`, so a close followed by destruction releases once. The route is replaced
// by an empty one before the link closes.
void TFormRbz::release() {
    if (released_)
        return;
    released_ = true;
    if (dialog_)
        dialog_->close();
    workbench_.engine().panelCommands().setRadioBaseRoute({});
    link_->close();
    ws_.ui().refresh(View::Commands);
}

void TFormRbz::closeEvent(QCloseEvent* event) {
    release();
    QWidget::closeEvent(event);
}

// Local time as a day count through `radiobase::dayCount`, used for the link quality and for
// restarting the link test.
double TFormRbz::now() const {
    const QDateTime moment = QDateTime::currentDateTime();
    const QDate date = moment.date();
    const QTime time = moment.time();
    return radiobase::dayCount(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

// The grid has five rows. Row 0 is the bold status line across six columns. Row 1 holds supply,
// bus mode, address and the sync lamp. Row 2 holds synchronisation and statistics. Row 3 holds the
// test start and jamming. Row 4 holds the lamp strips. Column 5 takes the spare width.
QWidget* TFormRbz::buildTop() {
    auto* top = new QWidget(this);
    auto* grid = new QGridLayout(top);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    // Labels are made selectable by mouse so their text can be copied.
    const auto label = [top](const char* name) {
        auto* l = new QLabel(top);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    status_ = label("statusLine");
    QFont bold = status_->font();
    bold.setBold(true);
    status_->setFont(bold);
    grid->addWidget(status_, 0, 0, 1, 6);

    grid->addWidget(new QLabel(tr("Zasilanie:"), top), 1, 0);
    supply_ = label("supply");
    supply_->setFont(bold);
    grid->addWidget(supply_, 1, 1);
    grid->addWidget(new QLabel(tr("Tryb pracy magistrali komunikacyjnej:"), top), 1, 2);
    bus_ = label("busMode");
    grid->addWidget(bus_, 1, 3);
    address_ = label("busAddress");
    grid->addWidget(address_, 1, 4);
    syncLamp_ = label("syncLamp");
    syncLamp_->setToolTip(tr("Synchronizacja"));
    grid->addWidget(syncLamp_, 1, 5);

    sync_ = label("synchronisation");
    grid->addWidget(sync_, 2, 0, 1, 2);
    statistics_ = label("statistics");
    grid->addWidget(statistics_, 2, 2, 1, 4);

    testStart_ = label("testStart");
    grid->addWidget(testStart_, 3, 0, 1, 2);
    jamming_ = label("jamming");
    grid->addWidget(jamming_, 3, 2);
    amplitude_ = label("jammingAmplitude");
    grid->addWidget(amplitude_, 3, 3);
    jammingCounter_ = label("jammingCounter");
    grid->addWidget(jammingCounter_, 3, 4, 1, 2);

    auto* lamps = new QHBoxLayout;
    lamps->setSpacing(6);
    // Lamp counts: 48 outputs, 24 inputs and 6 expander tampers, filled from the live data in
    // `refreshStatus`.
    outputs_ = new BitStrip(QStringLiteral("outputs"), 48, top);
    outputs_->setAccessibleName(tr("Wyjścia"));
    inputs_ = new BitStrip(QStringLiteral("inputs"), 24, top);
    inputs_->setAccessibleName(tr("Wejścia"));
    tampers_ = new BitStrip(QStringLiteral("expanderTampers"), 6, top);
    tampers_->setAccessibleName(tr("Sabotaże ekspanderów"));
    for (BitStrip* strip : {outputs_, inputs_, tampers_}) {
        lamps->addWidget(new QLabel(strip->accessibleName() + QLatin1Char(':'), top));
        lamps->addWidget(strip);
    }
    lamps->addStretch(1);
    grid->addLayout(lamps, 4, 0, 1, 6);
    grid->setColumnStretch(5, 1);
    return top;
}

QWidget* TFormRbz::buildSettings() {
    settings_ = new QWidget(this);
    auto* row = new QHBoxLayout(settings_);
    row->setContentsMargins(0, 0, 0, 0);
    auto* periodLabel = new QLabel(tr("Okres odpytywania"), settings_);
    period_ = new QComboBox(settings_);
    period_->setObjectName(QStringLiteral("pollingPeriod"));
    // The combo index is stored directly as the polling period byte, 0 to 2.
    period_->addItems({tr("12 sek."), tr("24 sek."), tr("36 sek.")});
    periodLabel->setBuddy(period_);
    row->addWidget(periodLabel);
    row->addWidget(period_);
    auto* trouble = new QGroupBox(tr("Sygnalizacja problemu"), settings_);
    auto* troubleRow = new QHBoxLayout(trouble);
    troubleRow->setContentsMargins(6, 0, 6, 0);
    byLed_ = new QCheckBox(tr("Diodą Led"), trouble);
    byLed_->setObjectName(QStringLiteral("troubleByLed"));
    bySound_ = new QCheckBox(tr("Dźwiękiem"), trouble);
    bySound_->setObjectName(QStringLiteral("troubleBySound"));
    troubleRow->addWidget(byLed_);
    troubleRow->addWidget(bySound_);
    row->addWidget(trouble);
    auto* identifierLabel = new QLabel(tr("Identyfikator dostępu:"), settings_);
    identifier_ = new QLineEdit(settings_);
    identifier_->setObjectName(QStringLiteral("accessIdentifier"));
    identifier_->setMaxLength(16);
    identifier_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,16}")), identifier_));
    identifier_->setMinimumWidth(identifier_->fontMetrics().horizontalAdvance(QStringLiteral("DDDDDDDDDDDDDDDDDD")));
    identifierLabel->setBuddy(identifier_);
    row->addWidget(identifierLabel);
    row->addWidget(identifier_);
    row->addStretch(1);

    connect(period_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Nothing is written when there is no selection (-1) or the index equals the stored byte.
        if (index < 0 || ws_.workImage.at(radiobase::kPollingPeriod) == index)
            return;
        ws_.workImage.at(radiobase::kPollingPeriod) = static_cast<uint8_t>(index);
        refreshSettings();
    });
    // Merges the two check boxes into bits 0 and 1 and keeps the other bits. For example, byte
    // 0x84 with LED on and sound off becomes 0x85. Nothing is written when the byte does not
    // change.
    const auto signalling = [this] {
        uint8_t& byte = ws_.workImage.at(kTroubleSignalling);
        const uint8_t value = static_cast<uint8_t>((byte & ~0x03) | (byLed_->isChecked() ? 0x01 : 0) |
                                                   (bySound_->isChecked() ? 0x02 : 0));
        if (value == byte)
            return;
        byte = value;
        refreshSettings();
    };
    connect(byLed_, &QCheckBox::toggled, this, signalling);
    connect(bySound_, &QCheckBox::toggled, this, signalling);
    connect(identifier_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Typed hex digits are turned to upper case in place, keeping the cursor where it was.
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = identifier_->cursorPosition();
            identifier_->setText(upper);
            identifier_->setCursorPosition(cursor);
        }
        // Stored once all sixteen digits are there.
        if (upper.size() != 16)
            return;
        // Each pair of digits becomes one byte from `kAccessIdentifier` on: "1F" at characters 0
        // and 1 gives 0x1F in the first byte.
        for (int i = 0; i < 8; ++i)
            ws_.workImage.at(radiobase::kAccessIdentifier + static_cast<std::size_t>(i)) =
                static_cast<uint8_t>(upper.mid(2 * i, 2).toUInt(nullptr, 16));
        refreshSettings();
    });
    return settings_;
}

QWidget* TFormRbz::buildButtons() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const auto button = [bar, row](const QString& text, const char* name) {
        auto* b = new QPushButton(text, bar);
        b->setObjectName(QString::fromLatin1(name));
        row->addWidget(b);
        return b;
    };
    synchronise_ = button(tr("Zsynchronizuj"), "synchronise");
    newDevice_ = button(tr("Nowe urządzenie"), "newDevice");
    deleteDevice_ = button(tr("Usuń urządzenie"), "deleteDevice");
    testMode_ = button(tr("Tryb testowy"), "testMode");
    testMode_->setCheckable(true);
    clearTampers_ = button(tr("Kasuj pam. sabotaży"), "clearTampers");
    restartTest_ = button(tr("Restart testu"), "restartTest");
    row->addStretch(1);

    // Each button calls the link directly; whether it may be pressed is decided in
    // `refreshStatus`.
    connect(synchronise_, &QPushButton::clicked, this, [this] { link_->synchronise(); });
    connect(newDevice_, &QPushButton::clicked, this, [this] { openNewDeviceDialog(); });
    connect(deleteDevice_, &QPushButton::clicked, this, [this] { deleteSelectedDevice(); });
    // The state is read from the button, however it was toggled.
    connect(testMode_, &QPushButton::toggled, this, [this](bool on) {
        // The link is asked only when the button's state differs from the link's test mode.
        if (on != link_->testMode())
            link_->setTestMode(on);
    });
    connect(clearTampers_, &QPushButton::clicked, this, [this] { link_->clearTamperMemory(); });
    // Restarts the test at the present day count and repaints the status so the new start time
    // shows.
    connect(restartTest_, &QPushButton::clicked, this, [this] {
        link_->restartLinkTest(now());
        refreshStatus();
    });
    return bar;
}

// Only one dialog at a time: an open one is raised and returned. Returns null without opening when
// the link is busy or not connected. The dialog is window-modal and deletes itself on close.
TFormNowaCz* TFormRbz::openNewDeviceDialog() {
    if (dialog_) {
        dialog_->raise();
        return dialog_;
    }
    if (link_->busy() || !link_->connected())
        return nullptr;
    dialog_ = new TFormNowaCz(workbench_, *link_, workbench_.dialogParent());
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    dialog_->setWindowModality(Qt::WindowModal);
    // After a registration the table is reloaded and the first slot filled is selected.
    connect(dialog_, &TFormNowaCz::deviceRegistered, this, [this](int first) {
        model_->reload();
        table_->selectRow(first);
    });
    connect(dialog_, &QDialog::finished, this, [this] {
        // What was registered goes to the base without a question, and the base synchronises.
        if (dialog_ && dialog_->registered() > 0) {
            writeChanges(true);
            link_->synchronise();
        }
        refreshStatus();
    });
    dialog_->open();
    return dialog_;
}

// Acts only on a valid current cell of an in-use slot while the link is idle. The question is
// answered asynchronously, and the guarded pointer drops the answer if the window is gone by then.
void TFormRbz::deleteSelectedDevice() {
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid() || link_->busy())
        return;
    const int slot = current.row();
    const radiobase::SlotRow& row = model_->row(slot);
    if (!row.inUse)
        return;
    const std::string question = ws_.tr("Usunąć urządzenie") + " " + std::to_string(row.number) + ": \"" +
                                 row.name + "\"?";
    QPointer<TFormRbz> self(this);
    workbench_.askThen(question, Buttons::YesNo, std::nullopt, [self, slot](Answer answer) {
        if (!self || answer != Answer::Yes)
            return;
        // After deleting in the workspace, the table reloads, the change goes to the base without
        // a further question, and the base synchronises.
        radiobase::deleteDevice(self->ws_, slot);
        self->model_->reload();
        self->writeChanges(true);
        self->link_->synchronise();
    });
}

void TFormRbz::writeChanges(bool quiet) {
    // Since a data file was opened the as-read copy is the file's: the whole memory goes.
    const bool changesOnly = asReadIsTheBases_;
    // A started transfer ends the call here.
    if (link_->write(changesOnly))
        return;
    // A failure with a pending error shows that error and asks nothing more.
    if (!ws_.pendingError().empty()) {
        workbench_.showPendingMessage();
        return;
    }
    // When nothing was written, the question is asked only for a non-quiet changes-only write on a
    // connected link. The flag tells `route.write` that the command was dealt with.
    if (quiet || !changesOnly || !link_->connected())
        return;
    askedAboutWholeWrite_ = true;
    QPointer<TFormRbz> self(this);
    workbench_.askThen(ws_.tr("Nie zmieniono danych.") + "\r\r" + ws_.tr("Zapisać wszystko?"), Buttons::YesNo,
                       std::nullopt, [self](Answer answer) {
                           if (!self || answer != Answer::Yes)
                               return;
                           // On Yes the base synchronises, the whole memory is written and any
                           // pending message is shown.
                           self->link_->synchronise();
                           self->link_->write(false);
                           self->workbench_.showPendingMessage();
                       });
}

// Empty text hides the notice, and `trouble` colours it dark red.
void TFormRbz::notice(const QString& text, bool trouble) {
    notice_->setText(text);
    notice_->setStyleSheet(trouble ? QStringLiteral("QLabel { color: #b00000; }") : QString());
    notice_->setVisible(!text.isEmpty());
}

// A completed read or write makes the as-read copy the base's, so later writes send only changes.
// A refused identifier reloads the table and settings from the workspace.
void TFormRbz::onEvent(HubraEvent event) {
    switch (event) {
        case HubraEvent::Connected:
            notice({}, false);
            break;
        case HubraEvent::ReadCompleted:
            asReadIsTheBases_ = true;
            notice(tr("Odczytano dane Kontrolera."), false);
            model_->reload();
            refreshSettings();
            break;
        case HubraEvent::WriteCompleted:
            asReadIsTheBases_ = true;
            notice(tr("Zapisano dane do Kontrolera."), false);
            model_->reload();
            refreshSettings();
            break;
        case HubraEvent::IdentifierRefused:
            notice(tr("Zły identyfikator dostępu do urządzenia !"), true);
            model_->reload();
            refreshSettings();
            break;
        case HubraEvent::LineLost:
            notice(tr("Port RS-232 został zamknięty: połączenie z Kontrolerem przerwane."), true);
            break;
        case HubraEvent::DeviceHeard:
            // `DeviceHeard` only goes to an open registration dialog and returns before the status
            // refresh that every other event ends with.
            if (dialog_)
                dialog_->deviceHeard();
            return;
        case HubraEvent::Polled:
            model_->refreshLive();
            break;
        case HubraEvent::UnsupportedVersion:
        case HubraEvent::Disconnected:
        case HubraEvent::NothingToWrite:
            break;
    }
    refreshStatus();
    ws_.ui().refresh(View::Commands);
}

// The Editor view reloads everything unless the data no longer belongs to a radio base, in which
// case the window closes. Indicators and StatusBar repaint only the status.
void TFormRbz::refreshView(View view) {
    switch (view) {
        case View::Editor:
            if (!isRadioBase(ws_.deviceKind)) {
                // The data became another device's: the radio base's window goes.
                if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
                    frame->close();
                else
                    close();
                return;
            }
            // A data file opened (a read leaves the flag set before it refreshes).
            if (!ws_.readFromPanel)
                asReadIsTheBases_ = false;
            model_->reload();
            refreshSettings();
            refreshStatus();
            break;
        case View::Indicators:
        case View::StatusBar:
            refreshStatus();
            break;
        default:
            break;
    }
}

void TFormRbz::refreshSettings() {
    const auto work = ws_.workImage.all();
    const auto read = ws_.panelImage.all();
    // Signals are blocked so that setting the controls from the image does not run their handlers
    // and write back.
    const QSignalBlocker blockPeriod(period_);
    const QSignalBlocker blockLed(byLed_);
    const QSignalBlocker blockSound(bySound_);
    // Bytes above 2 show as the last item, while the change mark still compares the raw bytes. For
    // example, byte 5 shows index 2 and stays marked if the panel holds 2.
    period_->setCurrentIndex(std::min<int>(work[radiobase::kPollingPeriod], 2));
    markChanged(period_, work[radiobase::kPollingPeriod] != read[radiobase::kPollingPeriod]);
    byLed_->setChecked((work[kTroubleSignalling] & 0x01) != 0);
    bySound_->setChecked((work[kTroubleSignalling] & 0x02) != 0);
    markChanged(byLed_, ((work[kTroubleSignalling] ^ read[kTroubleSignalling]) & 0x01) != 0);
    markChanged(bySound_, ((work[kTroubleSignalling] ^ read[kTroubleSignalling]) & 0x02) != 0);
    const QString identifier = qs(radiobase::accessIdentifierText(work));
    // A partial identifier being typed is kept. The text is replaced only when the field lacks
    // focus or already holds all sixteen digits.
    if (!identifier_->hasFocus() || identifier_->text().size() == 16)
        identifier_->setText(identifier);
    markChanged(identifier_, identifier != qs(radiobase::accessIdentifierText(read)));
}

void TFormRbz::refreshStatus() {
    const HubraStatusLine line = link_->statusLine();
    QColor background;
    QColor ink;
    // The `Window` colour leaves both colours invalid, giving the label's default look.
    switch (line.colour) {
        case HubraStatusLine::Colour::Green:
            background = QColor(0, 128, 0);
            ink = QColor(Qt::yellow);
            break;
        case HubraStatusLine::Colour::Yellow:
            background = QColor(Qt::yellow);
            break;
        case HubraStatusLine::Colour::Red:
            background = QColor(Qt::red);
            ink = QColor(Qt::white);
            break;
        case HubraStatusLine::Colour::Window:
            break;
    }
    status_->setText(tr(line.text.c_str()));
    paintLabel(status_, background, ink);

    const radiobase::HubraLive& live = link_->live();
    const bool connected = link_->connected() && radiobase::HubraLink::isSupportedVersion(link_->version());
    const auto image = ws_.workImage.all();
    if (connected && live.supplyRaw != 0) {
        const radiobase::ShownText supply = radiobase::supplyText(live.supplyRaw);
        supply_->setText(qs(supply.text));
        paintLabel(supply_, tintColour(supply.tint), QColor(Qt::white));
    } else {
        supply_->setText(QStringLiteral("??"));
        paintLabel(supply_, {});
    }
    bus_->setText(connected ? tr(radiobase::busModeText(live.busMode).c_str()) : QStringLiteral("-"));
    const std::optional<std::string> address = radiobase::busAddressText(live.busMode, live.busAddress);
    // The address is hidden when not connected or when the bus mode has no address. Its text is
    // still updated while hidden.
    address_->setVisible(connected && address.has_value());
    if (address)
        address_->setText(tr("Adres:") + QLatin1Char(' ') + qs(*address));
    syncLamp_->setText(QStringLiteral("●"));
    paintLabel(syncLamp_, {}, connected && live.syncLamp ? QColor(0, 200, 0) : QColor(Qt::gray));

    // Synchronisation, test start and jamming come from working-image bytes, so they show even
    // without a connection.
    const radiobase::ShownText sync = radiobase::synchronisationText(image[radiobase::kSyncFlags]);
    sync_->setText(tr("Synchronizacja:") + tr(sync.text.c_str()));
    paintLabel(sync_, tintColour(sync.tint));
    statistics_->setText(live.statisticsKnown
                             ? tr(radiobase::statisticsText(live.statistics, image[radiobase::kPollingPeriod]).c_str())
                             : QString());
    testStart_->setText(tr(radiobase::linkTestStartText(radiobase::linkTestStart(image)).c_str()));
    const radiobase::JammingText jamming = radiobase::jammingText(
        image[radiobase::kSyncFlags], image[radiobase::kJammingAmplitude], image[radiobase::kJammingCounter]);
    jamming_->setText(tr(jamming.state.text.c_str()));
    paintLabel(jamming_, tintColour(jamming.state.tint));
    amplitude_->setText(qs(jamming.amplitude));
    jammingCounter_->setText(tr(jamming.counter.c_str()));
    outputs_->setBits(live.outputs.data(), live.outputs.size());
    inputs_->setBits(live.inputs.data(), live.inputs.size());
    // The expander tampers are a single byte, of which the strip shows six bits.
    tampers_->setBits(&live.expanderTampers, 1);

    // In the Kestra expander mode the base takes no settings and no devices from the program.
    const bool kestra = live.busMode == kKestraBus;
    // While the link is busy or the bus is in expander mode, the table is locked and the settings
    // are disabled. A new device also needs a connected, unstopped link. Deletion needs only an
    // idle link outside expander mode. The remaining buttons need a connected, unstopped link.
    const bool idle = !link_->busy();
    model_->setLocked(kestra || !idle);
    settings_->setEnabled(!kestra && idle);
    outputs_->setEnabled(!kestra);
    inputs_->setEnabled(!kestra);
    newDevice_->setEnabled(connected && idle && !kestra && !link_->stopped());
    deleteDevice_->setEnabled(idle && !kestra);
    for (QPushButton* button : {synchronise_, testMode_, clearTampers_, restartTest_})
        button->setEnabled(connected && !link_->stopped());
    // Blocked so that matching the button to the link does not fire its toggled handler.
    const QSignalBlocker blockTest(testMode_);
    testMode_->setChecked(link_->testMode());
}

}  // namespace panlink
