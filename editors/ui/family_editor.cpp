/*
 * Provides a tabbed child window whose pages are bound, through one FieldBinding, to the
 * workspace's images for one device family. Subclasses build pages with newPage, subPages and
 * addPage and attach rules with onKindChange and onCommandsChange; the main window then drives the
 * editor through refreshView and refreshImageRange. A kind or revision change re-resolves the
 * fields and reruns the kind rules before each page refills, while data of another family closes
 * the window once, guarded by closing_. The workspace's editor window is marked open on
 * construction and on each editor refresh, and marked closed on destruction or on that close.
 */
#include "editors/ui/family_editor.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/ui/monitoring_import_step.h"

namespace panlink {

namespace {

// Captions compare without surrounding blanks and without '&' mnemonic markers, so "&Opcje "
// matches "Opcje".
QString plain(const QString& caption) {
    return caption.trimmed().remove(QLatin1Char('&'));
}

QTabWidget* tabsOf(QWidget* page) {
    // Only a tab widget that is a direct child of the page counts, so a page's own sub-tabs are
    // found but tab widgets nested deeper are not.
    return page == nullptr ? nullptr : page->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

// A page by its caption, the program's own (Polish) or as the user reads it.
int tabIndex(const QTabWidget* tabs, const QString& caption) {
    // The caption is also looked up in the "panlink" translation context, and a tab matches either
    // form. A null tabs pointer or no match gives -1.
    const QString shown = QCoreApplication::translate("panlink", caption.toUtf8().constData());
    for (int i = 0; tabs != nullptr && i < tabs->count(); ++i) {
        const QString tab = plain(tabs->tabText(i));
        if (tab == plain(caption) || tab == plain(shown))
            return i;
    }
    return -1;
}

}  // namespace

FamilyEditor::FamilyEditor(Workspace& workspace, const FieldMap& map, bool (*serves)(DeviceKind),
                           QWidget* parent)
    : QWidget(parent), ws_(workspace), serves_(serves), binding_(new FieldBinding(workspace, map, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pages"));
    layout->addWidget(pages_);
    ws_.markWindowOpen(Window::Editor);
    // chooseFile is a public member, so a caller can replace the dialog and have
    // importMonitoringData run without user interaction.
    chooseFile = [this](const QString& caption, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(this, caption, folder, filter);
    };
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    next->setContext(Qt::WidgetWithChildrenShortcut);
    connect(next, &QShortcut::activated, this,
            [this] { pages_->setCurrentIndex((pages_->currentIndex() + 1) % pages_->count()); });
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    previous->setContext(Qt::WidgetWithChildrenShortcut);
    connect(previous, &QShortcut::activated, this, [this] {
        // Adding count before subtracting keeps the operand non-negative: with 5 pages, index 0
        // goes to (0 + 5 - 1) % 5 = 4.
        pages_->setCurrentIndex((pages_->currentIndex() + pages_->count() - 1) % pages_->count());
    });
}

FamilyEditor::~FamilyEditor() {
    // closeForOtherFamily has already marked the window closed, so the destructor does not mark it
    // a second time.
    if (!closing_)
        ws_.markWindowClosed(Window::Editor);
}

QString FamilyEditor::t(const char* text) const {
    return QString::fromStdString(ws_.tr(text));
}

BoundPage* FamilyEditor::newPage(const char* objectName) {
    auto* created = new BoundPage(*binding_);
    created->setObjectName(QString::fromLatin1(objectName));
    boundPages_.push_back(created);
    return created;
}

QWidget* FamilyEditor::subPages(const char* objectName, QTabWidget** tabs) {
    auto* holder = new QWidget;
    holder->setObjectName(QString::fromLatin1(objectName));
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    *tabs = new QTabWidget(holder);
    layout->addWidget(*tabs);
    return holder;
}

int FamilyEditor::addPage(QWidget* page, const char* caption) {
    return pages_->addTab(page, t(caption));
}

void FamilyEditor::onCommandsChange(BoundPage* page, std::function<void()> rule) {
    // The rule is handed to the page's refill and also kept for refreshCommands, so it runs both
    // on refill and on each change of the transfer state or rights.
    page->onRefill(rule);
    commandRules_.push_back(std::move(rule));
}

QWidget* FamilyEditor::page(const QString& caption) const {
    const int index = tabIndex(pages_, caption);
    return index < 0 ? nullptr : pages_->widget(index);
}

bool FamilyEditor::showPage(const QString& caption, const QString& subPage) {
    const int index = tabIndex(pages_, caption);
    if (index < 0)
        return false;
    pages_->setCurrentIndex(index);
    // With no sub-page requested, selecting the top-level tab is enough. If the sub-page is not
    // found, the result is false but the top-level tab stays selected.
    if (subPage.isEmpty())
        return true;
    QTabWidget* tabs = tabsOf(pages_->widget(index));
    const int sub = tabIndex(tabs, subPage);
    if (sub < 0)
        return false;
    tabs->setCurrentIndex(sub);
    return true;
}

void FamilyEditor::followKind() {
    // Fields are re-resolved before the kind rules run, so the rules see the new kind's fields;
    // when nothing moved, no reload happens.
    if (binding_->stale())
        binding_->reload();
    for (auto& rule : kindRules_)
        rule();
}

void FamilyEditor::refillAll() {
    followKind();
    for (BoundPage* page : boundPages_)
        page->refill();
}

void FamilyEditor::refreshCommands() {
    for (auto& rule : commandRules_)
        rule();
}

void FamilyEditor::closeForOtherFamily() {
    // closing_ makes this run only once and makes refreshView and refreshImageRange ignore any
    // refresh that arrives while the frame closes.
    if (closing_)
        return;
    closing_ = true;
    ws_.markWindowClosed(Window::Editor);
    // Inside an MDI area the sub-window frame is closed, which takes the editor with it; otherwise
    // the widget closes itself.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void FamilyEditor::refreshView(int view) {
    if (closing_)
        return;
    // Views other than these four are ignored.
    switch (static_cast<View>(view)) {
        case View::Editor:
        case View::EditorKeypadPage:
            // A read, an open or an import: the kind, the revision, the definitions and the images may all be
            // new. Data of another family belongs to that family's editor, so this one goes.
            if (!serves_(ws_.deviceKind)) {
                closeForOtherFamily();
                return;
            }
            // Another family's editor closing after this one opened marks no editor open; this one is.
            ws_.markWindowOpen(Window::Editor);
            // The forced reload leaves the binding current, so the followKind inside refillAll
            // finds nothing stale and only reruns the kind rules.
            binding_->reload();
            refillAll();
            break;
        case View::Progress:
        case View::Commands:
            refreshCommands();
            break;
        default:
            break;
    }
}

void FamilyEditor::refreshImageRange(int first, int count) {
    if (closing_)
        return;
    // The first block of a read may bring another kind or revision: a new set of fields.
    if (!serves_(ws_.deviceKind) || binding_->stale() || first < 0 || count < 0) {
        refreshView(static_cast<int>(View::Editor));
        return;
    }
    const ImageRange changed{static_cast<std::size_t>(first), static_cast<std::size_t>(count)};
    // Pages that are not visible are skipped here.
    for (BoundPage* page : boundPages_) {
        if (page->isVisible())
            page->refillRange(changed);
    }
}

void FamilyEditor::importMonitoringData() {
    // Only a successful import refreshes the main window's editor view and refills every page; a
    // declined or failed import changes nothing here.
    if (askAndImportMonitoringData(ws_, chooseFile)) {
        ws_.ui().refresh(View::Editor);
        refillAll();
    }
}

}  // namespace panlink
