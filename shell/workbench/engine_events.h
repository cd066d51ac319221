#pragma once

#include <QObject>

#include "core/host.h"

namespace panlink {

// What the engine tells the windows, as typed signals. A window connects to what it shows and to nothing
// else: the enabling of its buttons follows `commandsChanged`, its content `viewChanged` and
// `imageRangeChanged`, and a window the engine wants gone closes on `closeRequested`.
class EngineEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The transfer state, the rights, the ports or the line changed: the commands' enabling follows.
    void commandsChanged();
    // A view of the working state is to be redrawn (the kind, the image, the status bar...).
    void viewChanged(panlink::View view);
    // Image bytes [first, first + count) changed and nothing else did (a block or unit from the panel).
    void imageRangeChanged(int first, int count);
    // The engine closes the window (a new device, the end of an on-line session).
    void closeRequested(panlink::Window window);
    // The main window's idle pass ran: live indicators redraw.
    void idle();
};

}  // namespace panlink
