/*
 * Tests conversions between Tarn data image versions. convertTarn3To4 and convertTarn4To3 are pure
 * functions on an Image that move bytes by a fixed table. packServicePassword and
 * unpackServicePassword turn six digit bytes into three nibble-packed bytes and back.
 * convertTarnVersion works on the workspace one version step at a time: it loads the target kind's
 * definitions and rewrites the tag, and it restores the image and definitions if they fail to
 * load. ConversionFixture::select loads a kind's definitions and writes its tag, so the workspace
 * holds an image of that kind.
 */
#include "core/tarn_conversion.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

// A version-3 image with distinct bytes wherever the conversion table carries content, zero elsewhere, and
// a service password of six valid digits.
Image version3Image() {
    Image image;
    // Offset and length pairs of the version-3 regions the table carries; 8 to 13 are left for the
    // password written below.
    const std::array<std::pair<std::size_t, std::size_t>, 8> carried = {
        {{0, 8}, {14, 2}, {764, 1}, {16, 280}, {756, 8}, {296, 16}, {320, 436}, {312, 8}}};
    for (const auto& [offset, length] : carried) {
        // i * 13 + 1 gives each carried byte a value from its own offset, so a moved byte can be
        // traced to where it came from.
        for (std::size_t i = offset; i < offset + length; ++i)
            image.at(i) = static_cast<uint8_t>(i * 13 + 1);
    }
    const std::string tag = "VER.03";
    for (std::size_t i = 0; i < tag.size(); ++i)
        image.at(i) = static_cast<uint8_t>(tag[i]);
    const uint8_t password[6] = {1, 2, 3, 4, 5, 6};
    for (std::size_t i = 0; i < 6; ++i)
        image.at(8 + i) = password[i];
    return image;
}

TEST(TarnConversion, threeToFourMovesBytesAsTabled) {
    const Image v3 = version3Image();
    const Image v4 = convertTarn3To4(v3);
    // The tag's last two characters become "04".
    EXPECT_EQ(v4.at(5), '4');
    EXPECT_EQ(v4.at(4), '0');
    // Digits 1 to 6 from offsets 8 to 13 are packed two per byte into 0x12 0x34 0x56.
    EXPECT_EQ(v4.at(8), 0x12);
    EXPECT_EQ(v4.at(9), 0x34);
    EXPECT_EQ(v4.at(10), 0x56);
    // Bytes 14 and 15 and 764 move down to 11 to 13, which leaves 14 and 15 zero.
    EXPECT_EQ(v4.at(11), v3.at(14));
    EXPECT_EQ(v4.at(12), v3.at(15));
    EXPECT_EQ(v4.at(13), v3.at(764));
    EXPECT_EQ(v4.at(14), 0);
    EXPECT_EQ(v4.at(15), 0);
    // 16 to 295 stay in place.
    EXPECT_EQ(v4.at(200), v3.at(200));
    // The 8 bytes at 756 move to 296, and the 16 bytes at 296 follow at 304.
    EXPECT_EQ(v4.at(296), v3.at(756));
    EXPECT_EQ(v4.at(303), v3.at(763));
    EXPECT_EQ(v4.at(304), v3.at(296));
    EXPECT_EQ(v4.at(319), v3.at(311));
    // 320 to 755 stay in place. 756 and 757 are zero, 314 to 319 land at 758 to 763, 312 and 313
    // land at 764 and 765, and everything from 766 up is zero.
    EXPECT_EQ(v4.at(755), v3.at(755));
    EXPECT_EQ(v4.at(756), 0);
    EXPECT_EQ(v4.at(757), 0);
    EXPECT_EQ(v4.at(758), v3.at(314));
    EXPECT_EQ(v4.at(763), v3.at(319));
    EXPECT_EQ(v4.at(764), v3.at(312));
    EXPECT_EQ(v4.at(765), v3.at(313));
    for (std::size_t i = 766; i < 1024; ++i)
        ASSERT_EQ(v4.at(i), 0) << i;
}

TEST(TarnConversion, threeToFourToThreeRestoresTheImage) {
    const Image v3 = version3Image();
    // The way back undoes every carried byte. The test image is zero elsewhere, so the whole image
    // compares equal.
    EXPECT_EQ(convertTarn4To3(convertTarn3To4(v3)), v3);
}

TEST(TarnConversion, servicePasswordPacking) {
    struct Case {
        std::array<uint8_t, 6> digits;
        std::array<uint8_t, 3> packed;
        std::array<uint8_t, 6> unpacked;
    };
    // Example: 10 and 0xFF are dropped from {1, 10, 2, 0xFF, 3, 10}, which leaves 1, 2, 3. They
    // are packed as nibbles and padded with A to give 12 3A AA, which unpacks to 1, 2, 3, 10, 10,
    // 10.
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6}, {0x12, 0x34, 0x56}, {1, 2, 3, 4, 5, 6}},
        // Empty positions (10 or more) are dropped and the digits padded with A.
        {{1, 10, 2, 0xFF, 3, 10}, {0x12, 0x3A, 0xAA}, {1, 2, 3, 10, 10, 10}},
        {{10, 10, 10, 10, 10, 10}, {0xAA, 0xAA, 0xAA}, {10, 10, 10, 10, 10, 10}},
    };
    for (const auto& c : cases) {
        std::array<uint8_t, 3> packed{};
        packServicePassword(c.digits, packed);
        EXPECT_EQ(packed, c.packed);
        std::array<uint8_t, 6> digits{};
        unpackServicePassword(packed, digits);
        EXPECT_EQ(digits, c.unpacked);
    }
    // Hex letters in a version-4 password are not digits and are dropped on the way back.
    std::array<uint8_t, 6> digits{};
    // The nibbles are 1, B, C, 2, 3, D. B, C and D are dropped, and the remaining 1, 2, 3 are
    // padded with 10.
    unpackServicePassword(std::array<uint8_t, 3>{0x1B, 0xC2, 0x3D}, digits);
    EXPECT_EQ(digits, (std::array<uint8_t, 6>{1, 2, 3, 10, 10, 10}));
}

