#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_file_list.h"
#include "core/data_file_record.h"
#include "core/definitions.h"
#include "core/device_kind.h"
#include "core/edition.h"
#include "core/file_replace.h"
#include "core/host.h"
#include "core/image.h"
#include "core/secrets.h"
#include "core/transfer_state.h"

namespace panlink {

enum class SessionMode : uint8_t { None = 0, Initialising = 1, Ready = 2, Open = 3 };

// The characters accepted in telephone-number fields: 0-9 and B-F, or additionally "#", "*" and a-d.
enum class DialCharSet { Basic, Extended };

struct PendingMessage {
    MessageKind kind;
    std::string text;
};

// What a host lends the engine. Null members fall back to harmless defaults (no window, no trace, a fixed
// random seed) so that a test supplies only what it looks at.
struct HostServices {
    UserInterface* ui = nullptr;
    TraceSink* trace = nullptr;
    Scheduler* scheduler = nullptr;
    RandomSource* random = nullptr;
};

// The whole working state of the program. The application owns exactly one; every test makes its own.
class Workspace {
public:
    explicit Workspace(HostServices host = {});
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Device and transfer state.
    DeviceKind deviceKind = kind::Vela;
    TransferState transferState() const { return transferState_; }
    // The one way to change the transfer state: it also tells the host, so the commands follow at once.
    void setTransferState(TransferState state);

    // Windows that change what the engine does (routing, refreshes) mark themselves open here when they open
    // and clear the mark when they close. A minimised or tabbed window stays open.
    void markWindowOpen(Window window);
    void markWindowClosed(Window window);
    bool isWindowOpen(Window window) const;
    SessionMode sessionMode = SessionMode::None;
    bool sessionFlag = false;    // a session with a panel is established; blocks version conversion
    bool readFromPanel = false;  // a read from a device completed since the last open or new device
    bool directPortOpen = false;
    bool modemPortOpen = false;
    bool modemOverRs = false;  // the session protocol runs over the direct cable
    // The direct-cable speed of Mira+ and Mira 6, as a baud index: 3 (2400) or 4 (4800). Each Mira or Vela
    // start sets 2400; the speed search flips it.
    uint8_t localSpeedIndex = 3;

    // Memories.
    Image workImage;
    Image panelImage;
    KeypadMemories keypadMemories;
    EventMemory eventList;
    EventMemory rawEventsDirect;   // Tarn over the direct cable
    EventMemory rawEventsSession;  // Tarn and Mira over the session
    EventMemory rawEventsVela;     // Vela over the session
    DataFileRecord dataFileRecord;
    DefinitionTable definitions;  // LPDT

    // Data-file bookkeeping. The names are UTF-8 text and join folders through pathFromText
    // (core/path_text.h).
    std::string currentFileName;  // no folder; empty for a new or freshly read image
    std::string eventFileName = "tmp.ev";
    std::filesystem::path eventFolder;  // empty: the data folder; else the folder a file was opened from
    std::string dialNumber;             // up to 16 characters
    uint8_t velaVersionIndex = 8;       // 0..11, selects the Vela key row
    std::string velaVersionText;        // "1.08"
    uint8_t revisionByte = 0;           // Tarn 4 and later: the image byte after `_rev_date`
    DialCharSet dialCharSet = DialCharSet::Basic;

    // Settings the engine works with.
    Edition edition;
    std::filesystem::path programFolder;  // templates and definition files
    std::filesystem::path dataFolder;     // data files
    std::string programPassword;          // the password of program user 1
    BuiltInSecrets secrets;

    // The logged-in program user (0: none yet) and the rights that enable the commands.
    int currentUser = 0;
    uint16_t userRights = 0;

    // The data files of the data folder, one text entry each: the kind as two hexadecimal characters, the 16
    // hexadecimal characters of the panel password field, the 16 of the computer password field, the name.
    std::vector<DataFileListEntry> dataFileList;
    DataFileListCache dataFileListCache;
    // Ends an open session with a panel (the shell connects the modem procedure). Opening a Vela file whose
    // version needs another key row ends the session first.
    std::function<void()> endSession;
    // Stands in for the disk when data files are written (tests of full disks and interrupted saves).
    WriteGate fileWriteGate;

    // Pending messages: set where a result or failure arises, shown later by the host.
    void setPendingInfo(std::string text);
    void setPendingError(std::string text);
    const std::string& pendingInfo() const { return pendingInfo_; }
    const std::string& pendingError() const { return pendingError_; }
    // Takes the message to show: the information when one is set (a pending error is then dropped),
    // otherwise the error. Both texts are cleared.
    std::optional<PendingMessage> takePendingMessage();

    // Host services.
    UserInterface& ui() {
        if (host_.ui)
            return *host_.ui;
        return nullUi_;
    }
    const UserInterface& ui() const {
        if (host_.ui)
            return *host_.ui;
        return nullUi_;
    }
    Scheduler* scheduler() const { return host_.scheduler; }
    RandomSource& random() {
        if (host_.random)
            return *host_.random;
        return fallbackRandom_;
    }
    void trace(std::string_view line);
    // The text of the selected language module for a built-in text.
    std::string tr(std::string_view text) const { return ui().translate(text); }

    // Clears both images, the keypad memories and the whole data file record (a new device).
    void clearContainers();

private:
    class NullUi : public UserInterface {};
    class FallbackRandom : public RandomSource {
    public:
        uint32_t next() override;

    private:
        uint32_t state_ = 0x2545F491u;
    };

    HostServices host_;
    TransferState transferState_ = TransferState::Idle;
    std::set<Window> openWindows_;
    NullUi nullUi_;
    FallbackRandom fallbackRandom_;
    std::string pendingInfo_;
    std::string pendingError_;
};

}  // namespace panlink
