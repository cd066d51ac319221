#pragma once

#include <QString>
#include <filesystem>

namespace panlink {

// Paths between Qt and the engine. A QString from a setting, a file dialog or the command line reaches the
// engine through filesystemPath(), never through toStdString(): on Windows a narrow string given to
// std::filesystem::path is read in the ANSI code page, which turns "C:\Dane ąęśż\Sklep Łódź.CT4" into a
// file that does not exist.
std::filesystem::path filesystemPath(const QString& path);
QString qtPath(const std::filesystem::path& path);

}  // namespace panlink
