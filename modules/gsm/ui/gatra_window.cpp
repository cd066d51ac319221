/*
 * Runs the GSM module window: it creates a GatraLink from the stored program settings, sends the
 * main window's Read, Write and Abort to that link while the window is open, and builds the tab
 * pages for a data version through GatraPageBuilder. The link reports through onEvent, which may
 * rebuild the pages for the version the module identified with, shows notices and repaints the
 * status bar. Engine view changes reload the field binding and refill the visible pages, and a
 * data file of another version reshapes the pages and makes the link forget the module. release
 * runs once, from closeEvent or the destructor, clearing the route and closing the link.
 */
#include "modules/gsm/ui/gatra_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/device_kind.h"
#include "engine/engine.h"
#include "modules/gsm/gatra_data.h"
#include "modules/gsm/gatra_map.h"
#include "modules/gsm/gatra_version.h"
#include "modules/gsm/ui/gatra_pages.h"
#include "shell/workbench/engine_events.h"
#include "shell/workbench/workbench.h"

namespace panlink {

namespace {

using gsm::GatraEvent;
using gsm::GatraStatusLine;

// Program settings of the module's link, shared with panlink-cli: the speed the module last answered at
// (where the search starts) and the fixed login code of Gatra S1 and S2.
constexpr const char* kSpeedSetting = "GatraSpeed";
// Read once, in the constructor; a changed value takes effect only when the window is next opened.
constexpr const char* kLiteLoginSetting = "GatraLoginCode";
// Used only when the program settings hold no GatraLoginCode.
constexpr const char* kDefaultLiteLogin = "000000";

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Only yellow and green get fixed colours; Window, and any value the switch does not name, falls
// back to the palette colour the caller passes.
QColor lineColour(GatraStatusLine::Colour colour, const QColor& window) {
    switch (colour) {
        case GatraStatusLine::Colour::Yellow:
            return QColor(255, 255, 0);
        case GatraStatusLine::Colour::Green:
            return QColor(0, 255, 0);
        case GatraStatusLine::Colour::Window:
            break;
    }
    return window;
}

// Each call replaces the label's whole style sheet, so the last call decides both colours. A style
// sheet also overrides the label's palette.
void paint(QLabel* label, const QColor& background, const QColor& ink) {
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; padding: 1px 4px; }")
                             .arg(background.name(), ink.name()));
}

// The minimum width is two 'M's plus 8 pixels, so a one-letter indicator keeps its width whichever
// letter it shows.
QLabel* indicatorLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    // Bold: the letters stand on the bar's green once the module is logged in.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 8);
    return label;
}

}  // namespace

