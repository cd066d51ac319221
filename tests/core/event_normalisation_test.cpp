/*
 * Tests the conversion of the panel's raw event ring into a list ordered newest first, and the
 * maps from transferred block numbers to image areas and offsets. normaliseEvents takes the last
 * filled record before an empty one as the newest and walks backwards around the ring of 256
 * four-byte records. It records in origin where each list byte came from, and refuses an all-empty
 * or all-full ring.
 */
#include <gtest/gtest.h>

#include "core/image.h"

namespace panlink {
namespace {

EventMemory ringWithRecords(std::size_t count) {
    // All positions are zeroed first so every record past count is empty. Each filled record holds
    // record % 200 + 1, which is never zero.
    EventMemory raw;
    for (std::size_t position = 0; position < kEventBytes; ++position)
        raw.store(position, 0);
    for (std::size_t record = 0; record < count; ++record) {
        for (std::size_t b = 0; b < kEventRecordSize; ++b) {
            raw.store(record * kEventRecordSize + b, static_cast<uint8_t>(record % 200 + 1));
        }
    }
    return raw;
}

TEST(EventNormalisation, newestRecordFirstThenBackwardsAroundTheRing) {
    const EventMemory raw = ringWithRecords(10);
    EventMemory list;
    ASSERT_TRUE(normaliseEvents(raw, list));
    // Record 9 first, then 8 down to 0, then 255 down to 10 (empty).
    for (std::size_t i = 0; i < 10; ++i) {
        // Record 9 holds 10, so position i of the list holds 10 - i, and origin gives the raw
        // position: (9 - i) * 4.
        EXPECT_EQ(list.data[i * 4], 10 - i) << i;
        EXPECT_EQ(list.origin[i * 4], (9 - i) * 4) << i;
        EXPECT_EQ(list.origin[i * 4 + 3], (9 - i) * 4 + 3) << i;
    }
    EXPECT_EQ(list.origin[10 * 4], 255 * 4);
    EXPECT_EQ(list.data[10 * 4], 0);
    // After record 0 the walk wraps to record 255, so list record 255 comes from raw record 10.
    EXPECT_EQ(list.origin[255 * 4], 10 * 4);
}

TEST(EventNormalisation, wrapsWhenTheNewestRecordIsTheLast) {
    EventMemory raw = ringWithRecords(0);
    raw.store(255 * 4, 0x77);  // only the last record is filled
    EventMemory list;
    ASSERT_TRUE(normaliseEvents(raw, list));
    EXPECT_EQ(list.data[0], 0x77);
    EXPECT_EQ(list.origin[0], 255 * 4);
    EXPECT_EQ(list.origin[4], 254 * 4);
}

TEST(EventNormalisation, emptyOrFullRingLeavesTheListAlone) {
    EventMemory list;
    list.data.fill(0xAB);
    const EventMemory before = list;
    // With no empty record after a filled one, or no filled record at all, there is no newest
    // record. The result is false and the list keeps its 0xAB fill.
    EXPECT_FALSE(normaliseEvents(ringWithRecords(0), list));
    EXPECT_FALSE(normaliseEvents(ringWithRecords(256), list));
    EXPECT_EQ(list, before);
}

TEST(BlockMap, blockNumbersPerTransport) {
    // Direct blocks are 256 bytes: block 3 is at 3 * 256 = 768. Block 5 is the second event block,
    // at event offset 256.
    EXPECT_EQ(directBlock(3).offset, 768u);
    EXPECT_EQ(directBlock(3).area, BlockArea::Configuration);
    EXPECT_EQ(directBlock(5).area, BlockArea::Events);
    EXPECT_EQ(directBlock(5).offset, 256u);
    EXPECT_EQ(directBlock(8).area, BlockArea::None);

    // Vela blocks are 32 bytes: 13 * 32 = 416, and event block 33 lies at (33 - 32) * 32 = 32.
    EXPECT_EQ(velaBlock(13).offset, 416u);
    EXPECT_EQ(velaBlock(14).area, BlockArea::None) << "block 14 is never transferred";
    EXPECT_EQ(velaBlock(15).offset, 480u);
    EXPECT_EQ(velaBlock(33).area, BlockArea::Events);
    EXPECT_EQ(velaBlock(33).offset, 32u);
    EXPECT_EQ(velaBlock(0x43).area, BlockArea::Status);
    EXPECT_EQ(velaBlock(0x42).area, BlockArea::None);

    // Session units are 16 bytes: 51 * 16 = 816 and 127 * 16 = 1008. Unit 128 maps nowhere.
    EXPECT_EQ(sessionUnit(51).offset, 816u);
    EXPECT_EQ(sessionUnit(64).area, BlockArea::Events);
    EXPECT_EQ(sessionUnit(127).offset, 1008u);
    EXPECT_EQ(sessionUnit(128).area, BlockArea::None);
}

}  // namespace
}  // namespace panlink
