#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace panlink {

class ShellServices;
class TForm1;

// What a window factory gets to build its window for a screenshot: the program's services with the data file
// (if any) already open, and the main window, which is the parent of MDI children.
struct WindowContext {
    ShellServices& services;
    TForm1& mainWindow;
};

// Builds the window to render; the main window takes ownership of an MDI child, a dialog is parented to it.
using WindowFactory = std::function<QWidget*(WindowContext&)>;

// The windows scripts/screenshot can render, by name. Each subsystem registers its own windows from its own
// ui file with one line:
//     static const bool registered = panlink::registerWindow("events", [](panlink::WindowContext& c) {...});
bool registerWindow(const QString& name, WindowFactory factory);
const WindowFactory* findWindow(const QString& name);
QStringList registeredWindows();

}  // namespace panlink
