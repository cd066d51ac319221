/*
 * Builds the two print dialogs and the helpers they share. TFormDrukSG previews one section:
 * showSection asks buildSection for a sheet, and fillTables lays it out in fixed-size, read-only
 * tables; its buttons print that one sheet. TFormPrn shows one checkbox per section plus a keypad
 * choice, writes every change straight into the PrintChoices it was given, and prints every
 * checked section of the current family as one job. Both reach a printer through choosePrinterThen
 * or printToPdfThen. These answer through callbacks after their own dialogs close, and they close
 * the calling dialog only after printing.
 */
#include "print/ui/print_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "print/qt/sheet_printer.h"

namespace panlink {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The name a report is offered under: the data file's name and the section.
QString suggestedPdfName(const Workspace& ws, const QString& what) {
    // For example "dom.pan" with what "X" gives "dom-X.pdf"; a name whose only dot is at position
    // 0 is kept whole; an empty file name with an empty `what` gives "wydruk.pdf".
    QString base = qs(ws.currentFileName);
    if (const int dot = base.lastIndexOf(QLatin1Char('.')); dot > 0)
        base.truncate(dot);
    if (base.isEmpty())
        base = QStringLiteral("wydruk");
    return base + (what.isEmpty() ? QString() : QLatin1Char('-') + what) + QStringLiteral(".pdf");
}

// A print dialog over a printer that, on a machine without any printer, already writes a PDF file. It opens
// window-modal and answers when it closes: `accepted` with the printer chosen, or `rejected`.
void choosePrinterThen(const std::shared_ptr<QPrinter>& printer, QWidget* parent, const QString& pdfName,
                       std::function<void()> accepted, std::function<void()> rejected = {}) {
    // Clears any output file left from an earlier use before checking the printer name. An empty
    // printer name means there is no printer to use, so the PDF goes into the home directory under
    // pdfName.
    printer->setOutputFileName({});
    if (printer->printerName().isEmpty())
        makePdfPrinter(*printer, QFileInfo(QDir::home(), pdfName).absoluteFilePath());
    auto* dialog = new QPrintDialog(printer.get(), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QObject::tr("Drukuj"));
    // The printer lives as long as the dialog that sets it up.
    QObject::connect(dialog, &QDialog::finished, parent,
                     [printer, accepted = std::move(accepted), rejected = std::move(rejected)](int result) {
                         if (result == QDialog::Accepted)
                             accepted();
                         else if (rejected)
                             rejected();
                     });
    // open() returns at once, so callers must do their work in `accepted`, not after this call.
    dialog->open();
}

// "PDF...": the file is asked for, then `print` writes it and the dialog closes; a cancelled question leaves
// the dialog open.
void printToPdfThen(QDialog* dialog, const QString& suggestedName, std::function<void(QPrinter&)> print) {
    askPdfFileThen(dialog, suggestedName, [dialog, print = std::move(print)](const QString& path) {
        // An empty path prints nothing and keeps the dialog open, just like a cancel.
        if (path.isEmpty())
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A separate high-resolution printer is made for this one file. The dialog is accepted
        // only after `print` has returned, and the result of `print` is ignored.
        QPrinter printer(QPrinter::HighResolution);
        makePdfPrinter(printer, path);
        print(printer);
        QApplication::restoreOverrideCursor();
        dialog->accept();
    });
}

// The keypad choice of the LCD keypad section: "LCD 1" .. "LCD 4".
QComboBox* keypadBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("klawiatura"));
    // Index i stands for keypad i + 1; both dialogs convert with +1 and -1 on that basis.
    for (int keypad = 1; keypad <= 4; ++keypad)
        box->addItem(QStringLiteral("LCD %1").arg(keypad));
    box->setAccessibleName(QObject::tr("Manipulator"));
    return box;
}

}  // namespace

