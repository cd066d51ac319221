/*
 * Builds the event-list window, its filter dialog and its print dialog, and paints the list onto
 * printer pages. TFormEV owns the EventLog and the EventListModel that reads it; reload and
 * applyFilter refill the log from the workspace's event file, and each is followed by a model
 * reset so the view shows the new rows. TFormEventSort and TFormDrukuj open window-modal over
 * TFormEV and act through its public members when they finish. TFormDrukuj first calls
 * printEventPages with painting off, only to learn how many lines a page holds for its page
 * counts. It calls it again with painting on to print, and the text-file output reuses that stored
 * line count.
 */
#include "events/ui/event_windows.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "core/data_file_open.h"
#include "core/edition.h"
#include "core/workspace.h"

namespace panlink {

namespace {

// Converts by explicit length, so a view that is not null-terminated is read exactly to its size.
QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Settings group under which saveLayout and restoreLayout keep the column widths and the window
// geometry.
const QString kLayoutGroup = QStringLiteral("EventList");

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// TFormEV

TFormEV::TFormEV(Workspace& ws, QSettings* settings, bool serviceColumns, QWidget* parent)
    : QWidget(parent), ws_(ws), settings_(settings) {
    setObjectName(QStringLiteral("TFormEV"));
    // Closing only hides the window, so the same object is shown again later and showEvent reloads
    // it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The model is given log_ to read; every change to log_ below is followed by model_->reset so
    // the view picks up the new rows.
    model_ = std::make_unique<EventListModel>(log_, serviceColumns);

    table_ = new QTableView(this);
    table_->setModel(model_.get());
    table_->setItemDelegate(new EventRowDelegate(table_));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setShowGrid(true);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // Fixed row heights let the view place any of a million rows without measuring the others.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
    // The last column fills the spare width only in the plain layout; with service columns every
    // column keeps the width set below.
    table_->horizontalHeader()->setStretchLastSection(!serviceColumns);
    table_->horizontalHeader()->setSectionsClickable(true);
    QPalette palette = table_->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, QColor(192, 192, 192));
    palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    table_->setPalette(palette);
    QFont font = table_->font();
    font.setFamilies(
        {QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    table_->setFont(font);
    connect(table_->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &TFormEV::fitColumn);

    auto* filterButton = new QPushButton(tr("Wybierz"), this);
    auto* printButton = new QPushButton(tr("Drukuj"), this);
    filterButton->setObjectName(QStringLiteral("filterButton"));
    printButton->setObjectName(QStringLiteral("printButton"));
    connect(filterButton, &QPushButton::clicked, this, &TFormEV::openFilterDialog);
    connect(printButton, &QPushButton::clicked, this, &TFormEV::openPrintDialog);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(filterButton);
    buttons->addWidget(printButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(table_);
    layout->addLayout(buttons);

    // Default widths are set before restoreLayout, so saved widths replace them; the three service
    // columns exist only in that model layout.
    table_->setColumnWidth(EventListModel::Number, 56);
    table_->setColumnWidth(EventListModel::Date, 56);
    table_->setColumnWidth(EventListModel::Time, 56);
    table_->setColumnWidth(EventListModel::Description, 560);
    if (serviceColumns) {
        table_->setColumnWidth(EventListModel::ListPosition, 56);
        table_->setColumnWidth(EventListModel::Record, 150);
        table_->setColumnWidth(EventListModel::ClassLetter, 30);
    }
    resize(820, 560);
    // Restoring comes after the defaults and the resize, so a saved geometry and saved widths win;
    // reload then fills the list.
    restoreLayout();
    reload();
}

// Saving and clearing the open mark here as well covers a window that is destroyed without first
// being closed.
TFormEV::~TFormEV() {
    saveLayout();
    ws_.markWindowClosed(Window::EventList);
}

// Every show reloads, so a window hidden by a close and shown again lists the current event file
// unfiltered.
void TFormEV::showEvent(QShowEvent* event) {
    ws_.markWindowOpen(Window::EventList);
    reload();
    QWidget::showEvent(event);
}

void TFormEV::closeEvent(QCloseEvent* event) {
    saveLayout();
    ws_.markWindowClosed(Window::EventList);
    QWidget::closeEvent(event);
}

// Any other view number is ignored.
void TFormEV::refreshView(int view) {
    if (view == static_cast<int>(View::EventList))
        reload();
}

// Reads the whole event file and rebuilds the model with the current device kind and names;
// filter_ is left as it was, so the filter dialog reopens with the last choices, but they are not
// applied.
void TFormEV::reload() {
    log_.load(ws_, eventFilePath(ws_));
    model_->reset(ws_.deviceKind, eventNamesFor(ws_));
    updateCaption();
}

bool TFormEV::applyFilter(const EventFilter& filter) {
    // Stored before filtering, so the dialog reopens with these choices even when they are
    // refused.
    filter_ = filter;
    const FilterRefusal refusal =
        log_.applyFilter(ws_, eventFilePath(ws_), ws_.deviceKind, eventNamesFor(ws_), filter);
    model_->reset(ws_.deviceKind, eventNamesFor(ws_));
    updateCaption();
    // The model and caption are refreshed in both cases; only a refusal plays the sound, leaves a
    // pending error for the workspace and skips the scroll.
    if (refusal == FilterRefusal::BadDates) {
        ws_.ui().playSound(Sound::Ding);
        ws_.setPendingError(ws_.tr(kBadDatesText));
        ws_.ui().pendingMessageWaiting();
        return false;
    }
    table_->scrollToTop();
    return true;
}

void TFormEV::updateCaption() {
    setWindowTitle(qText(log_.caption()));
}

void TFormEV::fitColumn(int column) {
    table_->resizeColumnToContents(column);
}

// Keeps only selected rows the model reports as entries and returns the lowest and highest of
// them. Rows {4, 9, 7} give (4, 9); rows between them that are not selected are not checked, and
// fewer than three entries give nothing.
std::optional<std::pair<std::size_t, std::size_t>> TFormEV::selectedEntries() const {
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    std::vector<int> entries;
    for (const QModelIndex& index : rows) {
        if (model_->isEntry(index.row()))
            entries.push_back(index.row());
    }
    if (entries.size() < 3)
        return std::nullopt;
    const auto [first, last] = std::minmax_element(entries.begin(), entries.end());
    return std::pair{static_cast<std::size_t>(*first), static_cast<std::size_t>(*last)};
}

PrintoutHeading TFormEV::printoutHeading() const {
    PrintoutHeading heading;
    // The file name without folder or extension, e.g. "/data/site.ext" gives "site".
    heading.dataFileName = std::filesystem::path(ws_.currentFileName).stem().string();
    heading.modelText = modelText(ws_.edition, ws_.deviceKind, ws_.velaVersionText);
    heading.caption = log_.caption();
    // Day-month-year and hours:minutes at the moment the heading is built.
    heading.printedAt =
        QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm")).toStdString();
    return heading;
}

// The dialogs open window-modal and answer when they close: the list, the port and the transfers go on
// meanwhile.
void TFormEV::openFilterDialog() {
    // filter_ seeds the dialog, so it opens with the last choices.
    auto* dialog = new TFormEventSort(filter_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // ShowAll keeps the dialog's choices in filter_ but reloads without filtering; Apply filters
    // with them; a cancel leaves the list and filter_ unchanged.
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        if (result == TFormEventSort::ShowAll) {
            filter_ = dialog->filter();
            reload();
        } else if (result == TFormEventSort::Apply) {
            applyFilter(dialog->filter());
        }
    });
    dialog->open();
}

void TFormEV::openPrintDialog() {
    // The dialog keeps a reference to this window and reads the log and the selection when it
    // acts, not when it opens.
    auto* dialog = new TFormDrukuj(*this, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// Stores one width per model column as a list, plus the window geometry.
void TFormEV::saveLayout() {
    if (!settings_)
        return;
    QList<QVariant> widths;
    for (int c = 0; c < model_->columnCount(); ++c)
        widths << table_->columnWidth(c);
    settings_->setValue(kLayoutGroup + QStringLiteral("/ColumnWidths"), widths);
    settings_->setValue(kLayoutGroup + QStringLiteral("/Geometry"), geometry());
}

// Sets only columns that were both saved and exist now, skipping widths that read as zero, so
// widths saved with 7 columns restored into a 4-column window set just the first 4. A missing or
// invalid saved rect leaves the size set by the constructor.
void TFormEV::restoreLayout() {
    if (!settings_)
        return;
    const QList<QVariant> widths = settings_->value(kLayoutGroup + QStringLiteral("/ColumnWidths")).toList();
    for (int c = 0; c < std::min<int>(static_cast<int>(widths.size()), model_->columnCount()); ++c) {
        const int width = widths[c].toInt();
        if (width > 0)
            table_->setColumnWidth(c, width);
    }
    const QRect geometry = settings_->value(kLayoutGroup + QStringLiteral("/Geometry")).toRect();
    if (geometry.isValid())
        setGeometry(geometry);
}

// ---------------------------------------------------------------------------------------------------------
// TFormEventSort

TFormEventSort::TFormEventSort(const EventFilter& filter, QWidget* parent) : QDialog(parent) {
    // The dialog starts from the given filter and hands the edited one back through filter(); its
    // result code tells which button closed it.
    setWindowTitle(tr("Wybierz"));
    auto* types = new QGroupBox(tr("Typy zdarzeń"), this);
    auto* typesLayout = new QVBoxLayout(types);
    // One checkbox per event class, in class order; filter() reads them back in the same order.
    for (std::size_t c = 0; c < kEventClassCount; ++c) {
        classBoxes[c] = new QCheckBox(tr(std::string(kEventClassCaptions[c]).c_str()), types);
        classBoxes[c]->setChecked(filter.classes[c]);
        typesLayout->addWidget(classBoxes[c]);
    }

    // An empty stored date is shown as today, in the same day-month form the input mask takes.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd-MM"));
    auto dateField = [&](const std::string& value) {
        auto* field = new QLineEdit(this);
        field->setInputMask(QStringLiteral("99-99"));
        field->setText(value.empty() ? today : QString::fromStdString(value));
        field->setMaximumWidth(70);
        return field;
    };
    fromBox = new QCheckBox(tr("Od dnia:"), this);
    fromBox->setChecked(filter.useDates);
    fromField = dateField(filter.from);
    toField = dateField(filter.to);
    auto* dates = new QHBoxLayout;
    dates->addWidget(fromBox);
    dates->addWidget(fromField);
    dates->addWidget(new QLabel(tr("Do dnia:"), this));
    dates->addWidget(toField);
    dates->addStretch();

    textBox = new QCheckBox(this);
    textBox->setChecked(filter.useText);
    modeChoice = new QComboBox(this);
    modeChoice->addItems({tr("Tylko"), tr("Oraz"), tr("Oprócz")});
    // The combo index and TextMode are cast into each other, so the item order must follow the
    // enum's numbering.
    modeChoice->setCurrentIndex(static_cast<int>(filter.mode));
    textLabel = new QLabel(this);
    textField = new QLineEdit(QString::fromStdString(filter.text), this);
    textField->setMaxLength(16);
    // The Except mode gets its own label text; the other modes share one.
    auto updateLabel = [this](int mode) {
        textLabel->setText(mode == static_cast<int>(TextMode::Except) ? tr("zawierających tekst:")
                                                                      : tr(" zawierające tekst: "));
    };
    updateLabel(modeChoice->currentIndex());
    connect(modeChoice, &QComboBox::currentIndexChanged, this, updateLabel);
    auto* text = new QHBoxLayout;
    text->addWidget(textBox);
    text->addWidget(modeChoice);
    text->addWidget(textLabel);
    text->addWidget(textField, 1);

    allButton = new QPushButton(tr("&Wszystkie"), this);
    applyButton = new QPushButton(tr("W&ybierz"), this);
    cancelButton = new QPushButton(tr("&Anuluj"), this);
    applyButton->setDefault(true);
    // The three buttons close the dialog with the ShowAll, Apply and Cancelled results that
    // TFormEV::openFilterDialog acts on.
    connect(allButton, &QPushButton::clicked, this, [this] { done(ShowAll); });
    connect(applyButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(allButton);
    buttons->addStretch();
    buttons->addWidget(applyButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(types);
    layout->addLayout(dates);
    layout->addLayout(text);
    layout->addLayout(buttons);
}

// Reads the controls back into a fresh EventFilter; the dates are the raw masked text and are not
// checked here.
EventFilter TFormEventSort::filter() const {
    EventFilter f;
    for (std::size_t c = 0; c < kEventClassCount; ++c)
        f.classes[c] = classBoxes[c]->isChecked();
    f.useDates = fromBox->isChecked();
    f.from = fromField->text().toStdString();
    f.to = toField->text().toStdString();
    f.useText = textBox->isChecked();
    f.mode = static_cast<TextMode>(modeChoice->currentIndex());
    f.text = textField->text().toStdString();
    return f;
}

// ---------------------------------------------------------------------------------------------------------
// Printing

namespace {

// Sizes worked out by pageGeometry for one printer and shared by page painting and by the page
// counts.
struct PageGeometry {
    QRect page;      // the printable area, device units
    QFont text;      // the event lines
    QFont frame;     // the frame's texts
    int lineHeight;  // font height + 4 units
    // Four frame-font lines, then the column-header line, then 8 units.
    int headerHeight;
    // Two frame-font lines, holding the page number.
    int footerHeight;
    // Always at least 1, so page counts never divide by zero.
    std::size_t linesPerPage;
};

// The printable rect is moved to the origin because painting on a QPrinter is relative to the
// printable area.
PageGeometry pageGeometry(QPrinter& printer) {
    PageGeometry g;
    g.page = printer.pageLayout().paintRectPixels(printer.resolution());
    g.page.moveTo(0, 0);
    // The event text starts at 10 points and shrinks until 117 characters fit the printable width.
    g.text = QFont(QStringLiteral("Courier New"), 10, QFont::Bold);
    g.text.setStyleHint(QFont::Monospace);
    const QString ruler(static_cast<int>(kPrintHeaderWidth), QLatin1Char('_'));
    // Tries half-point steps from 10 down to 3.5; if even 3.5 is too wide, the font stays at 3.5.
    for (qreal size = 10; size > 3; size -= 0.5) {
        g.text.setPointSizeF(size);
        if (QFontMetrics(g.text, &printer).horizontalAdvance(ruler) <= g.page.width())
            break;
    }
    g.frame = QFont(QStringLiteral("Arial"), 9);
    const QFontMetrics textMetrics(g.text, &printer);
    const QFontMetrics frameMetrics(g.frame, &printer);
    g.lineHeight = textMetrics.height() + 4;
    g.headerHeight = 4 * frameMetrics.height() + g.lineHeight + 8;
    g.footerHeight = 2 * frameMetrics.height();
    const int body = g.page.height() - g.headerHeight - g.footerHeight;
    // For example, a 6000-unit page with a 500-unit header, a 200-unit footer and 100-unit lines
    // holds (6000 - 500 - 200) / 100 = 53 lines.
    g.linesPerPage = static_cast<std::size_t>(std::max(1, body / g.lineHeight));
    return g;
}

// Draws three texts across a top band three frame lines high (left, right and centred), the outer
// rectangle, a rule under that band, a rule above the footer, and the page number centred in the
// footer.
void drawFrame(QPainter& painter, const PageGeometry& g, const PrintoutHeading& heading, const Workspace& ws,
               int pageNumber) {
    const QRect& p = g.page;
    painter.setFont(g.frame);
    const int fh = QFontMetrics(g.frame, painter.device()).height();
    painter.setPen(QPen(Qt::black, 1));
    const QRect top(p.left(), p.top(), p.width(), 3 * fh);
    painter.drawText(top.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     qText(ws.tr("System alarmowy:")) + QLatin1Char('\n') + qText(heading.modelText));
    painter.drawText(top.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignTop,
                     qText(ws.tr("Data wydruku:")) + QLatin1Char('\n') + qText(heading.printedAt));
    painter.drawText(top, Qt::AlignHCenter | Qt::AlignTop,
                     qText(heading.dataFileName) + QLatin1Char('\n') + qText(heading.caption));
    // The rule sits under the three text lines; the rest of the header band holds the column
    // header drawn by printEventPages.
    const int ruleTop = p.top() + 3 * fh + 2;
    const int ruleBottom = p.bottom() - g.footerHeight + 2;
    painter.drawRect(QRect(QPoint(p.left(), p.top()), QPoint(p.right(), p.bottom())));
    painter.drawLine(p.left(), ruleTop, p.right(), ruleTop);
    painter.drawLine(p.left(), ruleBottom, p.right(), ruleBottom);
    painter.drawText(QRect(p.left(), ruleBottom, p.width(), p.bottom() - ruleBottom), Qt::AlignCenter,
                     qText(ws.tr("Strona: ")) + QString::number(pageNumber));
}

}  // namespace

// With paint false only the geometry is measured, so the empty names, heading and range that
// updateCounts passes are never used. With paint on it returns 0 only when the painter cannot
// start on the printer.
std::size_t printEventPages(QPrinter& printer, const EventLog& log, DeviceKind kind, const EventNames& names,
                            const PrintoutHeading& heading, const PrintRange& range, const Workspace& ws,
                            bool paint) {
    const PageGeometry g = pageGeometry(printer);
    if (!paint)
        return g.linesPerPage;
    // printedRows gives a half-open span of log rows, first included and end excluded, as the loop
    // below uses it.
    const RowSpan rows = printedRows(range, log.size(), g.linesPerPage);
    printer.setDocName(qText(ws.tr(kPrintJobTitle)));
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    const QString header = qText(printHeaderLine(ws));
    const int ascent = QFontMetrics(g.text, &printer).ascent();
    const int left = g.page.left() + 4;
    std::string line;
    std::size_t row = rows.first;
    int pageNumber = 1;
    bool ended = false;
    // Each page gets its frame, the column header, then up to linesPerPage rows. The end marker
    // takes the first free line, so if the rows exactly fill the last page the marker gets a page
    // of its own: 106 rows at 53 lines give two full pages and a third holding only the marker.
    while (!ended) {
        if (pageNumber > 1)
            printer.newPage();
        drawFrame(painter, g, heading, ws, pageNumber);
        painter.setFont(g.text);
        // The column header sits on the last line of the header band, directly above the first
        // row.
        int y = g.page.top() + g.headerHeight - g.lineHeight;
        painter.drawText(left, y + ascent, header);
        y += g.lineHeight;
        for (std::size_t n = 0; n < g.linesPerPage; ++n, y += g.lineHeight) {
            if (row < rows.end) {
                appendEventText(line, log.at(row).record(), kind, names);
                // Entries are numbered from 1 in the printout.
                painter.drawText(left, y + ascent, qText(printEntryLine(row + 1, line)));
                ++row;
            } else {
                // The end marker is indented by 45 spaces.
                painter.drawText(left, y + ascent, QString(45, QLatin1Char(' ')) + qText(ws.tr(kPrintEnd)));
                ended = true;
                break;
            }
        }
        ++pageNumber;
    }
    painter.end();
    return g.linesPerPage;
}

// ---------------------------------------------------------------------------------------------------------
// TFormDrukuj

TFormDrukuj::TFormDrukuj(TFormEV& list, QWidget* parent)
    : QDialog(parent), list_(list), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    // The printer object belongs to this dialog and is shared with the system print dialog, so
    // choices made there persist until this dialog closes.
    setWindowTitle(tr("Drukuj"));
    // Without an installed printer the job goes to a PDF file.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(
            QFileInfo(QDir::home(), QStringLiteral("zdarzenia.pdf")).absoluteFilePath());
    }

    auto* printerGroup = new QGroupBox(tr("Drukarka:"), this);
    printerName = new QLabel(printerGroup);
    auto* properties = new QPushButton(tr("Właściwości"), printerGroup);
    toTextFile = new QCheckBox(tr("Wydruk do pliku tekstowego"), printerGroup);
    auto* printerLayout = new QGridLayout(printerGroup);
    printerLayout->addWidget(printerName, 0, 0);
    printerLayout->addWidget(properties, 0, 1);
    printerLayout->addWidget(toTextFile, 1, 0, 1, 2);
    // The system dialog edits the same printer object; once it is accepted, the page size or
    // printer may have changed, so the counts are worked out again.
    connect(properties, &QPushButton::clicked, this, [this] {
        auto* dialog = new QPrintDialog(printer_.get(), this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QDialog::accepted, this, [this] { updateCounts(); });
        dialog->open();
    });

    auto* eventsGroup = new QGroupBox(tr("Zdarzenia:"), this);
    // The caption is copied when the dialog opens and is not updated afterwards.
    auto* caption = new QLabel(list.windowTitle(), eventsGroup);
    caption->setWordWrap(true);
    (new QVBoxLayout(eventsGroup))->addWidget(caption);

    auto* rangeGroup = new QGroupBox(tr("Zakres wydruku:"), this);
    allPages = new QRadioButton(tr("Wszystko"), rangeGroup);
    somePages = new QRadioButton(tr("Stron:"), rangeGroup);
    pageCount = new QSpinBox(rangeGroup);
    pagesLabel = new QLabel(rangeGroup);
    selection = new QRadioButton(tr("Zaznaczenie"), rangeGroup);
    selectionLabel = new QLabel(rangeGroup);
    allPages->setChecked(true);
    auto* rangeLayout = new QGridLayout(rangeGroup);
    rangeLayout->addWidget(allPages, 0, 0);
    rangeLayout->addWidget(somePages, 1, 0);
    rangeLayout->addWidget(pageCount, 1, 1);
    rangeLayout->addWidget(pagesLabel, 1, 2);
    rangeLayout->addWidget(selection, 2, 0);
    rangeLayout->addWidget(selectionLabel, 2, 2);
    // Editing the page count selects the pages choice and recounts.
    connect(pageCount, &QSpinBox::valueChanged, this, [this] {
        somePages->setChecked(true);
        updateCounts();
    });
    // toggled fires both when the all-pages choice is switched on and when it is switched off,
    // which covers every change that alters the label.
    connect(allPages, &QRadioButton::toggled, this, &TFormDrukuj::updateCounts);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Drukuj"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Anuluj"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFormDrukuj::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printerGroup);
    layout->addWidget(eventsGroup);
    layout->addWidget(rangeGroup);
    layout->addWidget(buttons);

    // Selection is offered only for three or more selected entries; the label numbers them from 1,
    // so rows 4 to 9 read as 5÷10.
    const auto selected = list.selectedEntries();
    selection->setEnabled(selected.has_value());
    if (selected) {
        selectionLabel->setText(tr("(zdarzenia: ") + QString::number(selected->first + 1) +
                                QStringLiteral("÷") + QString::number(selected->second + 1) +
                                QLatin1Char(')'));
    }
    updateCounts();
}

TFormDrukuj::~TFormDrukuj() = default;

// Shows the printer, or the PDF file name, and measures lines per page without painting. The page
// count it derives is at least 1 and the spin box stops at 999.
void TFormDrukuj::updateCounts() {
    printerName->setText(printer_->outputFormat() == QPrinter::PdfFormat
                             ? tr("PDF: ") + printer_->outputFileName()
                             : printer_->printerName());
    linesPerPage_ = printEventPages(*printer_, list_.log(), 0, {}, {}, {}, list_.workspace(), false);
    const std::size_t entries = list_.log().size();
    const std::size_t pages = std::max<std::size_t>(1, printPageCount(entries, linesPerPage_));
    {
        // Keeps setRange from emitting valueChanged, which would select the pages choice and call
        // this method again.
        const QSignalBlocker block(pageCount);
        pageCount->setRange(1, static_cast<int>(std::min<std::size_t>(pages, 999)));
    }
    // With all pages chosen the label shows every entry; otherwise it shows the entries that fit
    // on the chosen number of pages.
    const std::size_t shown =
        allPages->isChecked()
            ? entries
            : eventsOnPages(static_cast<std::size_t>(pageCount->value()), entries, linesPerPage_);
    pagesLabel->setText(tr("(zdarzeń: ") + QString::number(shown) + QLatin1Char(')'));
}

// The selection is read afresh from the list. Choosing all pages, or a selection that no longer
// holds three entries, returns a default-built range.
PrintRange TFormDrukuj::range() const {
    PrintRange r;
    if (somePages->isChecked()) {
        r.kind = PrintRange::Kind::Pages;
        r.pages = static_cast<std::size_t>(pageCount->value());
    } else if (selection->isChecked()) {
        if (const auto selected = list_.selectedEntries()) {
            r.kind = PrintRange::Kind::Selection;
            r.first = selected->first;
            r.last = selected->second;
        }
    }
    return r;
}

// Paints with the real names and heading; false only when painting could not begin, since a page
// holds at least one line.
bool TFormDrukuj::printTo(QPrinter& printer) {
    Workspace& ws = list_.workspace();
    return printEventPages(printer, list_.log(), ws.deviceKind, eventNamesFor(ws), list_.printoutHeading(),
                           range(), ws) > 0;
}

bool TFormDrukuj::writeTextFile(const QString& path) {
    Workspace& ws = list_.workspace();
    // The text output is paged with linesPerPage_ as last measured for the printer, so its pages
    // break where the printed pages would.
    const std::string text = textPrintout(ws, list_.log(), ws.deviceKind, eventNamesFor(ws),
                                          list_.printoutHeading(), range(), linesPerPage_);
    return writeTextPrintout(std::filesystem::path(path.toStdString()), text);
}

void TFormDrukuj::accept() {
    // Text output first asks for a file and finishes in the fileSelected handler; returning at
    // once keeps this dialog open meanwhile.
    if (toTextFile->isChecked()) {
        auto* dialog = new QFileDialog(this, tr("Wydruk do pliku tekstowego"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setNameFilter(tr("Plik tekstowy (*.txt)"));
        dialog->setDefaultSuffix(QStringLiteral("txt"));
        // The printout goes when a file is chosen; a cancelled choice leaves this dialog open.
        connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
            // A file that cannot be written ends the output quietly.
            writeTextFile(path);
            QDialog::accept();
        });
        dialog->open();
        return;
    }
    printTo(*printer_);
    QDialog::accept();
}

}  // namespace panlink
