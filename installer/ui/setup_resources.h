#pragma once

#include <QHash>
#include <QString>
#include <optional>

#include "installer/payload.h"

namespace panlink::installer {

// The payload carried as Qt resources under ":/payload", each file under its `PayloadName`, found without
// regard to case.
class ResourcePayload : public PayloadSource {
public:
    explicit ResourcePayload(const QString& root = QStringLiteral(":/payload"));
    std::optional<std::vector<uint8_t>> read(std::string_view name) const override;

private:
    QHash<QString, QString> files_;  // folded name -> resource path
};

// Setup's own files beside the payload: the program's icon and the agreement texts.
QString setupResourceText(const QString& name);

// Imports the settings file "regfile" names into the program's settings (on Windows those are the registry
// key of the program, elsewhere its settings file; PANLINK_SETTINGS names another file, as for the program).
// Every key of the file is written; false when the file cannot be read.
bool importProgramSettings(const QString& settingsFile);

}  // namespace panlink::installer
