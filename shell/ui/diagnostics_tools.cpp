// The block page and the service tools of the diagnostics window.

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "core/device_kind.h"
#include "core/qt/path_qt.h"
#include "core/service_tools.h"
#include "core/workspace.h"
#include "events/event_dump.h"
#include "shell/ui/diagnostics_window.h"
#include "shell/ui/shell_services.h"
#include "shell/workbench/feature_registry.h"
#include "shell/workbench/workbench.h"
#include "transfer/session_units.h"

namespace panlink {

namespace {

// The grid is eight by eight, and unit n sits at row n / 8, column n % 8: unit 17 is at row 2,
// column 1. Each row header shows the first unit of its row (0, 8, …, 56).
constexpr int kBlockColumns = 8;
const QColor kChosenColour(255, 157, 15);

// The diagnostics window on each of its pages, for scripts/screenshot.
const bool registered = [] {
    const char* names[] = {"diagnostics-log", "diagnostics-definicje", "diagnostics-bloki",
                           "diagnostics-narzedzia"};
    for (int page = 0; page < 4; ++page) {
        registerWindow({.name = QString::fromLatin1(names[page]),
                        .create = [page](Workbench& w) -> QWidget* {
                            // Each creation shows the single diagnostics window and turns it to
                            // its page; if that window is not a TFormDiag, nothing is created.
                            auto* window = qobject_cast<TFormDiag*>(w.showWindow(QStringLiteral("diagnostics")));
                            if (window == nullptr)
                                return nullptr;
                            window->pages()->setCurrentIndex(page);
                            if (page == 2) {
                                // Units 3, 4 and 6 flagged and the first range chosen, as the write would.
                                for (int unit : {3, 4, 6, 17, 40, 41})
                                    window->blockGrid()
                                        ->item(unit / kBlockColumns, unit % kBlockColumns)
                                        ->setText(QStringLiteral(" X"));
                                window->findChild<QPushButton*>(QStringLiteral("blocksTest"))->click();
                            }
                            // Each creation also adds a trace line, so the log page is never
                            // empty. The cast requires the workbench to be the ShellServices.
                            static_cast<ShellServices&>(w).trace().append(QStringLiteral("File List count: 3"));
                            return window;
                        },
                        .single = false});
    }
    return true;
}();

}  // namespace

// The block page: 64 cells, one per configuration unit of a Tarn or Mira, laid out eight a row. Flagging
// cells and choosing shows which range the session write would send first and the scores that chose its
// size; "Dalej" takes that range as sent and chooses the next, as the write goes on. "Show WRtbl" loads the
// changed-unit table of the running (or last) write.
QWidget* TFormDiag::blockPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("pageBloki"));
    auto* layout = new QHBoxLayout(page);
    blocks_ = new QTableWidget(kBlockColumns, kBlockColumns, page);
    blocks_->setObjectName(QStringLiteral("blocks"));
    QStringList rows;
    QStringList columns;
    for (int i = 0; i < kBlockColumns; ++i) {
        rows << QString::number(i * kBlockColumns);
        columns << QString::number(i);
    }
    blocks_->setVerticalHeaderLabels(rows);
    blocks_->setHorizontalHeaderLabels(columns);
    // Cells cannot be edited: their text changes only through setUnit, where " X" marks a flagged
    // unit and empty text a clear one.
    blocks_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    blocks_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int row = 0; row < kBlockColumns; ++row) {
        blocks_->setRowHeight(row, 24);
        for (int column = 0; column < kBlockColumns; ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            blocks_->setItem(row, column, item);
        }
    }
    for (int column = 0; column < kBlockColumns; ++column)
        blocks_->setColumnWidth(column, 34);
    // The size is fixed to the header plus eight 34-pixel columns and eight 24-pixel rows, plus 4
    // pixels, matching the widths and heights set just above.
    blocks_->setFixedSize(blocks_->verticalHeader()->sizeHint().width() + kBlockColumns * 34 + 4,
                          blocks_->horizontalHeader()->sizeHint().height() + kBlockColumns * 24 + 4);
    blocks_->setToolTip(tr("Spacja lub podwójne kliknięcie: zmienia blok"));
    // Space or a double click flips a unit, as the editors' toggle cells do.
    connect(blocks_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        setUnit(row * kBlockColumns + column, !unitFlagged(row * kBlockColumns + column));
    });
    blocks_->installEventFilter(this);
    layout->addWidget(blocks_, 0, Qt::AlignTop);

    auto* side = new QVBoxLayout;
    // Creates a named button in the side column and connects its click. It captures the page and
    // the column by reference, so it is used only inside this function.
    const auto button = [&](const QString& caption, const char* name, auto action) {
        auto* b = new QPushButton(caption, page);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, action);
        side->addWidget(b);
        return b;
    };
    button(tr("Losuj"), "blocksRandom", [this] { randomUnits(); });
    button(tr("Wyczyść"), "blocksClear", [this] {
        for (int unit = 0; unit < kSessionUnits; ++unit)
            setUnit(unit, false);
    });
    button(tr("Test"), "blocksTest", [this] { chooseRange(); });
    button(tr("Dalej"), "blocksNext", [this] { takeRange(); });
    button(QStringLiteral("Show WRtbl"), "blocksWriteTable", [this] { showWriteTable(); });
    blockResult_ = new QLabel(page);
    blockResult_->setObjectName(QStringLiteral("blocksResult"));
    blockResult_->setWordWrap(true);
    blockResult_->setMinimumWidth(260);
    side->addWidget(blockResult_);
    side->addStretch();
    layout->addLayout(side);
    layout->addStretch();
    return page;
}

