/*
 * Moves a data file between disk and the workspace. openDataFile reads and checks a file, loads
 * the definitions of its kind, and copies its images, keypad memories, dial number and Vela
 * version into the workspace. Saving goes the other way, through fillRecordFromContainers and
 * writeDataFile. The current and event file names are set on open and on save-as, and the event
 * folder decides where events are looked for. hasUnsavedChanges compares the workspace with the
 * file on disk, and the save question built on it comes both as a blocking call and with a
 * callback.
 */
#include "core/data_file_open.h"

#include <fstream>
#include <memory>
#include <vector>

#include "core/data_file_list.h"
#include "core/file_kind.h"
#include "core/file_replace.h"
#include "core/key_tables.h"
#include "core/path_text.h"
#include "core/transfer_pin.h"
#include "core/user_rights.h"
#include "core/workspace.h"

namespace panlink {

namespace fs = std::filesystem;
namespace rl = record_layout;

namespace {

constexpr std::string_view kBackupSuffix = ".BAK";

// Compares without regard to case for the ASCII letters a to z only.
bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    if (suffix.size() > text.size())
        return false;
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (upper(text[text.size() - suffix.size() + i]) != upper(suffix[i]))
            return false;
    }
    return true;
}

std::string withoutBackupSuffix(std::string name) {
    // Example: "DOM.CT4.BAK" becomes "DOM.CT4", while "DOM.CT4" stays as it is.
    if (endsWithNoCase(name, kBackupSuffix))
        name.resize(name.size() - kBackupSuffix.size());
    return name;
}

std::string baseNameOf(const std::string& name) {
    return pathText(pathFromText(name).stem());
}

std::string eventFileNameFor(const std::string& baseName, DeviceKind kind) {
    // Kinds with no event extension share "tmp.ev", the same name forgetCurrentFile sets when no
    // file is current.
    const std::string extension = eventExtension(kind);
    if (extension.empty())
        return "tmp.ev";
    return baseName + "." + extension;
}

// The key row a Vela version text selects: the two digits after the point. Only rows that exist count, so a
// damaged file cannot select a row outside the key table.
std::optional<uint8_t> velaRowOf(std::string_view text) {
    if (!isVelaVersionText(text))
        return std::nullopt;
    // Example: the digits '1' and '2' at positions 2 and 3 give row 12, which is accepted only
    // when 12 is below kVelaKeyRows.
    const int row = (text[2] - '0') * 10 + (text[3] - '0');
    if (row < 0 || static_cast<std::size_t>(row) >= kVelaKeyRows)
        return std::nullopt;
    return static_cast<uint8_t>(row);
}

void applyVelaVersion(Workspace& ws, const std::string& text) {
    if (!isVelaVersionText(text))
        return;
    const auto row = velaRowOf(text);
    if (!row) {
        ws.trace("Vela version " + text + " has no key row; the key row stays " +
                 std::to_string(ws.velaVersionIndex));
        return;
    }
    // A session running under another version text is ended before the key row changes, and only
    // when an endSession handler is set.
    if (text != velaVersionTextOfRow(ws.velaVersionIndex) && isSessionState(ws.transferState()) &&
        ws.endSession) {
        ws.endSession();
    }
    ws.velaVersionIndex = *row;
}

std::string moduleTagFor(const Workspace& ws) {
    if (isGsm(ws.deviceKind)) {
        // A GSM kind keeps a stored tag that begins with "GSM"; otherwise it gets plain "GSM".
        const std::string kept = readShortString(ws.dataFileRecord, rl::kModuleTag, rl::kModuleTagSize);
        return kept.rfind("GSM", 0) == 0 ? kept : "GSM";
    }
    if (isRadioBase(ws.deviceKind))
        return "RBZ1." + kindHex(static_cast<DeviceKind>(ws.deviceKind & 0x0F));
    return {};
}

