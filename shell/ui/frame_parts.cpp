// The pieces of the main window that follow the registry and the link: the menus and toolbars built from the
// registered commands, and the status bar's panels.

#include "shell/ui/frame_parts.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "shell/ui/shell_services.h"

namespace panlink {

// Empty texts are returned as they are, with no lookup. Any other text is looked up in the
// "panlink" context by its UTF-8 bytes, and Qt returns the source text when no translation exists.
QString registeredText(const QString& text) {
    return text.isEmpty() ? text : QCoreApplication::translate("panlink", text.toUtf8().constData());
}

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// A menu's entries are its commands and its submenus, in their order.
struct Entry {
    int order;
    bool separatorBefore;
    // Exactly one of `action` and `submenu` is set; `fillMenu` tells them apart by testing
    // `action`.
    QAction* action;
    const RegisteredMenu* submenu;
};

// This collects the commands registered for `path` and the registered menus whose parent path is
// `path`, orders them, adds them, and recurses into each submenu. Every menu it creates is
// recorded in `menus` under its full path.
void fillMenu(QMenu* menu, const QString& path, const FrameCommands& commands,
              std::map<QString, QMenu*>& menus) {
    std::vector<Entry> entries;
    for (const auto& [name, command] : commands) {
        if (command.registered->menu == path)
            entries.push_back(
                {command.registered->order, command.registered->separatorBefore, command.action, nullptr});
    }
    for (const RegisteredMenu& sub : registeredMenus()) {
        // A registered menu's parent is its path without the last segment; "a/b/c" belongs under
        // "a/b". Paths without a slash are top-level menus, which `buildRegisteredMenus` handles,
        // so they are excluded here.
        if (sub.path.contains(QLatin1Char('/')) && sub.path.section(QLatin1Char('/'), 0, -2) == path)
            entries.push_back({sub.order, sub.separatorBefore, nullptr, &sub});
    }
    // The stable sort keeps the collection order for equal `order` values: commands come in the
    // map's key order, and submenus come after them in registry order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (const Entry& entry : entries) {
        if (entry.separatorBefore)
            menu->addSeparator();
        if (entry.action) {
            menu->addAction(entry.action);
            continue;
        }
        QMenu* submenu = menu->addMenu(registeredText(entry.submenu->text));
        // A submenu is recorded by path so that menu hooks can later find it.
        menus[entry.submenu->path] = submenu;
        fillMenu(submenu, entry.submenu->path, commands, menus);
    }
}

}  // namespace

std::map<QString, QMenu*> buildRegisteredMenus(QMainWindow& frame, ShellServices& services,
                                               const FrameCommands& commands,
                                               const std::function<void()>& aboutToShow) {
    std::map<QString, QMenu*> menus;
    std::vector<const RegisteredMenu*> top;
    // Only paths without a slash go on the menu bar; deeper paths are reached through the
    // recursion in `fillMenu`.
    for (const RegisteredMenu& menu : registeredMenus()) {
        if (!menu.path.contains(QLatin1Char('/')))
            top.push_back(&menu);
    }
    std::stable_sort(top.begin(), top.end(), [](auto* a, auto* b) { return a->order < b->order; });
    for (const RegisteredMenu* registered : top) {
        QMenu* menu = frame.menuBar()->addMenu(registeredText(registered->text));
        menus[registered->path] = menu;
        fillMenu(menu, registered->path, commands, menus);
        // Before a menu opens its items follow the state.
        QObject::connect(menu, &QMenu::aboutToShow, &frame, aboutToShow);
    }
    // A hook whose path matched no built menu is skipped without notice. Qt runs the slots in the
    // order they were connected, so a top-level menu runs `aboutToShow` before its hooks.
    for (const MenuHook& hook : registeredMenuHooks()) {
        const auto found = menus.find(hook.path);
        if (found == menus.end())
            continue;
        QMenu* menu = found->second;
        // The lambda keeps references to `services` and to the hook inside the registry's list, so
        // both must live as long as the menu.
        QObject::connect(menu, &QMenu::aboutToShow, &frame,
                         [&services, menu, &hook] { hook.aboutToShow(services, *menu); });
    }
    return menus;
}

