// The family editors as the main window shows them: "Dane" serves every panel family, and opening data of
// a family opens that family's editor (closing another family's).

#include <gtest/gtest.h>

#include "shell/ui/shell_commands.h"
#include "tests/qt/shell/shell_fixture.h"

namespace panlink {
namespace {

using testing::ShellFixture;

TEST(FamilyEditorsOpen, openingDataOfAFamilyOpensItsEditorAndDaneServesIt) {
    ShellFixture shell;
    const std::filesystem::path folder = shell.ws().programFolder;
    struct {
        const char* file;
        const char* editor;
    } const opened[] = {{"mirav4.wzr", "mira"}, {"Velav1.wzr", "vela"}, {"tarnv4.wzr", "editor"}};
    for (const auto& data : opened) {
        SCOPED_TRACE(data.file);
        openFileFromMenu(*shell.services, QString::fromStdString((folder / data.file).string()));
        // The editor of the other family closed with its frame; the frame goes when the event loop gets to it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QString editor = QString::fromLatin1(data.editor);
        EXPECT_TRUE(ShellFixture::waitUntil([&] { return shell.services->openWindow(editor) != nullptr; }));
        EXPECT_TRUE(shell.enabled("editor"));
        for (const char* other : {"mira", "vela", "editor"}) {
            if (QString::fromLatin1(other) != editor) {
                EXPECT_EQ(shell.services->openWindow(QString::fromLatin1(other)), nullptr) << other << " stays open";
            }
        }
    }
}

}  // namespace
}  // namespace panlink
