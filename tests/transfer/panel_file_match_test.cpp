// The end of a direct read: the panel matched to a data file of the data folder by its passwords.

#include "transfer/panel_file_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "core/data_file_list.h"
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

struct PanelFileMatch : ::testing::Test {
    PanelFileMatch() {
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

TEST_F(PanelFileMatch, cancelledChoiceLeavesTheReadWithoutAFile) {
    f.t.ws.currentFileName = "INNY.CT4";
    read();
    EXPECT_EQ(f.t.ui.choiceItems.size(), 1u);
    EXPECT_EQ(f.t.ws.currentFileName, "");
    EXPECT_TRUE(imagesArePanels());
}

TEST_F(PanelFileMatch, panelOfNoFileIsOfferedNothing) {
    f.panel.image().at(kPanelPassword) ^= 0xFF;
    f.t.ws.currentFileName = "INNY.CT4";
    read();
    EXPECT_TRUE(f.t.ui.choiceItems.empty());
    EXPECT_EQ(f.t.ws.currentFileName, "");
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