void askPdfFileThen(QWidget* parent, const QString& suggestedName, std::function<void(const QString&)> chosen) {
    auto* dialog = new QFileDialog(parent, QObject::tr("Wydruk do pliku PDF"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("plikPdf"));
    // A non-native dialog in save mode. Because of the default suffix, a name typed without an
    // extension gets ".pdf" added.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(QObject::tr("Dokument PDF (*.pdf)"));
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    dialog->setDirectory(QDir::home());
    dialog->selectFile(suggestedName);
    // fileSelected fires only when a file is accepted, so `chosen` never runs on a cancel; the
    // parent context drops the call if the parent is gone.
    QObject::connect(dialog, &QFileDialog::fileSelected, parent, std::move(chosen));
    dialog->open();
}

// ---------------------------------------------------------------------------------------------------------
// TFormDrukSG

TFormDrukSG::TFormDrukSG(Workspace& ws, QWidget* parent) : QDialog(parent), ws_(ws) {
    setObjectName(QStringLiteral("FormDrukSG"));
    setWindowTitle(QStringLiteral("FormDrukSG"));
    setSizeGripEnabled(true);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("podglad"));
    // The dark backdrop shows around the tables. They sit left-aligned in one column with a
    // stretch below, so they keep the fixed sizes that fillTables gives them.
    scroll_->setBackgroundRole(QPalette::Dark);
    auto* holder = new QWidget;
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // Each table takes its object name from this array by index, so tables_ must not hold more
    // than four entries.
    const char* names[] = {"SG", "SGA", "SGB", "SGC"};
    for (std::size_t t = 0; t < tables_.size(); ++t) {
        auto* table = new QTableWidget(holder);
        table->setObjectName(QString::fromLatin1(names[t]));
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        // The tables are read-only, cannot be selected and have no scroll bars: fillTables sizes
        // each one to its whole content, and only the outer scroll area scrolls.
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionMode(QAbstractItemView::NoSelection);
        table->setFocusPolicy(Qt::NoFocus);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QFont font(QStringLiteral("MS Sans Serif"), 8);
        font.setStyleHint(QFont::SansSerif);
        font.setBold(true);
        table->setFont(font);
        // A minimum of 1 lets fillTables set very narrow sizes. The fixed 18-pixel row is the
        // value that fillTables multiplies to get each table's height.
        table->verticalHeader()->setMinimumSectionSize(1);
        table->horizontalHeader()->setMinimumSectionSize(1);
        table->verticalHeader()->setDefaultSectionSize(18);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // Stays hidden until a sheet marks its table as shown.
        table->hide();
        stack->addWidget(table, 0, Qt::AlignLeft);
        tables_[t] = table;
    }
    stack->addStretch();
    scroll_->setWidget(holder);
    scroll_->setWidgetResizable(true);

    keypadChoice = keypadBox(this);
    keypadChoice->hide();
    // Choosing another keypad rebuilds the Keypad section for index + 1. While showSection syncs
    // the box it blocks this signal, so the two do not call each other in a loop. The index >= 0
    // check skips a cleared box.
    connect(keypadChoice, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (section_ == PrintSection::Keypad && index >= 0)
            showSection(PrintSection::Keypad, index + 1);
    });
    printButton = new QPushButton(tr("Drukuj"), this);
    printButton->setObjectName(QStringLiteral("drukuj"));
    printButton->setDefault(true);
    pdfButton = new QPushButton(tr("PDF..."), this);
    pdfButton->setObjectName(QStringLiteral("pdf"));
    pdfButton->setToolTip(tr("Zapisz wydruk w pliku PDF"));
    cancelButton = new QPushButton(tr("Anuluj"), this);
    cancelButton->setObjectName(QStringLiteral("anuluj"));
    connect(printButton, &QPushButton::clicked, this, &TFormDrukSG::printWithDialog);
    connect(pdfButton, &QPushButton::clicked, this, &TFormDrukSG::printToPdf);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(keypadChoice);
    buttons->addStretch();
    buttons->addWidget(printButton);
    buttons->addWidget(pdfButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll_, 1);
    layout->addLayout(buttons);
    resize(1100, 680);
}

bool TFormDrukSG::showSection(PrintSection section, int keypad) {
    // On failure nothing changes: the previous sheet, section and title stay.
    auto built = buildSection(ws_, section, keypad);
    if (!built)
        return false;
    sheet_ = std::move(*built);
    section_ = section;
    setWindowTitle(qs(sheet_.title));
    {
        const QSignalBlocker block(keypadChoice);
        // For example keypad 3 selects "LCD 3". The box is synced for every section but is visible
        // only for Keypad.
        keypadChoice->setCurrentIndex(keypad - 1);
    }
    keypadChoice->setVisible(section == PrintSection::Keypad);
    fillTables();
    return true;
}

