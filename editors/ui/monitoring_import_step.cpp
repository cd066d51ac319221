/*
 * Asks whether to replace the current monitoring data, then asks `chooseFile` for a file, then
 * runs the import. The result is true only when `importMonitoringData` reports `Imported`; a "No"
 * answer or an empty file name returns false with nothing imported.
 */
#include "editors/ui/monitoring_import_step.h"

#include <filesystem>

#include "core/workspace.h"
#include "editors/monitoring_import.h"

namespace panlink {

bool askAndImportMonitoringData(Workspace& ws, const ChooseImportFile& chooseFile) {
    const Answer answer = ws.ui().ask(ws.tr("Wczytanie danych z innego systemu alarmowego spowoduje \r"
                                            "skasowanie aktualnych danych monitoringu.\rKontynuować?"),
                                      Buttons::YesNo, std::nullopt);
    if (answer != Answer::Yes)
        return false;
    const MonitoringImportFilter filter = monitoringImportFilter(ws);
    QString patterns;
    // The patterns are joined by single spaces, so {"*.a", "*.b"} gives the filter "Name (*.a
    // *.b)".
    for (const auto& pattern : filter.patterns)
        patterns += (patterns.isEmpty() ? QString() : QStringLiteral(" ")) + QString::fromStdString(pattern);
    const QString file = chooseFile(
        QString::fromStdString(ws.tr("Wczytaj dane monitorowania z innego systemu:")),
        QString::fromStdString(ws.dataFolder.string()),
        QString::fromStdString(filter.name) + QStringLiteral(" (") + patterns + QStringLiteral(")"));
    if (file.isEmpty())
        return false;
    // The path is built from UTF-16 so that non-ASCII file names reach the importer intact.
    return importMonitoringData(ws, std::filesystem::path(file.toStdU16String())) == MonitoringImport::Imported;
}

}  // namespace panlink
