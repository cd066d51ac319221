/*
 * Qt front ends for two local-connection flows. TFormRsCon mirrors a LocalTarnWizard: its caption,
 * port line, instruction lines and button states are redrawn whenever the wizard calls `changed`,
 * and the dialog accepts itself when the wizard calls `closeWindow`. ServiceFunctionPrompt owns at
 * most one window-modal message box whose Abort aborts the LocalStart, unless close() took it away
 * first. The free commands create these objects over the main window, reusing one prompt per main
 * window. The wizard's callbacks are installed in the constructor and cleared in the destructor,
 * so the wizard never calls into a destroyed window.
 */
#include "modem/ui/local_connection_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace panlink {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// OK goes to the wizard's pressOk instead of accepting, so the dialog ends only through the
// wizard's closeWindow (accept) or Cancel (reject); the final sync() fills the labels before the
// window is first shown.
TFormRsCon::TFormRsCon(LocalTarnWizard& wizard, QWidget* parent) : QDialog(parent), wizard_(wizard) {
    setObjectName(QStringLiteral("TFormRsCon"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    port_ = new QLabel(this);
    port_->setObjectName(QStringLiteral("port"));
    QFont bold = port_->font();
    bold.setBold(true);
    port_->setFont(bold);
    layout->addWidget(port_);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("instructions"));
    text_->setMinimumSize(340, 130);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text_->setFrameShape(QFrame::StyledPanel);
    text_->setMargin(8);
    layout->addWidget(text_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(tr("OK"), this);
    ok_->setDefault(true);
    cancel_ = new QPushButton(tr("Anuluj"), this);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, [this] { wizard_.pressOk(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    wizard_.changed = [this] { sync(); };
    wizard_.closeWindow = [this] { accept(); };
    sync();
}

// The callbacks are cleared before the wizard is closed, so nothing the wizard does from here on
// can reach this half-destroyed window.
TFormRsCon::~TFormRsCon() {
    wizard_.changed = {};
    wizard_.closeWindow = {};
    if (wizard_.showing())
        wizard_.close();
}

void TFormRsCon::refreshView(int) {
    sync();
}

// The wizard starts when the window appears, unless it is already running, so showing the window
// again does not restart it.
void TFormRsCon::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!wizard_.showing())
        wizard_.show();
}

// Every way out (accept through closeWindow, Cancel, Escape) passes here, so a running wizard is
// closed before the dialog finishes.
void TFormRsCon::done(int result) {
    if (wizard_.showing())
        wizard_.close();
    QDialog::done(result);
}

void TFormRsCon::sync() {
    setWindowTitle(qs(wizard_.caption()));
    port_->setText(qs(wizard_.portLine()));
    QStringList lines;
    for (const std::string& line : wizard_.lines())
        lines << qs(line);
    text_->setText(lines.join(QLatin1Char('\n')));
    // While the wizard is not running, both buttons are enabled whatever its flags say, so the
    // window can always be dismissed.
    ok_->setEnabled(wizard_.okEnabled() || !wizard_.showing());
    cancel_->setEnabled(wizard_.cancelEnabled() || !wizard_.showing());
}

ServiceFunctionPrompt::ServiceFunctionPrompt(LocalStart& start, QWidget* parent)
    : QObject(parent), start_(start), parent_(parent) {}

ServiceFunctionPrompt::~ServiceFunctionPrompt() {
    close();
}

void ServiceFunctionPrompt::show(const QString& text) {
    // Any previous box is closed first, so each prompt shows at most one box.
    close();
    box_ = new QMessageBox(QMessageBox::Information, tr("Informacja"), text, QMessageBox::Abort, parent_);
    box_->setObjectName(QStringLiteral("servicePrompt"));
    box_->setWindowModality(Qt::WindowModal);
    // The box deletes itself on close; box_ is a QPointer, so it becomes null once the box is
    // deleted.
    box_->setAttribute(Qt::WA_DeleteOnClose);
    QMessageBox* box = box_;
    // The handler compares against the captured box: Abort or Escape leaves box_ equal to it, so
    // the start is aborted.
    connect(box, &QMessageBox::finished, this, [this, box](int) {
        // Closed by the header check: the box is already gone from box_.
        if (box_ == box) {
            box_ = nullptr;
            start_.abort();
        }
    });
    box_->open();
}

void ServiceFunctionPrompt::close() {
    if (!box_)
        return;
    // box_ is cleared before closing, so the finished handler does not take this close for an
    // Abort.
    QMessageBox* box = box_;
    box_ = nullptr;
    box->close();
}

bool ServiceFunctionPrompt::showing() const {
    return box_ != nullptr;
}

namespace {

// Only direct children of the main window are searched; a missing prompt is created (parented
// there, so later lookups find it) only when an engine is given.
ServiceFunctionPrompt* promptOf(QWidget* mainWindow, Engine* engine) {
    auto* prompt = mainWindow->findChild<ServiceFunctionPrompt*>(QString(), Qt::FindDirectChildrenOnly);
    if (!prompt && engine)
        prompt = new ServiceFunctionPrompt(engine->localStart(), mainWindow);
    return prompt;
}

}  // namespace

void commandLocalTarn(QWidget* mainWindow, Engine& engine) {
    // Each command makes a new window, deleted on close; open() shows it window-modal.
    auto* window = new TFormRsCon(engine.localTarnWizard(), mainWindow);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
}

void commandLocalStart(QWidget* mainWindow, Engine& engine, LocalStart::Family family) {
    ServiceFunctionPrompt* prompt = promptOf(mainWindow, &engine);
    LocalStart& start = engine.localStart();
    // The callback captures this prompt and replaces any earlier one; it is installed before
    // start() so the start can show its prompt.
    start.showPrompt = [prompt](const std::string& text) { prompt->show(QString::fromStdString(text)); };
    start.start(family);
}

void closeServicePrompt(QWidget* mainWindow) {
    // A null engine means closing never creates a prompt just to close it.
    if (ServiceFunctionPrompt* prompt = promptOf(mainWindow, nullptr))
        prompt->close();
}

}  // namespace panlink