void TFormDiag::setUnit(int unit, bool flagged) {
    QTableWidgetItem* item = blocks_->item(unit / kBlockColumns, unit % kBlockColumns);
    // Any change to a cell also drops that cell's range highlight, so the unit no longer looks
    // chosen once its flag has changed.
    item->setText(flagged ? QStringLiteral(" X") : QString());
    item->setBackground(QBrush());
}

bool TFormDiag::unitFlagged(int unit) const {
    // Any non-empty text counts as flagged, not only " X".
    return !blocks_->item(unit / kBlockColumns, unit % kBlockColumns)->text().isEmpty();
}

void TFormDiag::randomUnits() {
    QRandomGenerator& random = *QRandomGenerator::global();
    for (int unit = 0; unit < kSessionUnits; ++unit)
        setUnit(unit, random.bounded(4) == 0);
    chosenNb_ = -1;
    blockResult_->clear();
}

void TFormDiag::chooseRange() {
    // The cell flags fill the array that the write's range choice takes, and every old highlight
    // is cleared before the new choice is made.
    std::array<bool, kSessionUnits> changed{};
    for (int unit = 0; unit < kSessionUnits; ++unit) {
        changed[static_cast<std::size_t>(unit)] = unitFlagged(unit);
        blocks_->item(unit / kBlockColumns, unit % kBlockColumns)->setBackground(QBrush());
    }
    // The whole table of a Tarn 6 and later; older kinds end earlier, which the write's own choice keeps.
    const int last = lastSessionUnit(isTarn(services_.ws().deviceKind) || isMira(services_.ws().deviceKind)
                                         ? services_.ws().deviceKind
                                         : DeviceKind{0x06});
    // chooseWriteRange gets the flags, last and kLargestWb; the labels 1, 2, 4 and 8 below stand
    // for scores[0] to scores[3].
    const WriteRange range = chooseWriteRange(changed, last, kLargestWb);
    const QString scores = QStringLiteral("1: %1% 2: %2% 4: %3% 8: %4%")
                               .arg(range.scores[0])
                               .arg(range.scores[1])
                               .arg(range.scores[2])
                               .arg(range.scores[3]);
    // A start beyond last means no flagged unit was found; the choice is cleared, so Dalej only
    // tries the choice again.
    if (range.nb > last) {
        chosenNb_ = -1;
        blockResult_->setText(tr("Brak zmienionych bloków."));
        return;
    }
    chosenNb_ = range.nb;
    chosenWb_ = range.wb;
    // The highlight covers 1 << wb units starting at nb, cut off at the end of the table: nb 3
    // with wb 1 highlights units 3 and 4.
    for (int unit = range.nb; unit < range.nb + (1 << range.wb) && unit < kSessionUnits; ++unit)
        blocks_->item(unit / kBlockColumns, unit % kBlockColumns)->setBackground(kChosenColour);
    blockResult_->setText(QStringLiteral("NB=%1 WB=%2\n").arg(range.nb).arg(range.wb) + scores);
}