// The link is made before the pages, because adaptToVersion passes the version to the link. The
// status bar is built before adaptToVersion, so that call can already repaint it.
TFormGatra::TFormGatra(Workbench& workbench, QWidget* parent)
    : QWidget(parent), workbench_(workbench), ws_(workbench.ws()) {
    setObjectName(QStringLiteral("TFormGatra"));
    setWindowTitle(tr("Moduł GSM"));
    setAttribute(Qt::WA_DeleteOnClose);

    gsm::GatraLink::Settings settings;
    QSettings& stored = workbench_.settings();
    // With no stored speed the search starts at 4800.
    settings.lineSpeed = stored.value(kSpeedSetting, 4800).toUInt();
    settings.liteLoginCode = stored.value(kLiteLoginSetting, kDefaultLiteLogin).toString().toStdString();
    settings.keepOwnData = true;
    Engine& engine = workbench_.engine();
    link_ = std::make_unique<gsm::GatraLink>(ws_, engine.port(), engine.scheduler(), settings);
    link_->onEvent = [this](GatraEvent event) { onEvent(event); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    buildStatusBar();
    layout->addWidget(bar_);
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("notice"));
    notice_->setWordWrap(true);
    notice_->hide();
    layout->addWidget(notice_);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pages"));
    layout->addWidget(pages_, 1);

    // The data version of the image: a data file's, or the newest Gatra's for the template.
    std::string version = gsm::gatraDataVersion(ws_);
    // An image whose version maps to no variant (the template) gets the newest Gatra's pages
    // rather than none.
    if (gsm::variantOf(version) == gsm::GatraVariant::Unknown)
        version = std::string(gsm::kNewestGatraVersion);
    adaptToVersion(version);

    EngineEvents& events = workbench_.events();
    connect(&events, &EngineEvents::viewChanged, this, [this](View view) { refreshView(view); });
    connect(&events, &EngineEvents::imageRangeChanged, this, &TFormGatra::refreshImageRange);
    // Only a request for the GSM window closes this one. When it sits in an MDI frame, the frame
    // is closed so the frame goes as well.
    connect(&events, &EngineEvents::closeRequested, this, [this](Window window) {
        if (window != Window::Gsm)
            return;
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->close();
        else
            close();
    });

    // The main window's Read, Write and Abort for kind 244 come here while the window is open.
    ModuleRoute route;
    route.read = [this] { return link_->read(); };
    route.write = [this] { return link_->write(gsm::GatraWriteScope::ChangedBlocksWhenKnown); };
    // Aborting also leaves a notice in the window, which onEvent does not do for an abort.
    route.abort = [this] {
        link_->abort();
        notice(tr("Przerwano transmisję."), true);
    };
    route.ready = [this] { return link_->ready(); };
    route.busy = [this] { return link_->busy(); };
    // This route replaces the panel's own commands for kind 244 until release installs an empty
    // one.
    engine.panelCommands().setGsmRoute(std::move(route));

    // The link is opened only after the route is set, so the main window's commands already reach
    // it. The Commands view is then refreshed so the main window can re-read the route's ready and
    // busy answers.
    link_->open();
    refreshStatus();
    ws_.ui().refresh(View::Commands);
}

TFormGatra::~TFormGatra() {
    release();
}

// closeEvent and the destructor both call this. The flag makes the second call do nothing, so the
// route is cleared and the link closed only once.
void TFormGatra::release() {
    if (released_)
        return;
    released_ = true;
    workbench_.engine().panelCommands().setGsmRoute({});
    link_->close();
    ws_.ui().refresh(View::Commands);
}

void TFormGatra::closeEvent(QCloseEvent* event) {
    release();
    QWidget::closeEvent(event);
}

void TFormGatra::buildStatusBar() {
    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("statusBar"));
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    status_ = new QLabel(bar_);
    status_->setObjectName(QStringLiteral("statusLine"));
    status_->setMinimumWidth(200);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(status_, 1);

    inputsBox_ = new QWidget(bar_);
    auto* inputs = new QHBoxLayout(inputsBox_);
    inputs->setContentsMargins(0, 0, 0, 0);
    inputs->setSpacing(1);
    // Object names and tool tips count from 1, so the first input is "input1".
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        inputs_[i] = indicatorLabel(QStringLiteral("input%1").arg(i + 1), inputsBox_);
        inputs_[i]->setToolTip(tr("Wejście") + QStringLiteral(" %1").arg(i + 1));
        inputs->addWidget(inputs_[i]);
    }
    row->addWidget(inputsBox_);
    outputsBox_ = new QWidget(bar_);
    auto* outputs = new QHBoxLayout(outputsBox_);
    outputs->setContentsMargins(0, 0, 0, 0);
    outputs->setSpacing(1);
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
        outputs_[i] = indicatorLabel(QStringLiteral("output%1").arg(i + 1), outputsBox_);
        outputs_[i]->setToolTip(tr("Wyjście") + QStringLiteral(" %1").arg(i + 1));
        outputs->addWidget(outputs_[i]);
    }
    row->addWidget(outputsBox_);
    signal_ = indicatorLabel(QStringLiteral("signalLevel"), bar_);
    signal_->setToolTip(tr("Poziom sygnału GSM (0-7)"));
    row->addWidget(signal_);
    line_ = indicatorLabel(QStringLiteral("lineIndicator"), bar_);
    row->addWidget(line_);
    gsm_ = indicatorLabel(QStringLiteral("gsmIndicator"), bar_);
    row->addWidget(gsm_);
    diagnostic_ = new QLabel(bar_);
    diagnostic_->setObjectName(QStringLiteral("statusDiagnostic"));
    diagnostic_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The raw status bytes are for the service engineer ("/serw") only.
    diagnostic_->setVisible(workbench_.serviceMode());
    row->addWidget(diagnostic_);
}