bool sameFolder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    // equivalent reports an error when either path does not exist; only then are the two paths
    // compared as normalised text.
    if (fs::equivalent(a, b, error))
        return true;
    if (!error)
        return false;
    return fs::weakly_canonical(a, error).lexically_normal() ==
           fs::weakly_canonical(b, error).lexically_normal();
}

// The copy replaces the target the way every other write does: a crash or a full disk half-way leaves the
// event history that was there before, never a cut one.
void copyEventFile(Workspace& ws, const fs::path& from, const fs::path& to) {
    std::error_code error;
    if (!fs::is_regular_file(from, error))
        return;
    std::ifstream stream(from, std::ios::binary | std::ios::ate);
    // Opened at the end, the stream's tellg gives the size; -1 marks a file that would not open.
    const std::streamoff size = stream ? static_cast<std::streamoff>(stream.tellg()) : -1;
    std::vector<uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (size < 0 || !stream.seekg(0) ||
        !stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        ws.trace("Event file not copied to " + pathText(to) + ": " + pathText(from) + " unreadable");
        return;
    }
    // No backup of the previous event file is kept, and the write goes through the workspace's
    // write gate.
    const ReplaceOutcome outcome = replaceFile(to, bytes, BackupRule::NoBackup, ws.fileWriteGate);
    if (outcome != ReplaceOutcome::Ok)
        ws.trace("Event file not copied to " + pathText(to) + ": " + replaceOutcomeText(outcome));
}

}  // namespace

uint8_t revisionByteOf(const Workspace& ws) {
    // Only Tarn kinds from TarnV4 on carry the byte; all others get 0.
    if (!isTarn(ws.deviceKind) || ws.deviceKind < kind::TarnV4)
        return 0;
    const uint16_t revisionDate = ws.definitions.offset("_rev_date");
    // The byte after the "_rev_date" offset is read, but only when the definitions name that
    // offset and the byte lies inside the image.
    if (revisionDate == kAbsentOffset || !Image::contains(revisionDate + 1u))
        return 0;
    return ws.workImage.at(revisionDate + 1u);
}

bool openDataFile(Workspace& ws, const fs::path& path, DataFileLayout* layout) {
    // The radio receiver window is closed first, whether or not the read then succeeds.
    if (ws.isWindowOpen(Window::RadioReceiver))
        ws.ui().closeWindow(Window::RadioReceiver);

    // The file is read into a record of its own, so a failed read or an unknown kind leaves the
    // workspace's record and images as they were.
    auto record = std::make_unique<DataFileRecord>();
    DataFileLayout readLayout = DataFileLayout::Current;
    if (!readDataFile(ws, path, ws.programPassword, ReadMode::Report, *record, &readLayout))
        return false;

    const auto image = record->span(rl::kWorkImage, kImageSize);
    const std::string moduleTag = readShortString(*record, rl::kModuleTag, rl::kModuleTagSize);
    const auto kind = kindFromDataFileImage(image, moduleTag);
    if (!kind) {
        ws.setPendingError(
            unsupportedVersionText(image, [&ws](std::string_view text) { return ws.tr(text); }));
        return false;
    }
    // The layout is reported only once the file is known to be usable.
    if (layout)
        *layout = readLayout;

    // Definitions load before the images are copied and before revisionByteOf runs, because that
    // function needs their offsets.
    LoadDefinitions(ws, *kind);
    const std::string velaVersion = readShortString(*record, rl::kVelaVersionText, rl::kVelaVersionTextSize);
    if (isVela(*kind))
        applyVelaVersion(ws, velaVersion);

    // The radio base window keeps its own panel image and keypad memory 2 while it reports its own data.
    const bool radioBaseKeepsOwn =
        isRadioBase(*kind) && ws.isWindowOpen(Window::RadioBase) && ws.ui().radioBaseHasOwnData();
    ws.workImage.write(0, record->span(rl::kWorkImage, kImageSize));
    if (!radioBaseKeepsOwn)
        ws.panelImage.write(0, record->span(rl::kPanelImage, kImageSize));
    for (std::size_t keypad = 0; keypad < kKeypadCount; ++keypad) {
        // Index 1 is keypad memory 2, the one the radio base window keeps.
        if (radioBaseKeepsOwn && keypad == 1)
            continue;
        copyBytes(record->span(rl::kKeypadMemories + keypad * kKeypadMemorySize, kKeypadMemorySize),
                  ws.keypadMemories.keypad(keypad));
    }
    ws.dialNumber = readShortString(*record, rl::kDialNumber, rl::kDialNumberSize);
    ws.velaVersionText = velaVersion;
    // The whole record is kept, so parts the workspace does not unpack, such as the info area and
    // the module tag, carry over to the next save.
    ws.dataFileRecord = *record;
    // This runs after the work image is written, because the revision byte is read from it.
    ws.revisionByte = revisionByteOf(ws);

    // A ".BAK" suffix is dropped, so saving an opened backup writes the main file.
    ws.currentFileName = withoutBackupSuffix(pathText(path.filename()));
    ws.eventFileName = eventFileNameFor(baseNameOf(ws.currentFileName), *kind);
    if (ws.isWindowOpen(Window::EventList))
        ws.ui().refresh(View::EventList);
    ws.ui().refresh(View::Editor);
    ws.ui().refresh(View::StatusBar);
    ws.sessionFlag = false;
    ws.readFromPanel = false;
    return true;
}

