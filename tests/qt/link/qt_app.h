#pragma once

#include <QCoreApplication>

namespace panlink::testing {

// The Qt application the adapter tests run their event loop in; made once for the whole test program.
inline QCoreApplication& qtApplication() {
    static int argc = 1;
    static char name[] = "qt_link_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

}  // namespace panlink::testing