void TFormDrukSG::fillTables() {
    // tables_[t] shows sheet_.tables[t]. clear() drops the old items, and the row and column
    // counts are set again below.
    for (std::size_t t = 0; t < tables_.size(); ++t) {
        QTableWidget* view = tables_[t];
        const SheetTable& table = sheet_.tables[t];
        view->clear();
        view->setVisible(table.shown);
        if (!table.shown)
            continue;
        view->setColumnCount(table.columns());
        view->setRowCount(table.rows());
        QFontMetrics metrics(view->font());
        int width = 0;
        for (int column = 0; column < table.columns(); ++column) {
            int columnWidth = 0;
            // A column whose width(column) is not positive gets width 0 and is hidden. Any other
            // column is as wide as its widest cell text plus a space and 6 pixels, and at least 3.
            // For example, a 40-pixel text with a 4-pixel space gives 50.
            if (table.width(column) > 0) {
                columnWidth = 3;
                for (int row = 0; row < table.rows(); ++row)
                    columnWidth = std::max(
                        columnWidth,
                        metrics.horizontalAdvance(qs(table.cell(column, row)) + QLatin1Char(' ')) + 6);
            }
            view->setColumnWidth(column, columnWidth);
            view->setColumnHidden(column, columnWidth == 0);
            if (columnWidth > 0)
                width += view->columnWidth(column) + 1;
            for (int row = 0; row < table.rows(); ++row) {
                auto* item = new QTableWidgetItem(qs(table.cell(column, row)));
                item->setFlags(Qt::ItemIsEnabled);
                view->setItem(row, column, item);
            }
        }
        // For example, 10 rows give 180 pixels of height, plus the frame on both sides.
        view->setFixedSize(
            width + 2 * view->frameWidth(),
            view->verticalHeader()->defaultSectionSize() * table.rows() + 2 * view->frameWidth());
    }
}

bool TFormDrukSG::printTo(QPrinter& printer) {
    // The job takes its name from the sheet's second header line.
    printer.setDocName(qs(sheet_.headerLine2));
    return printSheets(printer, {sheet_});
}

void TFormDrukSG::printWithDialog() {
    // The shared_ptr keeps the printer alive after this method returns, inside the print dialog's
    // callback. No `rejected` callback is given, so cancelling the print dialog leaves the preview
    // open.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    choosePrinterThen(printer, this, suggestedPdfName(ws_, qs(std::string(sectionName(section_)))),
                      [this, printer] {
                          QApplication::setOverrideCursor(Qt::WaitCursor);
                          printTo(*printer);
                          QApplication::restoreOverrideCursor();
                          accept();
                      });
}

void TFormDrukSG::printToPdf() {
    // The suggested file name carries the section's name.
    printToPdfThen(this, suggestedPdfName(ws_, qs(std::string(sectionName(section_)))),
                   [this](QPrinter& printer) { printTo(printer); });
}

// ---------------------------------------------------------------------------------------------------------
// TFormPrn

TFormPrn::TFormPrn(Workspace& ws, PrintChoices& choices, QWidget* parent)
    : QDialog(parent), ws_(ws), choices_(choices) {
    setObjectName(QStringLiteral("FormPrn"));
    setWindowTitle(tr("Wydruki"));
    auto* group = new QGroupBox(tr("Wydruki"), this);
    auto* boxesLayout = new QVBoxLayout(group);
    const char* names[] = {"informacje",     "opcje",         "manipulatory",
                           "wejsciaWyjscia", "monitorowanie", "powiadamianie"};
    // boxes[i] belongs to kAllSections[i], and names[] must follow the same order.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const PrintSection section = kAllSections[i];
        auto* box = new QCheckBox(tr(sectionCaption(section).c_str()), group);
        box->setObjectName(QString::fromLatin1(names[i]));
        // Starts from the choices kept from the last window.
        box->setChecked(choices_.checked[i]);
        connect(box, &QCheckBox::toggled, this, &TFormPrn::keepChoices);
        boxes[i] = box;
        // The keypad combo shares one line with its checkbox.
        if (section == PrintSection::Keypad) {
            auto* line = new QHBoxLayout;
            line->addWidget(box);
            keypadChoice = keypadBox(group);
            keypadChoice->setCurrentIndex(choices_.keypad - 1);
            connect(keypadChoice, &QComboBox::currentIndexChanged, this, &TFormPrn::keepChoices);
            line->addWidget(keypadChoice);
            line->addStretch();
            boxesLayout->addLayout(line);
        } else {
            boxesLayout->addWidget(box);
        }
    }
    printButton = new QPushButton(tr("Drukuj"), this);
    printButton->setObjectName(QStringLiteral("drukuj"));
    printButton->setDefault(true);
    pdfButton = new QPushButton(tr("PDF..."), this);
    pdfButton->setObjectName(QStringLiteral("pdf"));
    pdfButton->setToolTip(tr("Zapisz wydruk w pliku PDF"));
    cancelButton = new QPushButton(tr("Anuluj"), this);
    cancelButton->setObjectName(QStringLiteral("anuluj"));
    connect(printButton, &QPushButton::clicked, this, &TFormPrn::printWithDialog);
    connect(pdfButton, &QPushButton::clicked, this, &TFormPrn::printToPdf);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(printButton);
    buttons->addWidget(pdfButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // Enabled states are set once here, then again by showEvent on each show.
    refreshBoxes();
}