bool openMatchedDataFile(Workspace& ws, const fs::path& path) {
    if (!openDataFile(ws, path))
        return false;
    // A matched file has its events read from the data folder.
    ws.eventFolder.clear();
    return true;
}

void forgetCurrentFile(Workspace& ws) {
    ws.currentFileName.clear();
    ws.eventFileName = "tmp.ev";
    ws.eventFolder.clear();
}

OpenCommandResult openDataFileCommand(Workspace& ws, const fs::path& path) {
    // Refused during a transfer, before any question; a cancelled save question leaves the current
    // file open.
    if (refusedDuringTransfer(ws))
        return OpenCommandResult::Failed;
    if (askToSaveChanges(ws) == Answer::Cancel)
        return OpenCommandResult::Cancelled;
    if (!openDataFile(ws, path))
        return OpenCommandResult::Failed;
    if (isInDataFolder(ws, path)) {
        ws.eventFolder.clear();
        return OpenCommandResult::OpenedFromDataFolder;
    }
    // A file opened from another folder has its events looked for beside it.
    ws.eventFolder = path.parent_path();
    return OpenCommandResult::OpenedFromElsewhere;
}

void fillRecordFromContainers(Workspace& ws) {
    DataFileRecord& record = ws.dataFileRecord;
    // The info area is not written here: it lives in the record itself and goes to disk as it
    // stands.
    record.write(rl::kWorkImage, ws.workImage.all());
    record.write(rl::kPanelImage, ws.panelImage.all());
    record.write(rl::kKeypadMemories, ws.keypadMemories.bytes().all());
    writeShortString(record, rl::kDialNumber, rl::kDialNumberSize, ws.dialNumber);
    writeShortString(record, rl::kModuleTag, rl::kModuleTagSize, moduleTagFor(ws));
    // The Vela version text is written only for Vela kinds; other kinds keep whatever the record
    // holds there.
    if (isVela(ws.deviceKind)) {
        writeShortString(record, rl::kVelaVersionText, rl::kVelaVersionTextSize, ws.velaVersionText);
    }
}

WriteStatus saveDataFile(Workspace& ws) {
    if (ws.currentFileName.empty())
        return WriteStatus::NoCurrentFile;
    // The record is filled from the workspace first, so what is written is what the workspace
    // holds.
    fillRecordFromContainers(ws);
    const WriteStatus status = writeDataFile(ws, ws.dataFolder / pathFromText(ws.currentFileName),
                                             ws.dataFileRecord, ws.programPassword);
    // The list is rebuilt after every save attempt, whatever the status.
    rebuildDataFileList(ws);
    return status;
}

