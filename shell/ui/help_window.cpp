/*
 * Opens a non-modal help dialog whose text browser loads index.html from the "help" folder beside
 * the executable. Relative links resolve against that folder, external links open outside, and the
 * dialog deletes itself when closed.
 */
#include "shell/ui/help_window.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace panlink {

void showHelp(QWidget* parent) {
    auto* window = new QDialog(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QObject::tr("Pomoc"));
    window->setObjectName(QStringLiteral("help"));
    auto* layout = new QVBoxLayout(window);
    auto* browser = new QTextBrowser(window);
    browser->setOpenExternalLinks(true);
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"));
    browser->setSearchPaths({folder});
    browser->setSource(QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("index.html"))));
    // An empty plain text is taken to mean the page did not load, so a note naming the folder is
    // shown instead.
    if (browser->toPlainText().isEmpty())
        browser->setHtml(QObject::tr("<p>Nie znaleziono plików pomocy w folderze %1.</p>").arg(folder));
    layout->addWidget(browser);
    window->resize(760, 560);
    window->show();
}

}  // namespace panlink