// Called after every link event and on view changes, so it repaints everything from the link's
// current state.
void TFormGatra::refreshStatus() {
    const GatraStatusLine line = link_->statusLine();
    const QColor window = palette().color(QPalette::Window);
    const QColor background = lineColour(line.colour, window);
    const bool connected = line.colour == GatraStatusLine::Colour::Green;
    status_->setText(qs(line.text));
    status_->setToolTip(qs(line.hint));
    status_->setAccessibleDescription(qs(line.hint));
    paint(status_, background, palette().color(QPalette::WindowText));

    const gsm::GatraIndicators& s = link_->indicators();
    // Until a module identifies, the shown data version decides the layout. For example, with no
    // module and an S1 data file, the inputs are hidden.
    const std::string& version =
        link_->state().moduleVersion.empty() ? shownVersion_ : link_->state().moduleVersion;
    const gsm::GatraVariant variant = gsm::variantOf(version);
    // Gatra S1 shows neither inputs, outputs nor the telephone line; Gatra S2 has no telephone line.
    inputsBox_->setVisible(variant != gsm::GatraVariant::S1);
    // Outputs show when the indicators ask for them. With no module identified yet, they also show
    // when the data is a full Gatra's.
    outputsBox_->setVisible(s.outputsShown ||
                            (link_->state().moduleVersion.empty() && variant == gsm::GatraVariant::Gatra));
    line_->setVisible(variant == gsm::GatraVariant::Gatra);
    const QColor ink = palette().color(QPalette::WindowText);
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        const gsm::InputState state = s.inputs[i];
        // A violated input is red and a blocked one gray. Every other state is dark green.
        const QColor colour = state == gsm::InputState::Violated  ? QColor(Qt::red)
                              : state == gsm::InputState::Blocked ? QColor(Qt::gray)
                                                                  : QColor(0, 100, 0);
        inputs_[i]->setText(QString(QLatin1Char(gsm::inputLetter(state))));
        // While the module is not logged in the labels take the bar's colour: they say nothing then.
        paint(inputs_[i], background, connected ? colour : background);
    }
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
        outputs_[i]->setText(QString(QLatin1Char(gsm::outputLetter(s.outputs[i]))));
        paint(outputs_[i], background,
              connected ? (s.outputs[i] ? QColor(Qt::red) : QColor(0, 100, 0)) : background);
    }
    signal_->setText(QString::number(s.signalLevel));
    paint(signal_, background, connected ? ink : background);
    // Until a status frame tells, the indicators say nothing of the line or the network.
    const auto indicator = [&](QLabel* label, const QString& name, gsm::Indicator icon,
                               const std::string& text) {
        const bool told = connected && !text.empty();
        const bool trouble = icon == gsm::Indicator::Trouble;
        const QString mark = !told ? QString() : trouble ? QStringLiteral("✖ ") : QStringLiteral("✔ ");
        label->setText(mark + name + QLatin1Char(' ') + (told ? qs(text) : QStringLiteral("-")));
        label->setToolTip(!told ? name
                                : name + QStringLiteral(": ") + (trouble ? tr("awaria") : tr("sprawny")));
        paint(label, background, told ? (trouble ? QColor(Qt::red) : QColor(0, 100, 0)) : ink);
    };
    indicator(line_, tr("Linia tel."), s.lineIcon, s.lineText);
    indicator(gsm_, QStringLiteral("GSM"), s.gsmIcon, s.gsmText);
    diagnostic_->setText(qs(s.diagnostic));
}

