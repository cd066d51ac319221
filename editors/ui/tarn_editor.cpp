/*
 * The Tarn editor window builds its tab pages through a TarnPageBuilder, which registers each
 * bound page, kind rule and command rule in the window's lists; the window then drives those
 * lists. refreshView is the entry for main-window refreshes. A full editor refresh reloads the
 * binding and refills every page, a keypad transfer first marks that keypad unchanged, and
 * progress or command changes only rerun the command rules. refreshImageRange refills visible
 * pages over the changed bytes, or falls back to a full refresh when the kind no longer matches.
 * After data of another family arrives, closing_ is set and every later refresh returns at once.
 */
#include "editors/ui/tarn_editor.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/device_kind.h"
#include "editors/ui/monitoring_import_step.h"
#include "editors/tarn_map.h"
#include "editors/ui/memory_table_window.h"
#include "commands/panel_commands.h"

namespace panlink {

namespace {

// Leading and trailing blanks and the accelerator "&" are dropped so that a caption matches
// however it is decorated: " &Opcje " compares as "Opcje".
QString plain(const QString& caption) {
    return caption.trimmed().remove(QLatin1Char('&'));
}

QTabWidget* tabsOf(QWidget* page) {
    // Only a tab widget that is a direct child of the page counts as its sub-pages. A null page
    // gives null, which tabIndex treats as having no tabs.
    return page == nullptr ? nullptr : page->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

// A page by its caption, the program's own (Polish) or as the user reads it.
int tabIndex(const QTabWidget* tabs, const QString& caption) {
    // When no translation exists, the source text comes back, so both comparisons test the same
    // words. A null `tabs` stops the loop at once and gives -1.
    const QString shown = QCoreApplication::translate("panlink", caption.toUtf8().constData());
    for (int i = 0; tabs != nullptr && i < tabs->count(); ++i) {
        const QString tab = plain(tabs->tabText(i));
        if (tab == plain(caption) || tab == plain(shown))
            return i;
    }
    return -1;
}

}  // namespace

BoundPage* TarnPageBuilder::page() {
    auto* created = new BoundPage(binding);
    // Keeping the page in boundPages_ is what lets refillAll and refreshImageRange reach it later.
    form.boundPages_.push_back(created);
    return created;
}

QString TarnPageBuilder::tr(const char* text) const {
    return QString::fromStdString(ws.tr(text));
}

QWidget* TarnPageBuilder::keypadTablePage() {
    BoundPage* result = page();
    result->setObjectName(QStringLiteral("pageLcdTable"));
    auto* layout = new QVBoxLayout(result);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* table = new KeypadMemoryTable(ws, result);
    layout->addWidget(table);
    // The table is not made of bound fields, so each refill of the page tells it to reread the
    // keypad memory itself.
    result->onRefill([table] { table->refresh(); });
    return result;
}

TFormDn::TFormDn(Workspace& workspace, TarnEditorLinks links, QWidget* parent)
    : QWidget(parent), ws_(workspace), links_(links), binding_(new FieldBinding(workspace, tarnMap(), this)) {
    setObjectName(QStringLiteral("TFormDn"));
    setWindowTitle(QStringLiteral("Edycja danych"));
    // build runs first so that followKind at the end finds the kind rules the pages registered.
    build();
    ws_.markWindowOpen(Window::Editor);
    chooseFile = [this](const QString& caption, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(this, caption, folder, filter);
    };
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    next->setContext(Qt::WidgetWithChildrenShortcut);
    // The modulo wraps around. With 9 tabs, "next" from index 8 goes to 0 and "previous" from 0
    // goes to (0 + 9 - 1) % 9 = 8.
    connect(next, &QShortcut::activated, this,
            [this] { pages_->setCurrentIndex((pages_->currentIndex() + 1) % pages_->count()); });
    // With Shift held, Tab arrives as Backtab, so this sequence is the one that matches
    // Ctrl+Shift+Tab.
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    previous->setContext(Qt::WidgetWithChildrenShortcut);
    connect(previous, &QShortcut::activated, this, [this] {
        pages_->setCurrentIndex((pages_->currentIndex() + pages_->count() - 1) % pages_->count());
    });
    followKind();
}

TFormDn::~TFormDn() {
    ws_.markWindowClosed(Window::Editor);
}

void TFormDn::build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pages"));
    layout->addWidget(pages_);
    // builder_ is kept in the window because the pages' handlers refer to it. Tab indices follow
    // the order of the addTab calls below.
    builder_ = std::make_unique<TarnPageBuilder>(TarnPageBuilder{*this, *binding_, ws_, links_});
    TarnPageBuilder& builder = *builder_;
    pages_->addTab(builder.informationPage(), builder.tr("Informacje"));
    pages_->addTab(builder.optionsPage(), builder.tr("Opcje"));
    pages_->addTab(builder.keypadPage(), builder.tr("Manipulatory LCD"));
    pages_->addTab(builder.inputsPage(), builder.tr("Wejścia"));
    pages_->addTab(builder.partitionsPage(), builder.tr("Strefy"));
    pages_->addTab(builder.outputsPage(), builder.tr("Wyjścia"));
    pages_->addTab(builder.monitoringPage(), builder.tr("Monitoring"));
    pages_->addTab(builder.notificationPage(), builder.tr("Powiadamianie"));
    const int table = pages_->addTab(builder.keypadTablePage(), builder.tr("_LCD_"));
    // The keypad memory table tab is added in every case but shown only in service mode.
    pages_->setTabVisible(table, links_.serviceMode);
}

QWidget* TFormDn::page(const QString& caption) const {
    const int index = tabIndex(pages_, caption);
    return index < 0 ? nullptr : pages_->widget(index);
}

// The top page is selected before the sub-page is looked up, so a sub-page that is missing returns
// false with the top page already changed. A page without its own tab widget also returns false.
bool TFormDn::showPage(const QString& caption, const QString& subPage) {
    const int index = tabIndex(pages_, caption);
    if (index < 0)
        return false;
    pages_->setCurrentIndex(index);
    if (subPage.isEmpty())
        return true;
    QTabWidget* tabs = tabsOf(pages_->widget(index));
    const int sub = tabIndex(tabs, subPage);
    if (sub < 0)
        return false;
    tabs->setCurrentIndex(sub);
    return true;
}

void TFormDn::followKind() {
    // The binding reloads only when its kind differs from the workspace's, but every kind rule
    // runs each time.
    if (binding_->kind() != ws_.deviceKind)
        binding_->reload();
    for (auto& rule : kindRules_)
        rule();
}

void TFormDn::refillAll() {
    // The kind is brought up to date first so that the pages refill against the fields of the
    // current kind.
    followKind();
    for (BoundPage* page : boundPages_)
        page->refill();
}

void TFormDn::refreshCommands() {
    for (auto& rule : commandRules_)
        rule();
}

void TFormDn::closeForOtherFamily() {
    // Closing can lead back into refreshes or into this call; the flag makes every later call a
    // no-op.
    if (closing_)
        return;
    closing_ = true;
    ws_.markWindowClosed(Window::Editor);
    // As an MDI child, the frame is closed so that it does not stay behind empty.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void TFormDn::refreshView(int view) {
    if (closing_)
        return;
    switch (static_cast<View>(view)) {
        case View::Editor:
            // A read, an open, a conversion or an import: the kind, the definitions and the images may all
            // be new. Data of another family belongs to that family's editor, so this one goes.
            if (!isTarn(ws_.deviceKind)) {
                closeForOtherFamily();
                return;
            }
            // The binding is reloaded even when the kind is unchanged, because the definitions and
            // images may be new.
            binding_->reload();
            refillAll();
            break;
        case View::EditorKeypadPage:
            // A keypad transfer ended: that keypad's memory is the keypad's own now.
            if (links_.commands != nullptr)
                binding_->markKeypadUnchanged(links_.commands->keypadOfLastKeypadTransfer());
            binding_->followKeypads();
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

void TFormDn::refreshImageRange(int first, int count) {
    if (closing_)
        return;
    // The first block of a read may bring another kind; that is a new editor's worth of fields.
    if (!isTarn(ws_.deviceKind) || binding_->kind() != ws_.deviceKind || first < 0 || count < 0) {
        refreshView(static_cast<int>(View::Editor));
        return;
    }
    // The range starts at byte `first` and covers `count` bytes: first = 32, count = 16 covers
    // bytes 32 to 47.
    const ImageRange changed{static_cast<std::size_t>(first), static_cast<std::size_t>(count)};
    for (BoundPage* page : boundPages_) {
        if (page->isVisible())
            page->refillRange(changed);
    }
}

void TFormDn::importMonitoringData() {
    // The editor refresh is announced and the pages refilled only when the import reports success;
    // a cancelled or failed import changes nothing here.
    if (askAndImportMonitoringData(ws_, chooseFile)) {
        ws_.ui().refresh(View::Editor);
        refillAll();
    }
}

}  // namespace panlink
