#pragma once

#include <QString>
#include <functional>

namespace panlink {

class Workspace;

// "Wczytaj dane monitorowania" as every editor asks it: the question that the current monitoring data will be
// replaced, the file of the family's monitoring ranges through `chooseFile`, the import. True when the data
// was imported (the editor then refreshes and refills its pages).
using ChooseImportFile = std::function<QString(const QString& caption, const QString& folder, const QString& filter)>;
bool askAndImportMonitoringData(Workspace& ws, const ChooseImportFile& chooseFile);

}  // namespace panlink