// Empty text hides the notice. Trouble colours it dark red, and a plain notice clears that style.
void TFormGatra::notice(const QString& text, bool trouble) {
    notice_->setText(text);
    notice_->setStyleSheet(trouble ? QStringLiteral("QLabel { color: #b00000; }") : QString());
    notice_->setVisible(!text.isEmpty());
}

// Whatever the event, the status bar and the main window's commands are refreshed at the end.
void TFormGatra::onEvent(GatraEvent event) {
    switch (event) {
        case GatraEvent::Identified:
            // This rebuilds the pages only when the module's version differs from the one shown.
            adaptToVersion(link_->state().moduleVersion);
            // The modem formats follow the module's GSM engine.
            for (BoundPage* page : boundPages_) {
                if (page->isVisible())
                    page->refill();
            }
            // The next search starts where this module answered.
            workbench_.settings().setValue(kSpeedSetting, link_->lineSpeed());
            break;
        case GatraEvent::UnsupportedVersion:
            // The status line says it; the version is forgotten on the next tick.
            break;
        case GatraEvent::LoginAccepted:
            // Clears any older notice, such as a refused login, before the own-data warning may be
            // set.
            notice({}, false);
            if (!link_->transferRunning() && link_->imageHoldsOwnData())
                notice(tr("Dane w oknie nie zostały odczytane z modułu: \"Zapis\" zapisze je do modułu, "
                          "\"Odczyt\" zastąpi je danymi modułu."),
                       false);
            break;
        case GatraEvent::LoginRefused: {
            // Any variant other than the full Gatra, Unknown included, is treated as a lite
            // module. Its login uses the program setting, not a data field.
            const bool lite = gsm::variantOf(link_->state().moduleVersion) != gsm::GatraVariant::Gatra;
            notice(lite ? tr("Moduł nie przyjął kodu logowania (ustawienie programu GatraLoginCode).")
                        : tr("Moduł nie przyjął hasła komunikacji: sprawdź pole \"Hasło DWNL\"."),
                   true);
            break;
        }
        case GatraEvent::LoggedOut:
            break;
        case GatraEvent::ReadCompleted:
            notice(tr("Odczytano dane modułu."), false);
            break;
        case GatraEvent::WriteCompleted:
            notice(tr("Zapisano dane do modułu."), false);
            break;
        case GatraEvent::StatusChanged:
        case GatraEvent::SpeedChanged:
            break;
        case GatraEvent::LineLost:
            // A transfer that ran is reported by the port itself, with the port's name.
            notice(tr("Port RS-232 został zamknięty: połączenie z modułem przerwane."), true);
            break;
        case GatraEvent::TransferStopped: {
            const QString text = tr("Przerwano transmisję: zgłosił się moduł w innej wersji (%1).")
                                     .arg(qs(link_->state().moduleVersion));
            notice(text, true);
            // The workspace also gets the text as a pending error, not only this window's notice.
            ws_.setPendingError(text.toStdString());
            break;
        }
    }
    refreshStatus();
    ws_.ui().refresh(View::Commands);
}

// The link always gets the version. The pages are rebuilt only when the version changes or no
// binding exists yet; the first call from the constructor has no binding, so it always builds.
void TFormGatra::adaptToVersion(const std::string& version) {
    link_->adaptToVersion(version);
    if (version == shownVersion_ && binding_)
        return;
    // The current tab is remembered by caption. If the new layout has a tab with the same caption
    // it is selected again; otherwise the first tab stays current.
    const QString current = pages_->count() > 0 ? pages_->tabText(pages_->currentIndex()) : QString();
    shownVersion_ = version;
    buildPages();
    if (!current.isEmpty())
        showPage(current);
    // Guarded because status_ is null until the status bar is built.
    if (status_ != nullptr)
        refreshStatus();
}

