/*
 * Tests RingBuffer through its public calls alone. Appending and consuming move a read index and a
 * write index around a ring of 512 slots, which holds at most 511 unread bytes. find answers in
 * ring indexes, findOffset in distance from the read index, and an overflow drops the oldest
 * bytes. The tests also fix how read, peek, skip and skipTo refuse more than is unread, and how
 * the two trace texts look.
 */
#include "link/ring_buffer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace panlink {
namespace {

std::vector<uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Fills and consumes so that the indexes stand just before the end of the ring.
void moveIndexesTo(RingBuffer& ring, std::size_t index) {
    std::vector<uint8_t> filler(index, 0x00);
    ring.append(filler);
    ring.skip(index);
}

TEST(RingBuffer, findsPatternStraddlingTheEndOfTheRing) {
    RingBuffer ring;
    moveIndexesTo(ring, 508);
    ring.append(bytes("xx\x01OK.PCF3"));  // 0x01 at index 510, "K.PCF3" past the end
    // Ten bytes from index 508 wrap past the end of the ring: 508 + 10 = 518, and 518 − 512 = 6.
    ASSERT_EQ(ring.writeIndex(), 6u);

    // find gives the ring index of the match (510), findOffset its distance from the read index
    // (510 − 508 = 2).
    EXPECT_EQ(ring.find("\x01OK.PCF"), 510);
    EXPECT_EQ(ring.findOffset("\x01OK.PCF"), 2);
    // 'P' sits at 514, which wraps to ring index 2, so a match found wholly past the end reports
    // the wrapped index.
    EXPECT_EQ(ring.find("PCF3"), 2);
    EXPECT_EQ(ring.find("PCF4"), -1);

    ASSERT_TRUE(ring.skipTo(ring.find("\x01OK.PCF")));
    // peekByte counts from 1: position 1 is the 0x01 and position 8 the final '3' of the
    // eight-byte frame.
    EXPECT_EQ(ring.peekByte(1), 0x01);
    EXPECT_EQ(ring.peekByte(8), '3');
    std::array<uint8_t, 8> frame{};
    ASSERT_TRUE(ring.read(frame));
    EXPECT_EQ(frame[7], '3');
    EXPECT_EQ(ring.available(), 0u);
}

TEST(RingBuffer, keepsTheNewest511BytesWhenTheProtocolsFallBehind) {
    RingBuffer ring;
    std::vector<uint8_t> incoming(700);
    std::iota(incoming.begin(), incoming.end(), 0);  // byte i is i mod 256
    ring.append(std::span(incoming).first(511));
    EXPECT_EQ(ring.available(), 511u);

    // The remaining 189 bytes overflow a full ring, so the oldest 189 are dropped and available
    // stays at 511.
    ring.append(std::span(incoming).subspan(511));
    EXPECT_EQ(ring.available(), 511u);
    std::vector<uint8_t> unread(511);
    ASSERT_TRUE(ring.read(unread));
    EXPECT_TRUE(std::equal(unread.begin(), unread.end(), incoming.end() - 511));
    EXPECT_EQ(ring.available(), 0u);
}

TEST(RingBuffer, readPeekAndSkipRefuseWhatIsNotThere) {
    RingBuffer ring;
    ring.append(bytes("abc"));
    std::array<uint8_t, 4> four{};
    std::array<uint8_t, 0> none{};
    EXPECT_FALSE(ring.read(four));
    EXPECT_FALSE(ring.peek(four));
    EXPECT_FALSE(ring.peek(none));  // an empty peek is a failed one
    // An empty read succeeds and consumes nothing, unlike the empty peek above.
    EXPECT_TRUE(ring.read(none));
    EXPECT_EQ(ring.available(), 3u);

    std::array<uint8_t, 2> two{};
    ASSERT_TRUE(ring.peek(two));
    EXPECT_EQ(two[1], 'b');
    EXPECT_EQ(ring.available(), 3u);

    EXPECT_FALSE(ring.skipTo(5));  // past the write index
    EXPECT_FALSE(ring.skipTo(-1));
    EXPECT_FALSE(ring.skipTo(512));
    EXPECT_TRUE(ring.skipTo(3));  // the write index itself: everything consumed
    EXPECT_EQ(ring.available(), 0u);

    ring.append(bytes("de"));
    // Skipping more than is unread empties the ring instead of failing.
    ring.skip(10);
    EXPECT_EQ(ring.available(), 0u);
    // An empty pattern is never found.
    EXPECT_EQ(ring.find(""), -1);
}

TEST(RingBuffer, traceTexts) {
    RingBuffer ring;
    ring.append(bytes("\x01OK\xFF"));
    EXPECT_EQ(ring.hexText(), "01 4F 4B FF");
    // hexText joins bytes with spaces; printableText keeps printable bytes and writes the others
    // as hex inside angle brackets.
    EXPECT_EQ(ring.printableText(), "<01>OK<FF>");
}

}  // namespace
}  // namespace panlink
