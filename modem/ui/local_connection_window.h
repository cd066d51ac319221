#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QPointer>

#include "core/workspace.h"
#include "engine/engine.h"
#include "transfer/local_start.h"
#include "transfer/local_tarn_wizard.h"

class QLabel;
class QPushButton;

namespace panlink {

// `TFormRsCon`: the local Tarn connection window ("Połącz z Tarn"). It shows the direct port, the wizard's
// instructions and its two buttons; the wizard advances on the panel's answers while the window shows.
class TFormRsCon : public QDialog {
    Q_OBJECT

public:
    TFormRsCon(LocalTarnWizard& wizard, QWidget* parent = nullptr);
    ~TFormRsCon() override;

    Q_INVOKABLE void refreshView(int view);

    QLabel* instructions() const { return text_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void showEvent(class QShowEvent* event) override;
    void done(int result) override;

private:
    void sync();

    LocalTarnWizard& wizard_;
    QLabel* port_ = nullptr;
    QLabel* text_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The prompt of a Mira or Vela start: "Uruchom funkcję serwisową FS112" (or "FS78") with a single "Abort"
// button, window-modal over its parent. The session's header check closes it (close()); "Abort" ends the
// start.
class ServiceFunctionPrompt : public QObject {
    Q_OBJECT

public:
    ServiceFunctionPrompt(LocalStart& start, QWidget* parent);
    ~ServiceFunctionPrompt() override;

    void show(const QString& text);
    // Closes the prompt without aborting (the panel's header has been processed).
    void close();
    bool showing() const;
    QMessageBox* box() const { return box_; }

private:
    LocalStart& start_;
    QWidget* parent_;
    QPointer<QMessageBox> box_;
};

// The main window's commands of the "Połącz lokalnie z..." menu. "Tarn (RS-232, bez użycia manipulatora)"
// opens the local Tarn connection window modally over the main window; "Mira - RS232(TTL)" and
// "Vela - RS232(TTL)" start the panel's service-function connection with its prompt.
void commandLocalTarn(QWidget* mainWindow, Engine& engine);
void commandLocalStart(QWidget* mainWindow, Engine& engine, LocalStart::Family family);
// The session's header check has processed the panel's header: the prompt goes.
void closeServicePrompt(QWidget* mainWindow);

}  // namespace panlink
