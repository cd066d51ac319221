// The on-line cycle of a Tarn on the direct cable, against the simulated panel on the virtual wire.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "online/online_frames.h"
#include "tests/online/online_fixtures.h"

namespace panlink {
namespace {

using testing::DirectRequest;
using testing::OnlineDirectLine;

// Collects the keypad digits of the ON.LN requests in send order; trouble, clock and exit requests
// are skipped.
std::vector<int> keypadsOf(const std::vector<DirectRequest>& requests) {
    std::vector<int> keypads;
    for (const DirectRequest& r : requests)
        if (r.text == "ON.LN")
            keypads.push_back(r.keypad);
    return keypads;
}

TEST(OnlineDirect, withoutKeysTheKeypadsArePolledInTurn) {
    OnlineDirectLine line;
    line.online.open();
    line.run(Millis(2000));
    const auto requests = line.requests();
    ASSERT_GE(requests.size(), 6u);
    const std::vector<int> keypads = keypadsOf(requests);
    // With no keys, the cycle starts at keypad 1 and comes back to 0 after 3.
    EXPECT_EQ(std::vector<int>(keypads.begin(), keypads.begin() + 6), (std::vector<int>{1, 2, 3, 0, 1, 2}));
    for (const DirectRequest& r : requests)
        EXPECT_EQ(r.key, 0xFF);
    EXPECT_EQ(line.t.ws.transferState(), TransferState::Online);
    // Fresh from the last reply (a details tick may have passed since).
    EXPECT_GE(line.online.status.freshCount, kFreshDirect - 1);
}

TEST(OnlineDirect, aKeyGoesOutNextToTheKeypadOnScreen) {
    OnlineDirectLine line;
    line.online.open();
    line.run(Millis(500));
    line.online.selectKeypad(2);
    // Requests are counted before the press, so the search below looks only at what followed it.
    const std::size_t before = line.requests().size();
    ASSERT_TRUE(line.online.pressKey(5, KeyInput::Mouse));
    line.run(Millis(1000));
    const auto requests = line.requests();
    // The request already on its way when the key was pressed goes first; the key rides on the next one.
    auto keyed = std::find_if(requests.begin() + static_cast<long>(before), requests.end(),
                              [](const DirectRequest& r) { return r.key != 0xFF; });
    ASSERT_NE(keyed, requests.end());
    // The key must ride on the first or second request after the press, never later.
    EXPECT_LE(keyed - requests.begin(), static_cast<long>(before) + 1);
    EXPECT_EQ(keyed->keypad, 2);
    EXPECT_EQ(keyed->key, 5);
    ASSERT_NE(keyed + 1, requests.end());
    EXPECT_EQ((keyed + 1)->keypad, 3);  // the cycle continues from keypad C
    // The panel model records the keys taken for each keypad as text.
    EXPECT_EQ(line.panel.online().keysTaken[2], "5");
}

TEST(OnlineDirect, theUserCodeArmsThePartitionAndTheLedFollows) {
    OnlineDirectLine line;
    line.online.open();
    for (const char k : std::string("1234#"))
        line.online.pressKey(keyCodeOf(k), KeyInput::Keyboard);
    // Keyboard keys are all queued before any time passes, and all go out within these 3 s.
    line.run(Millis(3000));
    EXPECT_EQ(line.panel.online().keysTaken[0], "1234#");
    EXPECT_TRUE(line.panel.online().armed[0]);
    // Arming sets bit 0x40 in partitions[0] and bit 0x20 in keypad 0's row 4; partitions[1] stays
    // unarmed.
    EXPECT_EQ(line.online.status.partitions[0] & 0x40, 0x40);
    EXPECT_EQ(line.online.status.ledRow(4, 0) & 0x20, 0x20);
    EXPECT_EQ(line.online.status.partitions[1] & 0x40, 0);
    // Input 2 is violated for the first two seconds of every ten.
    line.run(Millis(6000));
    // By now 9 s have run, outside the two violated seconds of the ten-second period. After 2.5 s
    // more, at 11.5 s, the next period's first two seconds have come.
    EXPECT_EQ(line.online.status.inputs[1] & 0x80, 0);
    line.run(Millis(2500));
    EXPECT_EQ(line.online.status.inputs[1] & 0x80, 0x80);
    // Input 2's violation also shows as bit 0x02 of row 4.
    EXPECT_EQ(line.online.status.ledRow(4, 0) & 0x02, 0x02);
}

TEST(OnlineDirect, refusalsPauseTheCycleAndTheEleventhInARowPostsTheNotice) {
    struct Case {
        int ngEvery;
        bool notice;
    };
    // ngEvery sets how often the panel model refuses. Only ngEvery 1 leads to the notice, which
    // shows both as the pending error text and as a Notice event.
    for (const Case c : {Case{1, true}, Case{2, false}, Case{11, false}}) {
        SCOPED_TRACE(c.ngEvery);
        OnlineDirectLine line;
        line.panel.online().options.ngEvery = c.ngEvery;
        line.online.open();
        line.run(Millis(5000));
        EXPECT_EQ(line.t.ws.pendingError() == "Błędy transmisji", c.notice);
        EXPECT_EQ(line.count(OnlineEvent::Notice) > 0, c.notice);
        // Every case logs a refusal with count 1.
        EXPECT_TRUE(line.host.trace.contains("NG, cnt=1"));
        // The cycle never gives up: the panel is still asked.
        const std::size_t asked = line.requests().size();
        line.run(Millis(1000));
        EXPECT_GT(line.requests().size(), asked);
    }
}

TEST(OnlineDirect, theClockTextReplacesThePollsUntilTheStatusShowsItsTime) {
    OnlineDirectLine line;
    line.online.open();
    line.run(Millis(500));
    // The panel's first answer that shows the new time is made to show another hour, as if the panel had
    // not taken the clock text.
    auto edited = std::make_shared<bool>(false);
    // Whichever of the next eight replies is the first 42-byte status showing 13:45 gets its hour
    // changed. The flag is shared by all eight editors, so only one reply is altered.
    for (int i = 0; i < 8; ++i) {
        line.wire.editNextReply([edited](std::vector<uint8_t>& reply) {
            // A 42-byte reply is a direct status; byte 9 holds the hour and byte 10 the minute,
            // both in BCD.
            if (!*edited && reply.size() == 42 && reply[9] == 0x13 && reply[10] == 0x45) {
                reply[9] = 0x07;
                *edited = true;
            }
        });
    }
    // Hour 13, minute 45 and year 2026, so the status must come to report 0x13 and 0x45.
    line.online.setClock({13, 45, 6, 5, 2026});
    line.run(Millis(2000));
    // Runs of ON.LN are folded into one entry, so that only the order of the other requests stands
    // out.
    std::vector<std::string> texts;
    for (const DirectRequest& r : line.requests())
        if (texts.empty() || r.text != "ON.LN" || texts.back() != "ON.LN")
            texts.push_back(r.text);
    const auto first = std::find(texts.begin(), texts.end(), "WR.RTCK");
    ASSERT_NE(first, texts.end());
    // The clock text goes out twice: once at first, and again after the altered reply showed hour
    // 07 instead of 13. The Clock event still comes only once.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "WR.RTCK"), 2);
    EXPECT_FALSE(line.online.clock.pending);
    EXPECT_EQ(line.count(OnlineEvent::Clock), 1);
    EXPECT_EQ(line.panel.online().clock().hour, 13);
    EXPECT_EQ(line.panel.online().clock().minute, 45);
    EXPECT_EQ(line.panel.online().clock().year, 2026);
    EXPECT_EQ(line.online.status.clockHour, 0x13);
    EXPECT_EQ(line.online.status.clockMinute, 0x45);
}

TEST(OnlineDirect, troublesAreAskedWhileTheirWindowShows) {
    OnlineDirectLine line;
    // Trouble bits 0 and 7 in the panel model come back as the word 0x81.
    line.panel.online().options.troubleBits = {0, 7};
    line.online.open();
    line.run(Millis(300));
    line.online.showTroubles();
    line.run(Millis(1000));
    EXPECT_EQ(line.online.status.troubles, 0x81);
    EXPECT_FALSE(line.online.troubles.pending);
    // While troubles exist, bit 0x40 of row 4 is set for the keypad being polled.
    EXPECT_EQ(line.online.status.ledRow(4, line.online.status.polledKeypad) & 0x40, 0x40);
    // Asked again about every three seconds, and no more once the window is gone.
    line.run(Millis(6500));
    auto asked = [&] {
        const auto r = line.requests();
        return std::count_if(r.begin(), r.end(), [](const DirectRequest& q) { return q.text == "RD.TRBL"; });
    };
    // After 7.5 s of the window showing, at least three trouble requests have gone out.
    EXPECT_GE(asked(), 3);
    line.online.closeTroubles();
    const auto before = asked();
    line.run(Millis(6000));
    // After closeTroubles, the count stays the same over 6 s.
    EXPECT_EQ(asked(), before);
}

TEST(OnlineDirect, aSilentPanelIsAskedAgainForAsLongAsTheKeypadIsOpen) {
    OnlineDirectLine line;
    line.online.open();
    line.run(Millis(1000));
    // For a full minute, the wire stops carrying the panel's replies.
    line.wire.toHost.silent = true;
    line.run(Millis(60'000));
    // The silence posts no error and leaves the state Online, while freshCount falls to 0 and the
    // shown state reads as unknown.
    EXPECT_EQ(line.t.ws.transferState(), TransferState::Online);
    EXPECT_TRUE(line.t.ws.pendingError().empty());
    EXPECT_EQ(line.online.status.freshCount, 0);
    line.wire.toHost.silent = false;
    line.run(Millis(3000));
    // Fresh from the last reply (a details tick may have passed since).
    EXPECT_GE(line.online.status.freshCount, kFreshDirect - 1);
}

TEST(OnlineDirect, closingOrLosingThePortEndsThePolls) {
    for (const bool unplug : {false, true}) {
        SCOPED_TRACE(unplug);
        OnlineDirectLine line;
        line.online.open();
        line.run(Millis(1000));
        if (unplug)
            line.wire.unplug();
        else
            line.online.close();
        // Counts the bytes sent so far; nothing more may follow over the next 10 s.
        const std::size_t sent = line.wire.sentByHost().size();
        line.run(Millis(10'000));
        EXPECT_EQ(line.wire.sentByHost().size(), sent);
        EXPECT_EQ(line.t.ws.transferState(), TransferState::Idle);
        // Both ways end in Idle, but only the lost port counts as a stop. It sets stopped(),
        // leaves a pending error starting with "Port:", sends one Stopped event and drops
        // freshCount to 0.
        EXPECT_EQ(line.online.stopped(), unplug);
        EXPECT_EQ(line.t.ws.pendingError().starts_with("Port:"), unplug);
        EXPECT_EQ(line.count(OnlineEvent::Stopped), unplug ? 1 : 0);
        if (unplug) {
            EXPECT_EQ(line.online.status.freshCount, 0) << "a lost line shows its state as unknown at once";
        }
    }
}

TEST(OnlineDirect, theThreeEndingsOfTheOnlineMode) {
    struct Case {
        OnlineEnding ending;
        int downloads;
        int onlines;
        bool pollsAgain;
    };
    for (const Case c :
         {Case{OnlineEnding::EndCommunication, 1, 0, false}, Case{OnlineEnding::StayOnline, 0, 1, true},
          Case{OnlineEnding::KeepCommunication, 0, 0, false}}) {
        OnlineDirectLine line;
        line.online.open();
        line.run(Millis(1000));
        // The keypad is closed first, and the ending is chosen 0.5 s later.
        line.online.close();
        line.run(Millis(500));
        line.online.endOnline(c.ending);
        line.run(Millis(500));
        const std::size_t sent = line.wire.sentByHost().size();
        line.run(Millis(2000));
        // Only EndCommunication makes the panel count an exit download. Only StayOnline makes it
        // count an exit to on-line, after which polling resumes and isOpen() is true again.
        // KeepCommunication sends neither and no more polls.
        EXPECT_EQ(line.panel.online().exitDownloads, c.downloads);
        EXPECT_EQ(line.panel.online().exitOnlines, c.onlines);
        EXPECT_EQ(line.wire.sentByHost().size() > sent, c.pollsAgain);
        EXPECT_EQ(line.online.isOpen(), c.pollsAgain);
    }
}

}  // namespace
}  // namespace panlink