void buildRegisteredToolbars(QMainWindow& frame, ShellServices& services, const FrameCommands& commands,
                             QWidget* gauge, bool serviceBar) {
    std::vector<const FrameCommand*> main;
    std::vector<const FrameCommand*> service;
    // A command can appear on both bars. A `toolbar` value of 0 or less keeps it off the main bar,
    // and that value then sets its position there.
    for (const auto& [name, command] : commands) {
        if (command.registered->toolbar > 0)
            main.push_back(&command);
        if (command.registered->serviceBar)
            service.push_back(&command);
    }
    std::stable_sort(main.begin(), main.end(),
                     [](auto* a, auto* b) { return a->registered->toolbar < b->registered->toolbar; });
    std::stable_sort(service.begin(), service.end(),
                     [](auto* a, auto* b) { return a->registered->order < b->registered->order; });

    QToolBar* bar = frame.addToolBar(QObject::tr("Narzędzia"));
    bar->setObjectName(QStringLiteral("mainToolbar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setMovable(false);
    for (const FrameCommand* command : main) {
        QAction* action = command->action;
        if (command->registered->toolbarGap)
            bar->addSeparator();
        // A command with a drop-down gets a tool button whose main part triggers the action and
        // whose arrow opens a menu. The drop-down callback fills that menu once, here, and does
        // not run again when it opens. The `continue` skips the tooltip step, so such actions keep
        // their own tooltips.
        if (command->registered->dropDown) {
            auto* button = new QToolButton(bar);
            button->setDefaultAction(action);
            auto* menu = new QMenu(button);
            command->registered->dropDown(services, *menu);
            button->setMenu(menu);
            button->setPopupMode(QToolButton::MenuButtonPopup);
            bar->addWidget(button);
            continue;
        }
        bar->addAction(action);
        // A tooltip without a colon is taken to be Qt's default, the caption, and is replaced by
        // the registered hint. A tooltip that already contains a colon is left alone.
        if (!action->toolTip().contains(QLatin1Char(':')))
            action->setToolTip(registeredText(command->registered->hint));
        // The status tip repeats the tooltip, so hovering over the button writes it to the hint
        // line through the `StatusPanels` filter.
        action->setStatusTip(action->toolTip());
    }

    QToolBar* serviceTools = frame.addToolBar(QObject::tr("Serwis"));
    serviceTools->setObjectName(QStringLiteral("serviceToolbar"));
    serviceTools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const FrameCommand* command : service)
        serviceTools->addAction(command->action);
    serviceTools->addWidget(gauge);
    // The service bar is built in every case; `serviceBar` only decides whether it starts visible.
    serviceTools->setVisible(serviceBar);
}

StatusPanels::StatusPanels(QStatusBar& bar, QWidget* parent)
    : QObject(parent),
      port_(new QLabel(parent)),
      model_(new QLabel(parent)),
      progress_(new QProgressBar(parent)),
      hint_(new QLabel(parent)),
      gauge_(new QProgressBar(parent)) {
    port_->setObjectName(QStringLiteral("portIndicator"));
    port_->setMinimumWidth(130);
    port_->setAlignment(Qt::AlignCenter);
    port_->setFrameShape(QFrame::Panel);
    port_->setFrameShadow(QFrame::Sunken);
    port_->setAutoFillBackground(true);
    // The filter turns presses and releases on the port label into a click.
    port_->installEventFilter(this);
    model_->setObjectName(QStringLiteral("modelIndicator"));
    model_->setMinimumWidth(110);
    model_->setFrameShape(QFrame::Panel);
    model_->setFrameShadow(QFrame::Sunken);
    progress_->setMaximumWidth(260);
    progress_->setTextVisible(true);
    progress_->setVisible(false);
    bar.addWidget(port_);
    bar.addWidget(model_);
    bar.addWidget(progress_);
    bar.addWidget(hint_, 1);
    hint_->setObjectName(QStringLiteral("hintLine"));
    hint_->setAccessibleName(tr("Podpowiedź"));
    // Hints of several lines do not fit the line; they show as tooltips only.
    connect(&bar, &QStatusBar::messageChanged, this, [this](const QString& text) {
        hint_->setText(text.contains(QLatin1Char('\n')) ? QString() : text);
    });
    // A status tip would take the whole bar over as a temporary message and hide the port and model panels:
    // the frame's status tips go to the hint line instead.
    if (parent)
        parent->installEventFilter(this);
    // `refresh` caps the buffer fill at this 512 maximum; the format shows the raw value, not a
    // percentage.
    gauge_->setRange(0, 512);
    gauge_->setFormat(QStringLiteral("%v"));
    gauge_->setMaximumWidth(140);
    gauge_->setToolTip(tr("Zajętość bufora"));
}

bool StatusPanels::eventFilter(QObject* watched, QEvent* event) {
    // Returning true stops `QMainWindow` from showing the tip as a temporary message.
    if (watched == parent() && event->type() == QEvent::StatusTip) {
        const QString text = static_cast<QStatusTipEvent*>(event)->tip();
        hint_->setText(text.contains(QLatin1Char('\n')) ? QString() : text);
        return true;
    }
    // Clicks are handled only after the first `refresh` has stored the services; until then they
    // reach the label as usual.
    if (watched == port_ && services_) {
        if (event->type() == QEvent::MouseButtonPress) {
            pressed_ = true;
            refresh(*services_);
            return true;
        }
        // A release with no matching press is passed on. The press paints the label yellow, and
        // the refresh after `portClicked` restores the colour for the port's state.
        if (event->type() == QEvent::MouseButtonRelease && pressed_) {
            pressed_ = false;
            emit portClicked();
            refresh(*services_);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void StatusPanels::refresh(ShellServices& services) {
    // The services are kept for the click handling in `eventFilter`.
    services_ = &services;
    const TSerialPort& port = services.port();
    const LinkIndicators& indicators = port.indicators();
    const Workspace& ws = services.ws();
    // The label text comes from the indicator first, then from the direct settings' port name, and
    // falls back to "Port".
    QString text = qs(indicators.portText);
    if (text.isEmpty())
        text = qs(port.directSettings.port.portName.text());
    port_->setText(text.isEmpty() ? tr("Port") : text);
    QPalette palette = port_->palette();
    QColor colour = palette.color(QPalette::Window);
    QColor textColour = QColor(128, 128, 128);
    // The colour is chosen by priority: pressed, then modem port open, then direct port open.
    // Otherwise the text is grey on the label's normal background.
    if (pressed_) {
        colour = QColor(255, 255, 0);
        textColour = Qt::black;
    } else if (ws.modemPortOpen) {
        colour = QColor(0, 128, 255);
        textColour = Qt::white;
    } else if (ws.directPortOpen) {
        colour = QColor(0, 160, 0);
        textColour = Qt::white;
    }
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, textColour);
    port_->setPalette(palette);
    model_->setText(qs(panlink::modelText(ws.edition, ws.deviceKind, ws.velaVersionText)));

    const ProgressBar& bar = indicators.progress;
    // The progress bar shows only while a transfer is under way and has a caption.
    const bool busy = ws.transferState() != TransferState::Idle &&
                      ws.transferState() != TransferState::ModemReady && !indicators.progressCaption.empty();
    progress_->setVisible(busy);
    if (busy) {
        // A minimum of 1 avoids the 0..0 range, which Qt draws as a busy indicator. For example, a
        // maximum of 0 and a position of 5 give a range of 0..1 and a value of 1.
        progress_->setRange(0, std::max(1, bar.maximum));
        progress_->setValue(std::clamp(bar.position, 0, std::max(1, bar.maximum)));
        progress_->setFormat(qs(indicators.progressCaption) + QStringLiteral("%p%"));
    }
    // The fill is capped to the gauge's range; a fill of 700 shows as 512.
    gauge_->setValue(static_cast<int>(std::min<std::size_t>(indicators.bufferFill, 512)));
}

}  // namespace panlink