void TFormGatra::buildPages() {
    // The controls of the old layout go before the binding they refer to.
    while (pages_->count() > 0) {
        QWidget* old = pages_->widget(0);
        pages_->removeTab(0);
        delete old;
    }
    // The old bound pages went with their tabs, so the list starts empty for the new layout.
    boundPages_.clear();
    // The binding and the builder are replaced together, because the builder holds a reference to
    // the binding.
    binding_ = std::make_unique<FieldBinding>(ws_, gsm::gatraMap(shownVersion_));
    builder_ = std::make_unique<GatraPageBuilder>(GatraPageBuilder{*this, *binding_, ws_, shownVersion_});
    GatraPageBuilder& b = *builder_;
    // S1 gets one tab and S2 two. Any other variant, Unknown included, gets the three full Gatra
    // tabs.
    switch (gsm::variantOf(shownVersion_)) {
        case gsm::GatraVariant::S1:
            pages_->addTab(b.litePage(), QStringLiteral("Gatra S1"));
            break;
        case gsm::GatraVariant::S2:
            pages_->addTab(b.litePage(), QStringLiteral("Gatra S2"));
            pages_->addTab(b.liteInputsPage(), b.tr("Wejścia/Wyjścia/Powiadamianie"));
            break;
        default:
            pages_->addTab(b.gatraMainPage(), QStringLiteral("Gatra"));
            pages_->addTab(b.gatraNotificationPage(), b.tr("Powiadamianie"));
            pages_->addTab(b.gatraControlPage(), b.tr("Sterowanie/Wejścia/Wyjścia"));
            break;
    }
    // The title joins the module's trimmed name and the version, after "Moduł GSM - ".
    setWindowTitle(tr("Moduł GSM") + QStringLiteral(" - ") +
                   qs(std::string(gsm::moduleNameOf(shownVersion_))).trimmed() + QLatin1Char(' ') +
                   qs(shownVersion_));
}

// Selects the first tab whose caption matches exactly. It returns false and leaves the selection
// as it was when none matches.
bool TFormGatra::showPage(const QString& caption) {
    for (int i = 0; i < pages_->count(); ++i) {
        if (pages_->tabText(i) == caption) {
            pages_->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void TFormGatra::followData() {
    // A data file of the module opened: its version shapes the pages, and the module is identified anew
    // so that its own version decides the transfers.
    const std::string fileVersion = gsm::gatraDataVersion(ws_);
    // Data of no known variant, or of the version already shown, changes nothing.
    if (gsm::variantOf(fileVersion) == gsm::GatraVariant::Unknown || fileVersion == shownVersion_)
        return;
    // The module is forgotten only when the file's version is not the module's own, so that it is
    // identified again.
    if (fileVersion != link_->state().moduleVersion)
        link_->forgetModule();
    adaptToVersion(fileVersion);
}

void TFormGatra::refreshView(View view) {
    switch (view) {
        case View::Editor:
            // Once the workspace holds a non-GSM device kind, this window closes itself instead of
            // showing the new data.
            if (!isGsm(ws_.deviceKind)) {
                // The data became a panel's: the module's window goes.
                if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
                    frame->close();
                else
                    close();
                return;
            }
            // While the link is busy the pages are not reshaped for a new file version. The
            // binding is still reloaded and the visible pages refilled.
            if (!link_->busy())
                followData();
            binding_->reload();
            for (BoundPage* page : boundPages_) {
                if (page->isVisible())
                    page->refill();
            }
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

// Only the visible pages are refilled, and only for the changed range of image bytes.
void TFormGatra::refreshImageRange(int first, int count) {
    const ImageRange range{static_cast<std::size_t>(first), static_cast<std::size_t>(count)};
    for (BoundPage* page : boundPages_) {
        if (page->isVisible())
            page->refillRange(range);
    }
}

}  // namespace panlink
