#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/workspace.h"

namespace panlink {

// "Wczytaj dane monitorowania": copies the monitoring settings (station numbers and formats, event codes,
// the sets of reported events) of another data file of the same family into `WorkImage`, each range given
// by the current definition addresses. The question before it and the file choice belong to the window.
enum class MonitoringImport {
    Imported,     // "Wczytano dane monitorowania." is pending
    Unreadable,   // "Nie odczytano danych." is pending; nothing changed
    OtherFamily,  // the version error is pending; nothing changed
};
MonitoringImport importMonitoringData(Workspace& ws, const std::filesystem::path& path);

// The file filter of the import's file dialog for the current family: its name ("Dane" and the model
// text) and its patterns ("*.ct?" and "*.prd" for a Tarn).
struct MonitoringImportFilter {
    std::string name;
    std::vector<std::string> patterns;
};
MonitoringImportFilter monitoringImportFilter(const Workspace& ws);

}  // namespace panlink
