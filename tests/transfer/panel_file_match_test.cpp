// The end of a direct read: the panel matched to a data file of the data folder by its passwords.

#include "transfer/panel_file_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "core/data_file_list.h"
#include "core/data_file_open.h"
#include "tests/core/data_file_fixtures.h"
#include "tests/transfer/direct_fixture.h"

namespace panlink {
namespace {

using testing::DirectFixture;

constexpr std::size_t kPanelPassword = 216;  // `has_cent`, then `has_komp` at 219

// A data file of the kind in the data folder whose six password bytes are the given ones.
void addDataFile(DirectFixture& f, const std::string& name, DeviceKind kind,
                 const std::vector<uint8_t>& passwords, const std::string& dialNumber) {
    auto record = testing::sampleRecord(kind, static_cast<uint8_t>(name.size()));
    for (const std::size_t image : {record_layout::kWorkImage, record_layout::kPanelImage})
        std::copy(passwords.begin(), passwords.end(), record->span(image + kPanelPassword, 6).begin());
    writeShortString(*record, record_layout::kDialNumber, record_layout::kDialNumberSize, dialNumber);
    testing::writeRecordFile(f.t.ws.dataFolder / name, *record, f.t.ws.programPassword);
}

std::vector<uint8_t> panelPasswords(DirectFixture& f) {
    const uint8_t* at = f.panel.image().data() + kPanelPassword;
    return {at, at + 6};
}

// A Tarn 4 panel on the cable and three data files: one of the panel, one of another panel with the same
// panel password, one of another kind.
struct MatchSetup {
    MatchSetup() {
        const auto passwords = panelPasswords(f);
        auto other = passwords;
        other[4] ^= 0x55;  // the same panel password, another computer password
        addDataFile(f, "SKLEP.CT4", kind::TarnV4, passwords, "111");
        addDataFile(f, "INNY.CT4", kind::TarnV4, other, "222");
        addDataFile(f, "MAGAZYN.CT5", kind::TarnV5, passwords, "333");
        rebuildDataFileList(f.t.ws);
        EXPECT_EQ(f.t.ws.dataFileList.size(), 3u);
    }

    void read() {
        ASSERT_EQ(f.transfers.read(), DirectTransfers::Refusal::None);
        ASSERT_TRUE(f.runToEnd());
        EXPECT_EQ(f.t.ws.pendingInfo(), "Odczytano dane centrali.");
    }

    bool imagesArePanels() {
        return std::equal(f.t.ws.workImage.data(), f.t.ws.workImage.data() + 768, f.panel.image().data()) &&
               std::equal(f.t.ws.panelImage.data(), f.t.ws.panelImage.data() + 768, f.panel.image().data());
    }