struct ConversionFixture : ::testing::Test {
    testing::TestWorkspace t;
    void select(DeviceKind kind) {
        // A fatal assertion in a void helper only returns from select, so the calling test goes on
        // running.
        ASSERT_TRUE(LoadDefinitions(t.ws, kind));
        writeVersionTag(t.ws.workImage.all(), kind);
    }
};

TEST_F(ConversionFixture, fiveToSixToFiveRestoresTheMovedBytes) {
    select(kind::TarnV5);
    // Byte 5 of the four 16-byte records starting at 432, at offsets 437, 453, 469 and 485.
    for (std::size_t record = 0; record < 4; ++record)
        t.ws.workImage.at(432 + 16 * record + 5) = uint8_t(0xA0 + record);
    const Image before = t.ws.workImage;

    // Going to version 6 moves those four bytes to 816 to 819.
    ASSERT_TRUE(convertTarnVersion(t.ws, 6));
    EXPECT_EQ(t.ws.deviceKind, kind::TarnV6);
    EXPECT_EQ(t.ws.workImage.at(5), '6');
    for (std::size_t record = 0; record < 4; ++record)
        EXPECT_EQ(t.ws.workImage.at(816 + record), 0xA0 + record);

    // The originals are cleared, so their return on the way back must come from 816 to 819.
    for (std::size_t record = 0; record < 4; ++record)
        t.ws.workImage.at(432 + 16 * record + 5) = 0;
    ASSERT_TRUE(convertTarnVersion(t.ws, 5));
    EXPECT_EQ(t.ws.deviceKind, kind::TarnV5);
    for (std::size_t record = 0; record < 4; ++record) {
        EXPECT_EQ(t.ws.workImage.at(432 + 16 * record + 5), before.at(432 + 16 * record + 5));
    }
    EXPECT_EQ(t.ws.workImage.at(5), '5');
}

TEST_F(ConversionFixture, fourAndFiveClearByteFiveOfThePartitionEventRecords) {
    select(kind::TarnV4);
    for (std::size_t record = 0; record < 4; ++record)
        t.ws.workImage.at(432 + 16 * record + 5) = 0x77;
    // Going from 4 to 5 clears byte 5 of each of the four records.
    ASSERT_TRUE(convertTarnVersion(t.ws, 5));
    for (std::size_t record = 0; record < 4; ++record)
        EXPECT_EQ(t.ws.workImage.at(432 + 16 * record + 5), 0);
    EXPECT_EQ(t.ws.workImage.at(5), '5');
    ASSERT_TRUE(convertTarnVersion(t.ws, 4));
    EXPECT_EQ(t.ws.workImage.at(5), '4');
    EXPECT_EQ(t.ws.deviceKind, kind::TarnV4);
}

TEST_F(ConversionFixture, offeredOnlyForTarnWithoutASession) {
    select(kind::TarnV4);
    // A version-4 image is offered its neighbours, 5 first and then 3.
    EXPECT_EQ(tarnConversionTargets(t.ws), (std::vector<int>{5, 3}));
    EXPECT_EQ(tarnConversionCaption(5), "Konwertuj wersję danych do TarnV5");
    // While sessionFlag is set, no target is offered and a conversion is refused.
    t.ws.sessionFlag = true;
    EXPECT_TRUE(tarnConversionTargets(t.ws).empty());
    EXPECT_FALSE(convertTarnVersion(t.ws, 5));
    t.ws.sessionFlag = false;
    EXPECT_FALSE(convertTarnVersion(t.ws, 6)) << "conversions go one step at a time";
    t.ws.deviceKind = kind::MiraPlus;
    EXPECT_TRUE(tarnConversionTargets(t.ws).empty());
}

TEST_F(ConversionFixture, missingVersion3DefinitionsUndoTheConversion) {
    select(kind::TarnV4);
    // A marker byte proves that the image is restored after the failed conversion.
    t.ws.workImage.at(300) = 0x5A;
    const Image before = t.ws.workImage;
    EXPECT_FALSE(convertTarnVersion(t.ws, 3)) << "no tarn3.dfc in the program folder";
    EXPECT_EQ(t.ws.deviceKind, kind::TarnV4);
    EXPECT_EQ(t.ws.workImage, before);
    EXPECT_EQ(t.ws.pendingError(), "Nie znaleziono pliku definicji centrali wersji 03");
    // The version-4 definitions are loaded again, with haslo_serw back at offset 8.
    EXPECT_EQ(t.ws.definitions.offset("haslo_serw"), 8) << "the version-4 definitions are back";
}

}  // namespace
}  // namespace panlink
