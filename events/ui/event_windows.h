#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QWidget>
#include <array>
#include <memory>

#include "events/event_filter.h"
#include "events/event_printout.h"
#include "events/ui/event_list_model.h"

class QSettings;
class QPrinter;

namespace panlink {

class Workspace;

// `TFormEV`: the event history of the current data file, newest first, with the filter and print dialogs.
class TFormEV : public QWidget {
    Q_OBJECT
public:
    // `settings` keeps the column widths and the window's place; null keeps nothing. The service columns are
    // those of the "/serw" start.
    TFormEV(Workspace& ws, QSettings* settings, bool serviceColumns, QWidget* parent = nullptr);
    ~TFormEV() override;

    // The main window forwards every refresh; a new read or an opened file reloads the list.
    Q_INVOKABLE void refreshView(int view);

    // Load: the whole history of the current event file; any filter is dropped.
    void reload();
    // The filter over a fresh load. False, with the full list shown and the error pending, on bad dates.
    bool applyFilter(const EventFilter& filter);
    const EventFilter& filter() const { return filter_; }

    const EventLog& log() const { return log_; }
    EventListModel& model() { return *model_; }
    QTableView& table() { return *table_; }
    // Fits a column to its widest text (a double click on its header).
    void fitColumn(int column);
    // The selected entries as shown rows, first and last; empty when fewer than three are selected.
    std::optional<std::pair<std::size_t, std::size_t>> selectedEntries() const;
    // The heading of a printout of what the list shows now.
    PrintoutHeading printoutHeading() const;
    Workspace& workspace() { return ws_; }

public slots:
    void openFilterDialog();
    void openPrintDialog();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void saveLayout();
    void restoreLayout();
    void updateCaption();

    Workspace& ws_;
    QSettings* settings_;
    EventLog log_;
    EventFilter filter_;
    std::unique_ptr<EventListModel> model_;
    QTableView* table_;
};

// `TFormEventSort`: the filter dialog. Its result tells which button closed it.
class TFormEventSort : public QDialog {
    Q_OBJECT
public:
    enum Result { Cancelled = QDialog::Rejected, Apply = QDialog::Accepted, ShowAll = 2 };

    TFormEventSort(const EventFilter& filter, QWidget* parent = nullptr);
    EventFilter filter() const;

    std::array<QCheckBox*, kEventClassCount> classBoxes{};
    QCheckBox* fromBox;
    QLineEdit* fromField;
    QLineEdit* toField;
    QCheckBox* textBox;
    QComboBox* modeChoice;
    QLabel* textLabel;
    QLineEdit* textField;
    QPushButton* allButton;
    QPushButton* applyButton;
    QPushButton* cancelButton;
};

// `TFormDrukuj`: the print dialog over the list window.
class TFormDrukuj : public QDialog {
    Q_OBJECT
public:
    TFormDrukuj(TFormEV& list, QWidget* parent = nullptr);
    ~TFormDrukuj() override;

    // What the dialog would print with its present choices.
    PrintRange range() const;
    std::size_t linesPerPage() const { return linesPerPage_; }
    QPrinter& printer() { return *printer_; }

    // Prints to the printer (a PDF file when the printer is set so) or writes the text file.
    bool printTo(QPrinter& printer);
    bool writeTextFile(const QString& path);

    QLabel* printerName;
    QCheckBox* toTextFile;
    QRadioButton* allPages;
    QRadioButton* somePages;
    QSpinBox* pageCount;
    QRadioButton* selection;
    QLabel* pagesLabel;
    QLabel* selectionLabel;

private:
    void updateCounts();
    void accept() override;

    TFormEV& list_;
    std::unique_ptr<QPrinter> printer_;
    std::size_t linesPerPage_ = 1;
};

// Renders the list to a paged device: the frame, the column header and the lines, page by page. Returns the
// number of lines a page holds for the device (also when nothing is printed).
std::size_t printEventPages(QPrinter& printer, const EventLog& log, DeviceKind kind, const EventNames& names,
                            const PrintoutHeading& heading, const PrintRange& range, const Workspace& ws,
                            bool paint = true);

}  // namespace panlink
