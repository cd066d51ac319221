#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "editors/ui/bound_controls.h"
#include "editors/ui/bound_grid.h"
#include "editors/ui/field_binding.h"

class QTabWidget;
class QProgressBar;
class QPushButton;

namespace panlink {

class PanelCommands;
class TSerialPort;
struct TarnPageBuilder;

// What the Tarn editor drives besides the images: the panel commands for the keypad buttons and the port
// whose progress bar they advance. Both may be absent (a file edited without a port).
struct TarnEditorLinks {
    PanelCommands* commands = nullptr;
    TSerialPort* port = nullptr;
    bool serviceMode = false;  // "/serw": the keypad memory table page is shown
};

// The Tarn editor (`TFormDn`): the pages of the Tarn configuration, bound to the map. It keeps no copy of
// the configuration; each page is refilled from the images when it is shown, after each store, and when
// the main window tells it that the kind or the image changed (refreshView). The page the engineer was on
// stays when the kind changes.
class TFormDn : public QWidget {
    Q_OBJECT
public:
    TFormDn(Workspace& workspace, TarnEditorLinks links, QWidget* parent = nullptr);
    ~TFormDn() override;

    FieldBinding& binding() { return *binding_; }
    QTabWidget* pages() const { return pages_; }
    // The page and sub-page by caption (a caption as shown, without its surrounding blanks).
    bool showPage(const QString& caption, const QString& subPage = {});
    QWidget* page(const QString& caption) const;

    // The main window forwards each refresh of the engine here (the value of `View`).
    Q_INVOKABLE void refreshView(int view);
    // Image bytes [first, first + count) changed and nothing else did (a block received from the panel):
    // the page on screen refreshes the controls over those bytes. The pages not on screen refill when they
    // are shown.
    Q_INVOKABLE void refreshImageRange(int first, int count);
    // Refills every page, shown or not (after a read, an open, an import).
    void refillAll();
    // The transfer state, the rights or the progress changed: the controls that follow them are updated, the
    // pages are not refilled.
    void refreshCommands();

    // "Wczytaj dane monitorowania".
    void importMonitoringData();
    // Chooses the file of the import; the default asks with a file dialog.
    std::function<QString(const QString& caption, const QString& folder, const QString& filter)> chooseFile;

private:
    void build();
    void followKind();
    // The data became another family's: the window closes (its frame too, as an MDI child).
    void closeForOtherFamily();

    Workspace& ws_;
    TarnEditorLinks links_;
    FieldBinding* binding_;
    QTabWidget* pages_ = nullptr;
    std::vector<BoundPage*> boundPages_;
    std::vector<std::function<void()>> kindRules_;
    std::vector<std::function<void()>> commandRules_;
    // The pages' handlers refer to it, so it lives as long as the window.
    std::unique_ptr<TarnPageBuilder> builder_;
    bool closing_ = false;
    friend struct TarnPageBuilder;
};

// The pieces the page files share while building the editor.
struct TarnPageBuilder {
    TFormDn& form;
    FieldBinding& binding;
    Workspace& ws;
    TarnEditorLinks links;

    BoundPage* page();  // a page kept for refills
    void onKindChange(std::function<void()> rule) { form.kindRules_.push_back(std::move(rule)); }
    // A control that follows the transfer state or the rights: updated on each change of them and on refill.
    void onCommandsChange(BoundPage* page, std::function<void()> rule) {
        page->onRefill(rule);
        form.commandRules_.push_back(std::move(rule));
    }
    QString tr(const char* text) const;

    QWidget* informationPage();
    QWidget* optionsPage();
    QWidget* keypadPage();
    QWidget* inputsPage();
    QWidget* partitionsPage();
    QWidget* outputsPage();
    QWidget* monitoringPage();
    QWidget* notificationPage();
    QWidget* keypadTablePage();
};

}  // namespace panlink
