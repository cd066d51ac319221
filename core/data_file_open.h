#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/data_file.h"
#include "core/host.h"

namespace panlink {

class Workspace;

// Opens a data file into the working state: reads it with the program password, determines its kind and
// loads the kind's definitions, then copies the record into the containers. A file of a kind the program
// does not serve is refused and nothing changes. `CurrentFileName` becomes the file's name without ".BAK".
// The event folder is left alone (see openDataFileCommand).
bool openDataFile(Workspace& ws, const std::filesystem::path& path, DataFileLayout* layout = nullptr);

// Opens a file of the data folder that a read or a panel's call was matched to. Its events lie beside it in
// the data folder, whatever folder an earlier file was opened from.
bool openMatchedDataFile(Workspace& ws, const std::filesystem::path& path);

// Leaves the working state without a data file: no `CurrentFileName`, and the events go to "tmp.ev" in the
// data folder, so that they never join the history of the file that was current before.
void forgetCurrentFile(Workspace& ws);

// What the "Otwórz..." command adds to the open routine.
enum class OpenCommandResult {
    Cancelled,             // the unsaved-changes question was cancelled
    Failed,                // the file did not open (the pending error says why)
    OpenedFromDataFolder,  // the caller adds the file to the recent files
    OpenedFromElsewhere,   // the file's folder became the event folder; the recent files stay
};
OpenCommandResult openDataFileCommand(Workspace& ws, const std::filesystem::path& path);

// Copies the containers into `DataFileRecord`: both images, the keypad memories, `DialNumber`, the module
// tag of the kind and the Vela version text. The info text is edited in the record directly.
void fillRecordFromContainers(Workspace& ws);

// "Zapisz": fills the record and writes it to the data folder under `CurrentFileName`, then rebuilds the
// data-file list. Without a current file nothing is written.
WriteStatus saveDataFile(Workspace& ws);

// "Zapisz jako...": the chosen name's base name with the data extension of the kind, in the data folder
// (the current event file is copied along, the file becomes current and is saved) or in another folder (the
// event file of the new name is copied there from the data folder and the record written there).
struct SaveAsResult {
    WriteStatus status = WriteStatus::Ok;
    std::filesystem::path written;  // the file written
    bool inDataFolder = false;      // the caller adds the file to the recent files
};
SaveAsResult saveDataFileAs(Workspace& ws, const std::filesystem::path& chosen);

// Whether the current file differs from the containers: it cannot be read quietly, or the keypad memories,
// the two images, `DialNumber` or one of the ten 51-byte slices of the info area differ.
bool hasUnsavedChanges(Workspace& ws);

// The question before New, Open and exit. Yes without asking when there is no current file or no change;
// otherwise the "TrTr" sound and "Zapisać zmiany do pliku "name"?" with Yes, No and Cancel, and Yes saves.
// The caller stops on Cancel.
Answer askToSaveChanges(Workspace& ws);
// The same question without waiting for the answer (a session's header may ask it while the line runs):
// `then` gets the answer from the host's event loop.
void askToSaveChangesThen(Workspace& ws, std::function<void(Answer)> then);

// Where the event file of the current data file lies.
std::filesystem::path eventFilePath(const Workspace& ws);

// Whether a path lies directly in the data folder.
bool isInDataFolder(const Workspace& ws, const std::filesystem::path& path);

// For Tarn versions 4 and later: the image byte after the `_rev_date` field's address; 0 for other kinds.
uint8_t revisionByteOf(const Workspace& ws);

}  // namespace panlink
