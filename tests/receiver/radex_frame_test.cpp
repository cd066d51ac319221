// The Radex frames against hand-worked bytes: requests, addresses, the ten-byte responses and the way a
// broken or unknown response is passed over.

#include "modules/receiver/radex_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace panlink::receiver {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(RadexFrame, requestsAreTheHandWorkedBytes) {
    const std::array<uint8_t, kEntryBytes> six{0x21, 0x02, 0x03, 0x04, 0x00, 0x0D};
    struct Case {
        const char* what;
        Bytes frame;
        Bytes expected;
    };
    const Case cases[] = {
        // 0x55 + 0 + 0 + 0 = 0x55
        {"read entry 0", readEntryRequest(0), {0x55, 0x00, 0x00, 0x00, 0x55}},
        // entry 1 at 8: 0x55 + 8 = 0x5D
        {"read entry 1", readEntryRequest(1), {0x55, 0x00, 0x00, 0x08, 0x5D}},
        // entry 340 at 2042 = 0x07FA: 0x55 + 0x07 + 0xFA = 0x156 -> 0x56
        {"read entry 340", readEntryRequest(340), {0x55, 0x00, 0x07, 0xFA, 0x56}},
        // entry 5 at 32 = 0x20: 0x55 + 1 + 0x20 + 0x21 + 2 + 3 + 4 + 0 + 0x0D = 0xAD
        {"write entry 5",
         writeEntryRequest(5, six),
         {0x55, 0x01, 0x00, 0x20, 0x21, 0x02, 0x03, 0x04, 0x00, 0x0D, 0xAD}},
        // 0x55 + 0xFF + 0xFF = 0x253 -> 0x53
        {"last remote", lastRemoteRequest(), {0x55, 0x00, 0xFF, 0xFF, 0x53}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.frame, c.expected) << c.what;
}

TEST(RadexFrame, addressesAndEntriesMapBothWays) {
    for (int n = 0; n <= kRemoteCount; ++n)
        EXPECT_EQ(entryAtAddress(entryAddress(n)), n);
    // Addresses between entries, below entry 1 and past entry 340 belong to no entry.
    for (uint16_t address : {1, 2, 7, 9, 13, 2043, 2048, 0xFFFF})
        EXPECT_FALSE(entryAtAddress(address)) << address;
}

TEST(RadexFrame, responsesDecodeByCode) {
    struct Case {
        Bytes frame;  // nine bytes; the checksum is added
        ResponseKind kind;
        RadexVariant variant;
    };
    const Case cases[] = {
        {{0xC4, 0x00, 0x08, 0x21, 0x02, 0x03, 0x04, 0x00, 0x0D},
         ResponseKind::Contents,
         RadexVariant::FourChannel},
        {{0xC2, 0x00, 0x08, 0x21, 0x02, 0x03, 0x04, 0x00, 0x0D},
         ResponseKind::Contents,
         RadexVariant::TwoChannel},
        {{0xA4, 0xFF, 0x21, 0x02, 0x03, 0x04, 0x00, 0x0D, 0x00},
         ResponseKind::LastRemote,
         RadexVariant::FourChannel},
        {{0xB2, 0xFF, 0, 0, 0, 0, 0, 0, 0}, ResponseKind::Learning, RadexVariant::TwoChannel},
    };
    for (const Case& c : cases) {
        Bytes frame = c.frame;
        frame.push_back(radexChecksum(frame));
        ResponseCounters counters;
        const TakenResponse taken = takeResponse(frame, counters);
        ASSERT_TRUE(taken.response) << int(c.frame[0]);
        EXPECT_EQ(taken.consumed, kResponseSize);
        EXPECT_EQ(taken.response->kind, c.kind);
        EXPECT_EQ(taken.response->variant, c.variant);
        const std::array<uint8_t, kEntryBytes> six{0x21, 0x02, 0x03, 0x04, 0x00, 0x0D};
        if (c.kind == ResponseKind::Contents) {
            EXPECT_EQ(taken.response->address, 8);
            EXPECT_EQ(taken.response->bytes, six);
        } else if (c.kind == ResponseKind::LastRemote) {
            EXPECT_TRUE(taken.response->lowBattery);
            EXPECT_EQ(taken.response->bytes, six);
        } else {
            EXPECT_TRUE(taken.response->remoteHeard);
        }
    }
}

TEST(RadexFrame, brokenAndUnknownResponsesArePassedOverWithoutReadingPastTheBytes) {
    Bytes good{0xC4, 0x00, 0x00, 1, 2, 3, 4, 5, 6};
    good.push_back(radexChecksum(good));
    Bytes unknown{0xC3, 0x00, 0x00, 1, 2, 3, 4, 5, 6};
    unknown.push_back(radexChecksum(unknown));

    // Noise, a response with a wrong checksum, an unknown code, then a good one.
    Bytes line{0xC4, 0x17};
    Bytes broken = good;
    broken[9] ^= 0x01;
    line.insert(line.end(), broken.begin(), broken.end());
    line.insert(line.end(), unknown.begin(), unknown.end());
    line.insert(line.end(), good.begin(), good.end());
    ResponseCounters counters;
    const TakenResponse taken = takeResponse(line, counters);
    ASSERT_TRUE(taken.response);
    EXPECT_EQ(taken.consumed, line.size());
    EXPECT_EQ(counters.unknownCode, 1u);
    EXPECT_GE(counters.badChecksum, 2u);
    EXPECT_EQ(counters.responses, 1u);

    // Fewer than ten bytes wait; so do the last nine of a stream that never adds up.
    ResponseCounters none;
    EXPECT_EQ(takeResponse(std::span(good).first(9), none).consumed, 0u);
    Bytes noise(25, 0xC4);
    const TakenResponse passed = takeResponse(noise, none);
    EXPECT_FALSE(passed.response);
    EXPECT_EQ(passed.consumed, 16u);
}

}  // namespace
}  // namespace panlink::receiver