SaveAsResult saveDataFileAs(Workspace& ws, const fs::path& chosen) {
    SaveAsResult result;
    const std::string baseName = pathText(chosen.stem());
    // The extension always follows the device kind: a chosen "X.TXT" is saved as X with the kind's
    // data extension.
    const std::string fileName = baseName + "." + dataExtension(ws.deviceKind);
    const std::string eventName = eventFileNameFor(baseName, ws.deviceKind);
    // A bare name with no folder saves into the data folder.
    const fs::path folder = chosen.parent_path().empty() ? ws.dataFolder : chosen.parent_path();

    // The data takes the new name only once it is written under it: a save that fails leaves the data as
    // unsaved as it was (the exit question and the event read's need of a data file still see that), and
    // the event history goes along only then.
    const std::string previousFile = ws.currentFileName;
    const std::string previousEvents = ws.eventFileName;
    const fs::path previousEventFolder = ws.eventFolder;
    const auto keepPreviousNamesUnlessWritten = [&] {
        if (result.status == WriteStatus::Ok)
            return true;
        ws.currentFileName = previousFile;
        ws.eventFileName = previousEvents;
        ws.eventFolder = previousEventFolder;
        return false;
    };

    // Inside the data folder the names change before writing, because saveDataFile writes under
    // ws.currentFileName.
    if (sameFolder(folder, ws.dataFolder)) {
        // Taken before the names change, so it still points at the old event history.
        const fs::path currentEvents = eventFilePath(ws);
        const fs::path newEvents = ws.dataFolder / pathFromText(eventName);
        ws.currentFileName = fileName;
        ws.eventFileName = eventName;
        ws.eventFolder.clear();
        result.written = ws.dataFolder / pathFromText(fileName);
        result.inDataFolder = true;
        result.status = saveDataFile(ws);
        // Events are copied only after a successful write, only when a file was current before,
        // and only when old and new event paths differ, so saving under the same name copies
        // nothing.
        if (keepPreviousNamesUnlessWritten() && !previousFile.empty() &&
            currentEvents.lexically_normal() != newEvents.lexically_normal()) {
            copyEventFile(ws, currentEvents, newEvents);
        }
        return result;
    }

    ws.currentFileName = fileName;
    ws.eventFileName = eventName;
    // Outside the data folder the file is written directly, so the data file list is not rebuilt.
    fillRecordFromContainers(ws);
    result.written = folder / pathFromText(fileName);
    result.status = writeDataFile(ws, result.written, ws.dataFileRecord, ws.programPassword);
    if (keepPreviousNamesUnlessWritten())
        copyEventFile(ws, ws.dataFolder / pathFromText(eventName), folder / pathFromText(eventName));
    return result;
}

bool hasUnsavedChanges(Workspace& ws) {
    auto saved = std::make_unique<DataFileRecord>();
    // A saved file that cannot be read counts as changed, so the question is asked rather than the
    // data dropped.
    if (!readDataFile(ws, ws.dataFolder / pathFromText(ws.currentFileName), ws.programPassword,
                      ReadMode::Quiet, *saved)) {
        return true;
    }
    const auto savedBytes = [&](std::size_t offset, std::size_t size) { return saved->span(offset, size); };
    const auto differs = [](std::span<const uint8_t> a, std::span<const uint8_t> b) {
        return !std::equal(a.begin(), a.end(), b.begin(), b.end());
    };
    // The keypad memories, both images and the dial number are compared first; the module tag and
    // the Vela version text are never compared.
    if (differs(savedBytes(rl::kKeypadMemories, rl::kKeypadMemoriesSize), ws.keypadMemories.bytes().all()) ||
        differs(savedBytes(rl::kWorkImage, kImageSize), ws.workImage.all()) ||
        differs(savedBytes(rl::kPanelImage, kImageSize), ws.panelImage.all()) ||
        readShortString(*saved, rl::kDialNumber, rl::kDialNumberSize) != ws.dialNumber) {
        return true;
    }
    // The info area holds free text of up to 500 characters: compared as ten length-prefixed lines (the
    // layout of the older files) an edit beyond a line's length byte would go unseen and be lost on exit,
    // so the whole area is compared.
    if (differs(savedBytes(rl::kInfoText, rl::kInfoTextSize),
                ws.dataFileRecord.span(rl::kInfoText, rl::kInfoTextSize)))
        return true;
    return false;
}

