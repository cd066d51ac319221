#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/workspace.h"
#include "print/print_sections.h"

class QCheckBox;
class QComboBox;
class QPrinter;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QVBoxLayout;

namespace panlink {

// Asks for the name of a PDF file to print to and hands it to `chosen` when the dialog closes with one (a
// cancelled choice calls nothing). The dialog is Qt's own, so that it looks and answers the same on every
// system, and it opens window-modal without a loop of its own.
void askPdfFileThen(QWidget* parent, const QString& suggestedName, std::function<void(const QString&)> chosen);

// `TFormDrukSG`: the preview of one section, its four tables stacked as the paper shows them, with "Drukuj"
// (the system's print dialog, where "PDF" is a printer too), "PDF..." (straight to a file) and "Anuluj". The
// LCD keypad section chooses its keypad here.
class TFormDrukSG : public QDialog {
    Q_OBJECT
public:
    TFormDrukSG(Workspace& ws, QWidget* parent = nullptr);

    // Builds the section of the current data and shows it.
    bool showSection(PrintSection section, int keypad = 1);
    const PrintSheet& sheet() const { return sheet_; }
    PrintSection section() const { return section_; }
    QTableWidget* table(int index) const { return tables_[static_cast<std::size_t>(index)]; }

    // Prints the sheet as a document of its own on a printer that is set up already.
    bool printTo(QPrinter& printer);

    QPushButton* printButton = nullptr;
    QPushButton* pdfButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QComboBox* keypadChoice = nullptr;

private:
    void fillTables();
    void printWithDialog();
    void printToPdf();

    Workspace& ws_;
    PrintSheet sheet_;
    PrintSection section_ = PrintSection::Info;
    QScrollArea* scroll_ = nullptr;
    std::array<QTableWidget*, 4> tables_{};
};

// The check boxes of the selection window keep their state for the whole run.
struct PrintChoices {
    std::array<bool, 6> checked{true, true, true, true, true, true};
    int keypad = 1;
};

// `TFormPrn` ("Wydruki"): several sections of the current data into one document, without preview.
class TFormPrn : public QDialog {
    Q_OBJECT
public:
    TFormPrn(Workspace& ws, PrintChoices& choices, QWidget* parent = nullptr);

    // The sections the boxes choose for the current family, in print order.
    std::vector<PrintSection> chosenSections() const;
    // Builds the chosen sections and prints them on a printer that is set up already.
    bool printTo(QPrinter& printer);

    std::array<QCheckBox*, 6> boxes{};
    QComboBox* keypadChoice = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* pdfButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshBoxes();
    void printWithDialog();
    void printToPdf();
    void keepChoices();

    Workspace& ws_;
    PrintChoices& choices_;
};

}  // namespace panlink