void TFormDiag::takeRange() {
    // Without a current choice, one is made first; if there is still none, nothing more happens.
    if (chosenNb_ < 0)
        chooseRange();
    if (chosenNb_ < 0)
        return;
    // Clearing the chosen units stands for sending them, and the next choice comes from what is
    // left. Once units 3 and 4 are cleared, a flagged unit 6 can start the next range.
    for (int unit = chosenNb_; unit < chosenNb_ + (1 << chosenWb_) && unit < kSessionUnits; ++unit)
        setUnit(unit, false);
    chooseRange();
}

void TFormDiag::showWriteTable() {
    // The flags and the score text come from the engine's session transfers as they stand now.
    // Showing them forgets any choice, and an empty score text is replaced by a heading.
    const auto& changed = services_.engine().sessionTransfers().changedUnits();
    for (int unit = 0; unit < kSessionUnits; ++unit)
        setUnit(unit, changed[static_cast<std::size_t>(unit)]);
    chosenNb_ = -1;
    const QString scores = QString::fromStdString(services_.engine().sessionTransfers().scoreText());
    blockResult_->setText(scores.isEmpty() ? tr("Tablica zapisu") : scores);
}

bool TFormDiag::eventFilter(QObject* watched, QEvent* event) {
    // Space flips the current cell and is consumed even when there is no current cell, so the
    // table never handles it itself; other events go on to the base filter.
    if (watched == blocks_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        const QModelIndex at = blocks_->currentIndex();
        if (at.isValid()) {
            const int unit = at.row() * kBlockColumns + at.column();
            setUnit(unit, !unitFlagged(unit));
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The service tools. The files they read and write lie in the program folder unless a path is typed.
QWidget* TFormDiag::toolsPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("pageNarzedzia"));
    auto* layout = new QVBoxLayout(page);

    auto* vela = new QGroupBox(tr("Vela"), page);
    auto* velaLayout = new QHBoxLayout(vela);
    eraseVela_ = new QPushButton(tr("Kasuj zdarzenia w Vela"), vela);
    eraseVela_->setObjectName(QStringLiteral("kasujZdarzeniaVela"));
    eraseVela_->setToolTip(tr("Tylko w połączeniu z centralą Vela"));
    connect(eraseVela_, &QPushButton::clicked, this, [this] { eraseVelaEvents(); });
    // Every tool button, this one included, goes into toolButtons_, where toolButton finds it by
    // its caption.
    toolButtons_.push_back(eraseVela_);
    velaLayout->addWidget(eraseVela_);
    velaLayout->addStretch();
    layout->addWidget(vela);

    auto* definitions = new QGroupBox(tr("Pliki definicji"), page);
    auto* definitionsLayout = new QGridLayout(definitions);
    definitionsLayout->addWidget(new QLabel(tr("Plik:"), definitions), 0, 0);
    toolFile_ = new QLineEdit(definitions);
    toolFile_->setObjectName(QStringLiteral("plikNarzedzia"));
    toolFile_->setPlaceholderText(QStringLiteral("tarn1.dfd"));
    definitionsLayout->addWidget(toolFile_, 0, 1, 1, 3);
    // Like the block page's helper, but it places the button in a grid cell and adds it to
    // toolButtons_.
    const auto button = [&](QGridLayout* grid, const QString& caption, int row, int column, auto action) {
        auto* b = new QPushButton(caption, grid->parentWidget());
        connect(b, &QPushButton::clicked, this, action);
        grid->addWidget(b, row, column);
        toolButtons_.push_back(b);
        return b;
    };
    button(definitionsLayout, QStringLiteral("dfd->dfc"), 1, 0, [this] { listingToDefinitionFile(); });
    button(definitionsLayout, QStringLiteral("Read Vela lst"), 1, 1, [this] {
        registrationSource(QStringLiteral("vela.lst"), "kVela", QStringLiteral("Velav0 ok!"));
    });
    button(definitionsLayout, QStringLiteral("Read Mira lst"), 1, 2, [this] {
        registrationSource(QStringLiteral("mira2.dfd"), "kMira", QStringLiteral("Mirav2 ok!"));
    });
    button(definitionsLayout, QStringLiteral("Read Vela kl"), 1, 3, [this] { keyTableToText(); });
    layout->addWidget(definitions);

    auto* images = new QGroupBox(tr("Obrazy danych"), page);
    auto* imagesLayout = new QGridLayout(images);
    button(imagesLayout, QStringLiteral("SaveBin"), 0, 0, [this] { saveImageFiles(); });
    button(imagesLayout, QStringLiteral("read Mira bin"), 0, 1, [this] { loadRawImage(); });
    button(imagesLayout, QStringLiteral("pc->ca"), 0, 2, [this] { workToPanel(); });
    button(imagesLayout, QStringLiteral("read ev"), 0, 3, [this] { importEventDump(); });
    button(imagesLayout, QStringLiteral("Get bpp"), 0, 4, [this] { showColourDepth(); });
    layout->addWidget(images);

    toolResult_ = new QLabel(page);
    toolResult_->setObjectName(QStringLiteral("wynikNarzedzia"));
    toolResult_->setWordWrap(true);
    toolResult_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(toolResult_);
    layout->addStretch();
    return page;
}

QPushButton* TFormDiag::toolButton(const QString& caption) const {
    // Returns the first button whose displayed text exactly equals the caption, or nullptr; a
    // translated caption must therefore be passed in its translated form.
    for (QPushButton* button : toolButtons_) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

void TFormDiag::showToolResult(const QString& text, bool ok) {
    // A failure shows in dark red and a success in the default colour; each result is also
    // appended to the diagnostic trace.
    toolResult_->setText(text);
    toolResult_->setStyleSheet(ok ? QString() : QStringLiteral("color: #b00000"));
    services_.trace().append(text);
}

void TFormDiag::eraseVelaEvents() {
    Workspace& ws = services_.ws();
    // The panel's whole event memory goes; it cannot be read back afterwards.
    services_.askThen(ws.tr("Skasować pamięć zdarzeń centrali?"), Buttons::YesNo, Sound::Ding,
                      [this](Answer answer) {
                          // Only Yes starts the erasure. Any refusal other than None is reported,
                          // and after Yes the indicators are refreshed either way.
                          if (answer != Answer::Yes)
                              return;
                          const auto refusal = services_.engine().velaTransfer().startEventErasure();
                          if (refusal != VelaBlockTransfer::Refusal::None)
                              showToolResult(tr("Kasowanie możliwe tylko w połączeniu z centralą Vela."), false);
                          refreshIndicators();
                      });
}

namespace {

// A file named in the tools: a bare name lies in the program folder.
std::filesystem::path toolPath(const Workspace& ws, const QString& name) {
    // Surrounding spaces are dropped, then an absolute path is kept as typed and a relative one
    // such as "tarn1.dfd" is taken from the program folder.
    const std::filesystem::path typed = filesystemPath(name.trimmed());
    return typed.is_absolute() ? typed : ws.programFolder / typed;
}

}  // namespace

void TFormDiag::listingToDefinitionFile() {
    // An empty name is refused here, because toolPath would otherwise give the program folder
    // itself.
    if (toolFile_->text().trimmed().isEmpty()) {
        showToolResult(tr("Wpisz nazwę pliku listingu."), false);
        return;
    }
    const ToolOutcome outcome = convertListingToDefinitionFile(toolPath(services_.ws(), toolFile_->text()));
    // On success the field shows "OK" in place of the file name.
    if (outcome.ok)
        toolFile_->setText(QStringLiteral("OK"));
    showToolResult(QString::fromStdString(outcome.message), outcome.ok);
}

void TFormDiag::registrationSource(const QString& listing, const char* setName, const QString& doneText) {
    // Each button fixes its own listing name in the program folder; the file field is not used.
    const ToolOutcome outcome = writeRegistrationSource(toolPath(services_.ws(), listing), setName,
                                                        doneText.toStdString());
    showToolResult(QString::fromStdString(outcome.message), outcome.ok);
}

void TFormDiag::keyTableToText() {
    const Workspace& ws = services_.ws();
    // Always reads klv.bin and writes klv.txt in the program folder, whatever the field holds.
    const ToolOutcome outcome = convertKeyTable(ws.programFolder / "klv.bin", ws.programFolder / "klv.txt");
    showToolResult(QString::fromStdString(outcome.message), outcome.ok);
}

void TFormDiag::saveImageFiles() {
    Workspace& ws = services_.ws();
    // The panlink:: qualifier calls the free function rather than this member of the same name,
    // and std::as_const calls all() on a const view of the work image.
    const ToolOutcome outcome =
        panlink::saveImageFiles(std::as_const(ws.workImage).all(), ws.programFolder);
    showToolResult(outcome.ok ? QStringLiteral("%1, %2: OK").arg(QString::fromLatin1(kRawImageFile),
                                                                  QString::fromLatin1(kImageTextFile))
                              : QString::fromStdString(outcome.message),
                   outcome.ok);
}

void TFormDiag::loadRawImage() {
    const QString file = chooseFile(tr("Obraz danych (1024 bajty)"));
    if (file.isEmpty())
        return;
    Workspace& ws = services_.ws();
    // Qualified as in saveImageFiles; a file that does not load changes nothing.
    const auto image = panlink::loadRawImage(filesystemPath(file));
    if (!image) {
        showToolResult(tr("Nie odczytano danych.") + QLatin1Char(' ') + file, false);
        return;
    }
    // The loaded bytes go to offset 0 of both the work image and the panel image, so both start
    // with the same data when the editor refreshes.
    ws.workImage.write(0, *image);
    ws.panelImage.write(0, *image);
    ws.ui().refresh(View::Editor);
    showToolResult(file + QStringLiteral(": OK"), true);
}

void TFormDiag::workToPanel() {
    Workspace& ws = services_.ws();
    // The whole work image replaces the panel image, and then the editor is refreshed.
    ws.panelImage = ws.workImage;
    ws.ui().refresh(View::Editor);
    showToolResult(QStringLiteral("pc->ca: OK"), true);
}

void TFormDiag::importEventDump() {
    const QString file = chooseFile(tr("Zrzut pamięci (2048 bajtów)"));
    if (file.isEmpty())
        return;
    // showEventList is optional; when it is set, it is called before the dump is merged.
    if (showEventList)
        showEventList();
    // Each of the three outcomes has its own message; a dump with no newest event is reported as
    // containing no events.
    switch (panlink::importEventDump(services_.ws(), filesystemPath(file))) {
        case EventDumpOutcome::Merged:
            showToolResult(file + QStringLiteral(": OK"), true);
            break;
        case EventDumpOutcome::NoNewestEvent:
            showToolResult(tr("Brak zdarzeń w zrzucie."), false);
            break;
        case EventDumpOutcome::Unreadable:
            showToolResult(tr("Nie odczytano danych.") + QLatin1Char(' ') + file, false);
            break;
    }
}

void TFormDiag::showColourDepth() {
    const QScreen* shown = screen();
    // screen() can be null, in which case the depth shows as 0.
    showToolResult(QStringLiteral("bpp: %1").arg(shown ? shown->depth() : 0), true);
}

}  // namespace panlink
