#pragma once

#include <QApplication>

namespace panlink::testing {

// The widgets application of the modem window tests, made once for the whole test program and never
// destroyed: a QApplication torn down among the exit handlers takes the input devices with it in an order
// that crashes.
inline QApplication& widgetsApplication() {
    static int argc = 1;
    static char name[] = "qt_modem_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace panlink::testing