namespace {

// What the question before New, Open and exit asks, or nothing when there is nothing to lose.
struct SaveQuestion {
    std::string text;
    Buttons buttons;
};

std::optional<SaveQuestion> saveQuestion(Workspace& ws) {
    // No question is asked without a current file or when nothing differs from disk.
    if (ws.currentFileName.empty() || !hasUnsavedChanges(ws))
        return std::nullopt;
    // A user who may not save is not offered a save that would do nothing: he is told the changes will be
    // lost and may still stay.
    if ((ws.userRights & users::right::kSave) == 0)
        return SaveQuestion{ws.tr("Zmiany w pliku") + " \"" + ws.currentFileName + "\" " +
                                ws.tr("nie zostaną zapisane: brak prawa zapisu danych na dysk.") + "\r" +
                                ws.tr("Kontynuować?"),
                            Buttons::OkCancel};
    return SaveQuestion{ws.tr("Zapisać zmiany do pliku") + " \"" + ws.currentFileName + "\"?", Buttons::YesNoCancel};
}

Answer takeSaveAnswer(Workspace& ws, Buttons buttons, Answer answer) {
    // In the no-right form, OK means go on without saving and is returned as No; Cancel stays
    // Cancel.
    if (buttons == Buttons::OkCancel)
        return answer == Answer::Cancel ? Answer::Cancel : Answer::No;
    // A Yes whose save fails becomes Cancel. An error already pending is kept; only when there is
    // none does a general message name the file.
    if (answer == Answer::Yes && saveDataFile(ws) != WriteStatus::Ok) {
        // The changes are still only in memory: whoever asked stays where it is.
        if (ws.pendingError().empty())
            ws.setPendingError(ws.tr("Nie zapisano pliku") + " \"" + ws.currentFileName + "\".");
        return Answer::Cancel;
    }
    return answer;
}

}  // namespace

Answer askToSaveChanges(Workspace& ws) {
    const std::optional<SaveQuestion> question = saveQuestion(ws);
    // Nothing to lose: the caller goes on as if the user had said Yes.
    if (!question)
        return Answer::Yes;
    return takeSaveAnswer(ws, question->buttons, ws.ui().ask(question->text, question->buttons, Sound::TrTr));
}

void askToSaveChangesThen(Workspace& ws, std::function<void(Answer)> then) {
    const std::optional<SaveQuestion> question = saveQuestion(ws);
    if (!question) {
        then(Answer::Yes);
        return;
    }
    // The callback holds ws by reference, so the workspace must outlive the answer. A chosen save
    // runs only when the answer arrives.
    ws.ui().askThen(question->text, question->buttons, Sound::TrTr,
                    [&ws, buttons = question->buttons, then = std::move(then)](Answer answer) {
                        then(takeSaveAnswer(ws, buttons, answer));
                    });
}

fs::path eventFilePath(const Workspace& ws) {
    // An empty event folder means the data folder.
    return (ws.eventFolder.empty() ? ws.dataFolder : ws.eventFolder) / pathFromText(ws.eventFileName);
}

bool isInDataFolder(const Workspace& ws, const fs::path& path) {
    // A bare file name is taken to lie in the current directory.
    const fs::path folder = path.parent_path().empty() ? fs::current_path() : path.parent_path();
    return sameFolder(folder, ws.dataFolder);
}

}  // namespace panlink