void TFormPrn::keepChoices() {
    // Every toggle or keypad change copies all boxes and the keypad into the shared choices.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        choices_.checked[i] = boxes[i]->isChecked();
    choices_.keypad = keypadChoice->currentIndex() + 1;
}

void TFormPrn::showEvent(QShowEvent* event) {
    // The family can change between showings, so enabled states are recomputed before each show.
    refreshBoxes();
    QDialog::showEvent(event);
}

void TFormPrn::refreshBoxes() {
    // The keypad, inputs and outputs and notification boxes follow the family's print menu; "Informacje",
    // the options and monitoring serve every family with a report.
    const DeviceKind kind = ws_.deviceKind;
    // A disabled box keeps its check; chosenSections skips sections the family lacks anyway.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setEnabled(familyHasSection(kind, kAllSections[i]));
    keypadChoice->setEnabled(familyHasSection(kind, PrintSection::Keypad));
    // Print and PDF stay disabled when the family has no section at all.
    const bool any = !familySections(kind).empty();
    printButton->setEnabled(any);
    pdfButton->setEnabled(any);
}

std::vector<PrintSection> TFormPrn::chosenSections() const {
    std::vector<PrintSection> chosen;
    // The order follows familySections, not the box order. The cast uses the section's value as
    // its index into `boxes`, as set up in the constructor.
    for (const PrintSection section : familySections(ws_.deviceKind)) {
        const auto index = static_cast<std::size_t>(section);
        if (boxes[index]->isChecked())
            chosen.push_back(section);
    }
    return chosen;
}

bool TFormPrn::printTo(QPrinter& printer) {
    std::vector<PrintSheet> sheets;
    for (const PrintSection section : chosenSections()) {
        // The keypad from the combo applies to the Keypad sheet; sections that build no sheet are
        // dropped.
        if (auto sheet = buildSection(ws_, section, keypadChoice->currentIndex() + 1))
            sheets.push_back(std::move(*sheet));
    }
    // With no sheet at all, nothing is sent to the printer and false is returned.
    if (sheets.empty())
        return false;
    // For example "Panlink - " plus the first sheet's first header line, or plus the model text
    // when that line is empty.
    printer.setDocName(QStringLiteral("Panlink - ") +
                       qs(sheets.front().headerLine1.empty()
                              ? modelText(ws_.edition, ws_.deviceKind, ws_.velaVersionText)
                              : sheets.front().headerLine1));
    return printSheets(printer, sheets);
}

void TFormPrn::printWithDialog() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    printButton->setEnabled(false);
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // The cursor is restored before the print dialog opens, since that dialog answers later.
    // Cancelling it rejects the whole selection window, unlike the preview.
    QApplication::restoreOverrideCursor();
    choosePrinterThen(
        printer, this, suggestedPdfName(ws_, {}),
        [this, printer] {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            printTo(*printer);
            QApplication::restoreOverrideCursor();
            accept();
        },
        [this] { reject(); });
}

void TFormPrn::printToPdf() {
    // No section name is added to the file name, since several sections can go into one file.
    printToPdfThen(this, suggestedPdfName(ws_, {}), [this](QPrinter& printer) { printTo(printer); });
}

}  // namespace panlink
