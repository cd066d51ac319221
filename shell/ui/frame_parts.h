#pragma once

#include <QLabel>
#include <QObject>
#include <QString>
#include <map>

#include "shell/workbench/feature_registry.h"

class QAction;
class QMainWindow;
class QMenu;
class QProgressBar;
class QStatusBar;

namespace panlink {

class ShellServices;

// A registered command and the action that shows it in the main window's menus and toolbars.
struct FrameCommand {
    const RegisteredCommand* registered = nullptr;
    QAction* action = nullptr;
};
using FrameCommands = std::map<QString, FrameCommand>;

// The menus of the registered paths with the commands in them, in their order; each menu runs `aboutToShow`
// and the features' hooks before it opens. Returns the menus by path.
// A text the registry holds (a command's caption, its hint, a menu's title) as the user reads it: the program's
// Polish text, or its translation from the text module. The registry is filled before the module is loaded,
// so the texts are translated when the windows are built; the registrations mark them for the translation
// file with QT_TRANSLATE_NOOP("panlink", ...).
QString registeredText(const QString& text);

std::map<QString, QMenu*> buildRegisteredMenus(QMainWindow& frame, ShellServices& services,
                                               const FrameCommands& commands,
                                               const std::function<void()>& aboutToShow);
// The main toolbar and the "/serw" toolbar (ending in `gauge`) of the registered commands.
void buildRegisteredToolbars(QMainWindow& frame, ShellServices& services, const FrameCommands& commands,
                             QWidget* gauge, bool serviceBar);

// The status bar's panels: the port indicator (yellow while pressed; a click is `portClicked`), the model
// text, the transfer's progress with its caption and the hint line, and the receive-buffer gauge of the
// "/serw" toolbar.
class StatusPanels : public QObject {
    Q_OBJECT
public:
    StatusPanels(QStatusBar& bar, QWidget* parent);

    void refresh(ShellServices& services);
    QString portText() const { return port_->text(); }
    QString modelText() const { return model_->text(); }
    QProgressBar* bufferGauge() const { return gauge_; }

signals:
    void portClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* port_;
    QLabel* model_;
    QProgressBar* progress_;
    QLabel* hint_;
    QProgressBar* gauge_;
    ShellServices* services_ = nullptr;
    bool pressed_ = false;
};

}  // namespace panlink