    DirectFixture f{4, kind::TarnV4};
};

struct PanelFileMatch : ::testing::Test, MatchSetup {};

TEST_F(PanelFileMatch, choosingTheOfferedFileOpensItUnderThePanelsImage) {
    f.t.ui.choices.push_back(0);
    read();
    ASSERT_EQ(f.t.ui.choiceItems.size(), 1u);
    EXPECT_EQ(f.t.ui.choiceCaptions[0], "Odebrano zgłoszenie centrali:");
    EXPECT_EQ(f.t.ui.choiceItems[0], std::vector<std::string>{"SKLEP"});
    EXPECT_NE(std::find(f.t.ui.sounds.begin(), f.t.ui.sounds.end(), Sound::Tududu), f.t.ui.sounds.end());
    EXPECT_EQ(f.t.ws.currentFileName, "SKLEP.CT4");
    EXPECT_EQ(f.t.ws.dialNumber, "111");
    EXPECT_EQ(f.t.ui.recentFiles, std::vector<std::string>{pathText(f.t.ws.dataFolder / "SKLEP.CT4")});
    EXPECT_TRUE(imagesArePanels());
    EXPECT_TRUE(f.t.ws.readFromPanel);
}

// A file opened from another folder keeps its events there. A read that leaves it keeps none of that: the
// events of a read without a file go to "tmp.ev" in the data folder, and those of a file matched in the data
// folder lie beside that file.
TEST(PanelFileMatchEvents, eventsFollowTheFileTheReadEndsWith) {
    struct Case {
        const char* name;
        bool panelOfAFile;
        std::optional<std::size_t> choice;
        const char* currentFile;
        const char* eventFile;
    };
    const Case cases[] = {
        {"chosen", true, 0, "SKLEP.CT4", "SKLEP.ET4"},
        {"cancelled", true, std::nullopt, "", "tmp.ev"},
        {"no file", false, std::nullopt, "", "tmp.ev"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchSetup fixture;
        DirectFixture& g = fixture.f;
        const auto elsewhere = g.t.ws.dataFolder.parent_path() / "pendrive";
        g.t.ws.currentFileName = "INNY.CT4";
        g.t.ws.eventFileName = "INNY.ET4";
        g.t.ws.eventFolder = elsewhere;
        if (!c.panelOfAFile)
            g.panel.image().at(kPanelPassword) ^= 0xFF;
        g.t.ui.choices.push_back(c.choice);
        fixture.read();
        EXPECT_EQ(g.t.ui.choiceItems.size(), c.panelOfAFile ? 1u : 0u);
        EXPECT_EQ(g.t.ws.currentFileName, c.currentFile);
        EXPECT_EQ(g.t.ws.eventFileName, c.eventFile);
        EXPECT_EQ(eventFilePath(g.t.ws), g.t.ws.dataFolder / c.eventFile);
        EXPECT_TRUE(fixture.imagesArePanels());
    }
}

// The choice is a window-modal dialog, not a nested event loop: while it is open the panel's bytes and the
// link's timer steps keep arriving, the read stays busy so nothing else starts, and the answer completes it.
TEST_F(PanelFileMatch, readCompletesOnTheAnswerWhileBytesAndTimersGoOn) {
    f.t.ui.holdQuestions = true;
    ASSERT_EQ(f.transfers.read(), DirectTransfers::Refusal::None);
    ASSERT_TRUE(f.t.clock.runUntil([&] { return f.t.ui.hasOpenQuestion(); }, Millis(60'000)));
    EXPECT_TRUE(f.transfers.busy());
    EXPECT_EQ(f.t.ws.pendingInfo(), "");

    // A request behind the transfer's back, whose answer arrives while the question is open, and ten
    // seconds of timer steps: neither disturbs the open question nor ends the read.
    f.port.device().write(std::vector<uint8_t>{0x01, 'R', 'D', '.', 'P', 'C', 'F', '2', 0x0D});
    f.t.clock.advance(Millis(10'000));
    EXPECT_TRUE(f.t.ui.hasOpenQuestion());
    EXPECT_EQ(f.transfers.write(), DirectTransfers::Refusal::Busy);
    EXPECT_EQ(f.t.ws.pendingError(), "");

    f.t.ui.answerOpenChoice(0);
    EXPECT_FALSE(f.transfers.busy());
    EXPECT_TRUE(f.transfers.lastCompleted());
    EXPECT_EQ(f.t.ws.currentFileName, "SKLEP.CT4");
    EXPECT_EQ(f.t.ws.pendingInfo(), "Odczytano dane centrali.");
    EXPECT_TRUE(imagesArePanels());
}

// "Przerwij" while the choice is open: the answer that comes later changes nothing.
TEST_F(PanelFileMatch, answerAfterCancelIsDropped) {
    f.t.ui.holdQuestions = true;
    ASSERT_EQ(f.transfers.read(), DirectTransfers::Refusal::None);
    ASSERT_TRUE(f.t.clock.runUntil([&] { return f.t.ui.hasOpenQuestion(); }, Millis(60'000)));
    f.transfers.cancel();
    EXPECT_FALSE(f.transfers.busy());
    f.t.ui.answerOpenChoice(0);
    EXPECT_EQ(f.t.ws.currentFileName, "");
    EXPECT_FALSE(f.transfers.lastCompleted());
    EXPECT_EQ(f.t.ws.pendingInfo(), "");
}

}  // namespace
}  // namespace panlink
