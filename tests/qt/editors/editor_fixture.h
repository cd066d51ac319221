#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTableWidget>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "core/new_device.h"
#include "editors/ui/bound_controls.h"
#include "editors/ui/bound_grid.h"
#include "editors/ui/tarn_editor.h"
#include "tests/support/test_workspace.h"
#include "users/user_table.h"

namespace panlink::testing {

// The widgets application the window tests run in; made once for the whole test program.
inline QApplication& widgetsApplication() {
    static int argc = 1;
    static char name[] = "qt_editors_test";
    static char* argv[] = {name, nullptr};
    // Left to the end of the process: destroying it after the test framework's statics is not safe.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// A Tarn editor over a new configuration of the kind from its template, as program user 1 with every
// right, shown at the size of a small laptop screen.
struct EditorFixture {
    explicit EditorFixture(DeviceKind kind = 6) {
        widgetsApplication();
        t.ws.programFolder = installedDataFolder();
        t.ws.dataFolder = t.root / "Dane";
        std::filesystem::create_directories(t.ws.dataFolder);
        t.ws.currentUser = 1;
        t.ws.userRights = users::right::kAll;
        // Packed as the program packs it: the password's stored code-page bytes.
        t.ws.programPassword = users::passwordBytes("hasło1");
        selectNewDevice(t.ws, kind);
        form = std::make_unique<TFormDn>(t.ws, TarnEditorLinks{});
        form->resize(1366, 768);
        form->show();
    }

    template <typename T = QWidget>
    T* child(const QString& name) const {
        return form->findChild<T*>(name);
    }
    uint8_t byte(std::size_t offset) const { return t.ws.workImage.at(offset); }
    uint8_t keypadByte(int keypad, std::size_t offset) const {
        return t.ws.keypadMemories.keypad(static_cast<std::size_t>(keypad - 1))[offset];
    }
    // Turns the editor to a new kind as the main window does after "Nowy".
    void switchTo(DeviceKind kind) {
        selectNewDevice(t.ws, kind);
        form->refreshView(static_cast<int>(View::Editor));
    }

    TestWorkspace t;
    std::unique_ptr<TFormDn> form;
};

// Opens a grid cell's own editor with F2, as the keyboard does, and returns it.
inline QLineEdit* openCell(BoundGrid* grid, int row, int column) {
    grid->setFocus();
    grid->setCurrentCell(row, column);
    QTest::keyClick(grid, Qt::Key_F2);
    return qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(row, column)));
}

// Types a text key by key into a grid cell through its own editor and mask, and closes the editor with
// Enter; false when the cell opens no editor.
inline bool typeIntoCell(BoundGrid* grid, int row, int column, const QString& text) {
    QLineEdit* editor = openCell(grid, row, column);
    if (editor == nullptr)
        return false;
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view closes the editor from its event queue.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

inline bool highlighted(const QTableWidget* grid, int row, int column) {
    return grid->item(row, column)->background().color() == changedColour();
}

}  // namespace panlink::testing
