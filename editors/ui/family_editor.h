#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "editors/ui/bound_controls.h"
#include "editors/ui/field_binding.h"

class QTabWidget;

namespace panlink {

// What the Mira and Vela editors share: a child window of tabbed pages bound to one family's map, refilled
// from the images when shown, after each store and when the main window says the kind or the image changed;
// closed when the data becomes another family's. It keeps no copy of the configuration. The page the
// engineer was on stays when the kind changes.
class FamilyEditor : public QWidget {
    Q_OBJECT
public:
    FamilyEditor(Workspace& workspace, const FieldMap& map, bool (*serves)(DeviceKind), QWidget* parent);
    ~FamilyEditor() override;

    Workspace& workspace() { return ws_; }
    FieldBinding& binding() { return *binding_; }
    QTabWidget* pages() const { return pages_; }
    // The page and sub-page by caption (as shown, without surrounding blanks and "&").
    bool showPage(const QString& caption, const QString& subPage = {});
    QWidget* page(const QString& caption) const;

    // The main window forwards each refresh of the engine here (the value of `View`).
    Q_INVOKABLE void refreshView(int view);
    // Image bytes [first, first + count) changed and nothing else did: the page on screen refreshes the
    // controls over those bytes; the others refill when shown.
    Q_INVOKABLE void refreshImageRange(int first, int count);
    // Refills every page, shown or not (after a read, an open, an import).
    void refillAll();
    // The transfer state or the rights changed: the controls that follow them are updated.
    void refreshCommands();

    // "Wczytaj dane monitorowania" with the family's ranges.
    void importMonitoringData();
    // Chooses the file of the import; the default asks with a file dialog.
    std::function<QString(const QString& caption, const QString& folder, const QString& filter)> chooseFile;

    // Building the pages.
    BoundPage* newPage(const char* objectName);
    QWidget* subPages(const char* objectName, QTabWidget** tabs);
    int addPage(QWidget* page, const char* caption);
    void onKindChange(std::function<void()> rule) { kindRules_.push_back(std::move(rule)); }
    // A control that follows the transfer state or the rights: updated on each change of them and on refill.
    void onCommandsChange(BoundPage* page, std::function<void()> rule);
    QString t(const char* text) const;  // a text through the edition's translation

protected:
    // Applies the rules of the kind (and the Vela revision): fields again, then each page's own rules.
    void followKind();

private:
    void closeForOtherFamily();

    Workspace& ws_;
    bool (*serves_)(DeviceKind);
    FieldBinding* binding_;
    QTabWidget* pages_ = nullptr;
    std::vector<BoundPage*> boundPages_;
    std::vector<std::function<void()>> kindRules_;
    std::vector<std::function<void()>> commandRules_;
    bool closing_ = false;
};

}  // namespace panlink
