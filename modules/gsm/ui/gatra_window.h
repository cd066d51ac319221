#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/host.h"
#include "editors/ui/bound_controls.h"
#include "editors/ui/field_binding.h"
#include "modules/gsm/gatra_link.h"

class QLabel;
class QTabWidget;

namespace panlink {

class Workbench;
struct GatraPageBuilder;

// The Gatra window (`TFormGatra`): the GSM module's link and its configuration memory. The top bar shows
// the module as the status polls leave it (the status line, inputs, outputs, signal level, telephone line
// and GSM), the pages below edit `WorkImage` through the map of the module's version, for whichever of
// Gatra, Gatra S1 and Gatra S2 the version names. While the window is open it holds the port's receiving
// side, and the main window's Read, Write and Abort for kind 244 come to its link.
class TFormGatra : public QWidget {
    Q_OBJECT
public:
    explicit TFormGatra(Workbench& workbench, QWidget* parent = nullptr);
    ~TFormGatra() override;

    gsm::GatraLink& link() { return *link_; }
    FieldBinding& binding() { return *binding_; }
    QTabWidget* pages() const { return pages_; }
    // The version whose layout the pages show.
    const std::string& shownVersion() const { return shownVersion_; }
    // Shows the pages of a version (what a data file's version or an identification does).
    void adaptToVersion(const std::string& version);
    bool showPage(const QString& caption);

    // The main window's refreshes, by the value of `View`.
    void refreshView(View view);
    void refreshImageRange(int first, int count);
    // The top bar from the link's state.
    void refreshStatus();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildStatusBar();
    void buildPages();
    void onEvent(gsm::GatraEvent event);
    void notice(const QString& text, bool trouble);
    void followData();
    void release();

    Workbench& workbench_;
    Workspace& ws_;
    std::unique_ptr<gsm::GatraLink> link_;
    std::unique_ptr<FieldBinding> binding_;
    std::string shownVersion_;
    QTabWidget* pages_ = nullptr;
    std::vector<BoundPage*> boundPages_;
    std::unique_ptr<GatraPageBuilder> builder_;

    QWidget* bar_ = nullptr;
    QLabel* status_ = nullptr;
    QWidget* inputsBox_ = nullptr;
    std::array<QLabel*, 4> inputs_{};
    QWidget* outputsBox_ = nullptr;
    std::array<QLabel*, 3> outputs_{};
    QLabel* signal_ = nullptr;
    QLabel* line_ = nullptr;
    QLabel* gsm_ = nullptr;
    QLabel* diagnostic_ = nullptr;
    QLabel* notice_ = nullptr;
    bool released_ = false;
    friend struct GatraPageBuilder;
};

}  // namespace panlink
