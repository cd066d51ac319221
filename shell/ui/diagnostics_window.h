#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace panlink {

class ShellServices;

// The diagnostics window "Testy" (`TFormDn` is the Tarn editor): the developer log `DiagnosticTrace` (Delete
// clears it, "~" appends the radio receiver window's list), the live state of the transfer machine, the
// listing of the current definition table ("`" refreshes it), the block page that tries the session write's
// choice of ranges, and the service tools over images, definition files and a Vela's event memory.
class TFormDiag : public QWidget {
    Q_OBJECT
public:
    TFormDiag(ShellServices& services, QWidget* parent = nullptr);

    // The state indicators; the main window's idle pass calls this while the window shows.
    void refreshIndicators();
    void refreshDefinitions();
    // Null until the window first shows.
    QPlainTextEdit* logView() const { return log_; }
    QPlainTextEdit* definitionsView() const { return definitions_; }
    QTabWidget* pages() const { return pages_; }
    QString stateText() const;
    void setVisible(bool visible) override;

    // The radio receiver window's list, each entry a name and its value (none when it has none); empty while
    // that window is not open. The receiver window sets it.
    using ReceiverEntry = std::pair<QString, std::optional<QString>>;
    std::function<std::vector<ReceiverEntry>()> receiverList;
    // Chooses a file for the tools that read one; the default asks with a file dialog.
    std::function<QString(const QString& caption)> chooseFile;
    // Shows the event list window before "read ev" merges a dump into it.
    std::function<void()> showEventList;

    // The block page (8 x 8 units of the session write).
    QTableWidget* blockGrid() const { return blocks_; }
    QLabel* blockResult() const { return blockResult_; }
    // The tools page.
    QLineEdit* toolFileEdit() const { return toolFile_; }
    QLabel* toolResult() const { return toolResult_; }
    QPushButton* toolButton(const QString& caption) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The window exists from the start (the trace is kept without it); its controls are built when it first
    // shows, so a start that never opens it does not pay for them.
    void buildControls();
    QWidget* blockPage();
    QWidget* toolsPage();
    void appendReceiverList();

    // The block page.
    void setUnit(int unit, bool flagged);
    bool unitFlagged(int unit) const;
    void chooseRange();
    void takeRange();
    void randomUnits();
    void showWriteTable();

    // The tools.
    void showToolResult(const QString& text, bool ok);
    void eraseVelaEvents();
    void listingToDefinitionFile();
    void registrationSource(const QString& listing, const char* setName, const QString& doneText);
    void keyTableToText();
    void saveImageFiles();
    void loadRawImage();
    void workToPanel();
    void importEventDump();
    void showColourDepth();

    ShellServices& services_;
    QTabWidget* pages_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QPlainTextEdit* definitions_ = nullptr;
    QLabel* state_ = nullptr;
    QLabel* timer_ = nullptr;
    QTableWidget* blocks_ = nullptr;
    QLabel* blockResult_ = nullptr;
    int chosenNb_ = -1;
    int chosenWb_ = 0;
    QLineEdit* toolFile_ = nullptr;
    QLabel* toolResult_ = nullptr;
    QPushButton* eraseVela_ = nullptr;
    std::vector<QPushButton*> toolButtons_;
};

}  // namespace panlink
