// The engine's serial link against the Tarn model over the virtual wire: the way protocol tests wire them.

#include <gtest/gtest.h>

#include <string>

#include "core/checksum.h"
#include "link/serial_port.h"
#include "sim/tarn_model.h"
#include "sim/virtual_wire.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

// A deliberately small reader of the direct-cable blocks: enough to drive the link through replies, bad sums
// and timeouts, without being the program's transfer.
class BlockReader {
public:
    BlockReader(Workspace& ws, TSerialPort& port) : ws_(ws), port_(port) {
        port_.setReceiver(Receiver::RsBlockRead, [this](RingBuffer& ring) { onReply(ring); });
        port_.setRetry(TransferState::ReadConfig, [this] { request(); });
    }

    void start(int lastBlock) {
        last_ = lastBlock;
        block_ = 0;
        ws_.setTransferState(TransferState::ReadConfig);
        request();
    }

    std::vector<uint8_t> data;
    int badSums = 0;

private:
    void request() { port_.send("\x01RD.PCF" + std::to_string(block_) + "\r"); }

    void onReply(RingBuffer& ring) {
        const int header = ring.find("\x01OK.PCF");
        if (header < 0)
            return;
        ring.skipTo(header);
        if (ring.available() < 266)
            return;
        std::array<uint8_t, 266> reply{};
        ring.read(reply);
        if (XorSum(std::span(reply).subspan(9)) != 0) {
            ++badSums;
            request();
            return;
        }
        port_.responseTimer().stop();
        data.insert(data.end(), reply.begin() + 9, reply.begin() + 265);
        if (block_ == last_) {
            ws_.setTransferState(TransferState::Idle);
            return;
        }
        ++block_;
        request();
    }

    Workspace& ws_;
    TSerialPort& port_;
    int block_ = 0;
    int last_ = 0;
};

struct LinkOverWire : ::testing::Test {
    LinkOverWire() {
        port.directSettings = loadLinkSettings(StoredValue::unreadable(), PortRole::Direct).settings;
        t.ws.deviceKind = kind::TarnV4;
    }

    testing::TestWorkspace t;
    sim::TarnModel panel{4};
    sim::VirtualWire wire{t.clock, panel, 3};
    TSerialPort port{t.ws, wire.hostPort(), t.clock};
    BlockReader reader{t.ws, port};
};

TEST_F(LinkOverWire, readsTheConfigurationThroughNoiseFlipsAndLostAnswers) {
    // About one answer in four arrives damaged.
    wire.toHost.noise = 0.0005;
    wire.toHost.flip = 0.0005;
    wire.editNextReply([](std::vector<uint8_t>& reply) { reply.clear(); });  // the first answer is lost
    ASSERT_TRUE(port.openPort(PortRole::Direct));
    port.responseTimer().setInterval(Millis(2000));
    reader.start(2);

    ASSERT_TRUE(
        t.clock.runUntil([&] { return t.ws.transferState() == TransferState::Idle; }, Millis(60'000)));
    ASSERT_EQ(reader.data.size(), 768u);
    EXPECT_TRUE(std::equal(reader.data.begin(), reader.data.end(), panel.image().data()));
    EXPECT_TRUE(t.trace.contains("Rs Timeout, cnt=0 odczyt_"));
    EXPECT_GT(reader.badSums, 0);
    EXPECT_EQ(t.ws.pendingError(), "");
}

TEST_F(LinkOverWire, silentPanelEndsTheReadAfterTheSixthTimeout) {
    wire.toHost.silent = true;
    ASSERT_TRUE(port.openPort(PortRole::Direct));
    port.responseTimer().setInterval(Millis(2000));
    reader.start(2);
    t.clock.runUntilIdle(Millis(60'000));
    EXPECT_EQ(t.ws.transferState(), TransferState::Idle);
    EXPECT_EQ(t.ws.pendingError(), "Centrala alarmowa nie odpowiada.");
    EXPECT_EQ(panel.received().size(), 6u);
}

// At 4800 baud 8E1 a character takes 11 bits: the 257 bytes of a data frame take about 589 ms on the wire,
// which must not come off the panel's answer window.
TEST_F(LinkOverWire, responseTimerStartsWhenTheFrameHasLeftTheWire) {
    ASSERT_TRUE(port.openPort(PortRole::Direct));
    port.send(std::vector<uint8_t>(257, 0x55));
    t.clock.advance(Millis(50));
    EXPECT_FALSE(port.responseTimer().running());
    t.clock.advance(Millis(580));
    EXPECT_FALSE(port.responseTimer().running());
    t.clock.advance(Millis(10));
    EXPECT_TRUE(port.responseTimer().running());
}

}  // namespace
}  // namespace panlink
