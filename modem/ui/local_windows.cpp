// The local-connection windows scripts/screenshot can render.

#include "modem/ui/local_connection_window.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_services.h"
#include "shell/ui/window_registry.h"

namespace panlink {
namespace {

// The registrations run during static initialisation as a side effect of this lambda, and each
// factory builds a fresh window. The service-prompt factory returns only the message box, showing
// Vela's text; the ServiceFunctionPrompt object stays alive as a child of the main window.
const bool registered = [] {
    registerWindow(QStringLiteral("local-tarn"), [](WindowContext& c) -> QWidget* {
        return new TFormRsCon(c.services.engine().localTarnWizard(), &c.mainWindow);
    });
    registerWindow(QStringLiteral("service-prompt"), [](WindowContext& c) -> QWidget* {
        LocalStart& start = c.services.engine().localStart();
        auto* prompt = new ServiceFunctionPrompt(start, &c.mainWindow);
        prompt->show(QString::fromStdString(start.promptText(LocalStart::Family::Vela)));
        return prompt->box();
    });
    return true;
}();

}  // namespace
}  // namespace panlink
