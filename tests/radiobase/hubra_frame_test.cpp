// The Hubra frame codec against frames worked out by hand: two 0xFF, LEN, the payload and the sum modulo
// 256 of every byte before the checksum.

#include "modules/radiobase/hubra_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace panlink::radiobase {
namespace {

using Bytes = std::vector<uint8_t>;

// FF+FF = 510. Version: 510 + 2 + 8 = 520 = 2*256 + 8. Record 28: 510 + 3 + 0 + 28 = 541 = 2*256 + 29.
// Status of group 5: 510 + 3 + 2 + 5 = 520 -> 08. Noise: 510 + 3 + 5 + 6 = 524 -> 0C. Stream: 510 + 2 + 15 =
// 527 -> 0F. Record 29 written with 1..8: 510 + 11 + 1 + 29 + 36 = 587 = 2*256 + 75 -> 4B.
TEST(HubraFrame, requestsGoOnTheWireAsWorkedOutByHand) {
    struct Case {
        Bytes frame;
        Bytes wire;
    };
    const std::array<uint8_t, 8> data{1, 2, 3, 4, 5, 6, 7, 8};
    const Case cases[] = {
        {hubraRequest(HubraRequest::ReadVersion), {0xFF, 0xFF, 0x02, 0x08, 0x08}},
        {readRecordRequest(28), {0xFF, 0xFF, 0x03, 0x00, 0x1C, 0x1D}},
        {hubraRequest(HubraRequest::ReadStatus, 5), {0xFF, 0xFF, 0x03, 0x02, 0x05, 0x08}},
        {hubraRequest(HubraRequest::ReadLevels, 6), {0xFF, 0xFF, 0x03, 0x05, 0x06, 0x0C}},
        {hubraRequest(HubraRequest::StartLevelStream), {0xFF, 0xFF, 0x02, 0x0F, 0x0F}},
        {writeRecordRequest(29, data),
         {0xFF, 0xFF, 0x0B, 0x01, 0x1D, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x4B}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.frame, c.wire) << hubraDump(c.wire);
        Bytes pending = c.wire;
        const TakenFrame taken = takeHubraFrame(pending);
        ASSERT_EQ(taken.cut, FrameCut::Frame) << hubraDump(c.wire);
        EXPECT_EQ(taken.payload, Bytes(c.wire.begin() + 3, c.wire.end() - 1));
        EXPECT_TRUE(pending.empty());
    }
}

// FF FF 02 0C and its sum (524 mod 256 = 0C) is a whole synchronise acknowledgement.
TEST(HubraFrame, theSynchroniseAcknowledgementIsWhole) {
    Bytes pending{0xFF, 0xFF, 0x02, 0x0C, 0x0C};
    const TakenFrame taken = takeHubraFrame(pending);
    ASSERT_EQ(taken.cut, FrameCut::Frame);
    EXPECT_EQ(taken.payload, Bytes{0x0C});
}

// Each broken head costs exactly one byte, so that a frame behind it is still found.
TEST(HubraFrame, brokenHeadsLoseOneByteAndTheNextFrameIsFound) {
    struct Case {
        const char* what;
        Bytes bytes;
        FrameCut first;
    };
    const Bytes good{0xFF, 0xFF, 0x02, 0x0C, 0x0C};
    const Case cases[] = {
        {"LEN 12", {0xFF, 0xFF, 0x0C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0A}, FrameCut::BadHeader},
        {"LEN 255", {0xFF, 0xFF, 0xFF}, FrameCut::BadHeader},
        {"LEN 1: no code", {0xFF, 0xFF, 0x01, 0xFF}, FrameCut::BadHeader},
        {"noise", {0x00, 0x13}, FrameCut::BadHeader},
        {"wrong sum", {0xFF, 0xFF, 0x02, 0x0C, 0x0D}, FrameCut::BadChecksum},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes pending = c.bytes;
        pending.insert(pending.end(), good.begin(), good.end());
        TakenFrame taken = takeHubraFrame(pending);
        EXPECT_EQ(taken.cut, c.first);
        EXPECT_EQ(pending.size(), c.bytes.size() + good.size() - 1);
        for (int guard = 0; guard < 40 && taken.cut != FrameCut::Frame && taken.cut != FrameCut::NeedMore;
             ++guard)
            taken = takeHubraFrame(pending);
        ASSERT_EQ(taken.cut, FrameCut::Frame);
        EXPECT_EQ(taken.payload, Bytes{0x0C});
        EXPECT_TRUE(pending.empty());
    }
}

TEST(HubraFrame, aFrameInPiecesWaitsForItsLastByte) {
    const Bytes whole{0xFF, 0xFF, 0x03, 0x00, 0x1C, 0x1D};
    Bytes pending;
    for (std::size_t i = 0; i + 1 < whole.size(); ++i) {
        pending.push_back(whole[i]);
        EXPECT_EQ(takeHubraFrame(pending).cut, FrameCut::NeedMore);
        EXPECT_EQ(pending.size(), i + 1);
    }
    pending.push_back(whole.back());
    EXPECT_EQ(takeHubraFrame(pending).cut, FrameCut::Frame);
}

}  // namespace
}  // namespace panlink::radiobase
