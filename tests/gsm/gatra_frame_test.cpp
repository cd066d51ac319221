// The Gatra frame codec against frames worked out by hand: the payload digits, their character sum modulo
// 256, and the checksum that makes the two add up to 255.

#include "modules/gsm/gatra_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/gsm/gatra_version.h"

namespace panlink::gsm {
namespace {

struct WireCase {
    std::vector<uint8_t> payload;
    std::string wire;
};

// "$009F": '0' + '0' = 96, 255 - 96 = 159 = 9F. "$030010DB": 48+51+48+48+49+48 = 292, 292 mod 256 = 36,
// 255 - 36 = 219 = DB. "$013132333408": the ten digits of 01 31 32 33 34 add up to 503, 503 mod 256 = 247,
// 255 - 247 = 8. A write of block 63 addresses 0x03F0.
TEST(GatraFrame, requestsGoOnTheWireAsWorkedOutByHand) {
    const WireCase cases[] = {
        {{0x00}, "$009F\r\n"},
        {{0x03, 0x00, 0x10}, "$030010DB\r\n"},
        {{0x01, '1', '2', '3', '4'}, "$013132333408\r\n"},
        {{0x05}, "$059A\r\n"},
        {{0x0D}, "$0D8B\r\n"},
        {{0x81}, "$8196\r\n"},
        {{0x04, 0x03, 0xF0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         "$0403F0000102030405060708090A0B0C0D0E0F20\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeGatraFrame(c.payload), c.wire);
        const std::string_view frame = std::string_view(c.wire).substr(0, c.wire.size() - 2);
        const DecodedFrame decoded = decodeGatraFrame(frame);
        ASSERT_TRUE(decoded) << c.wire;
        EXPECT_EQ(decoded.payload, c.payload) << c.wire;
    }
    EXPECT_EQ(identifyRequest(), "$009F\r\n");
    EXPECT_EQ(readRequest(1), "$030010DB\r\n");
    EXPECT_EQ(loginRequest("1234"), "$013132333408\r\n");
    EXPECT_EQ(loginRequest("12345678"), loginRequest("123456"));
    EXPECT_EQ(statusRequest(GatraRequest::LongStatus), "$0D8B\r\n");
    std::array<uint8_t, 16> data{};
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(writeRequest(63, data), "$0403F0000102030405060708090A0B0C0D0E0F20\r\n");
}

// Lower-case digits count with their own character codes: "83a0a1..af" adds up to 221 mod 256, so its
// checksum is 255 - 221 = 34 = 0x22, written in either case.
TEST(GatraFrame, lowerCaseDigitsAreAcceptedWithTheirOwnSum) {
    for (const char* frame : {"$83a0a1a2a3a4a5a6a7a8a9aaabacadaeaf22", "$8d63"}) {
        const DecodedFrame decoded = decodeGatraFrame(frame);
        ASSERT_TRUE(decoded) << frame;
    }
    EXPECT_EQ(decodeGatraFrame("$83a0a1a2a3a4a5a6a7a8a9aaabacadaeaf22").payload.at(16), 0xAF);
    // The same digits in upper case have another sum: the lower-case checksum no longer fits.
    EXPECT_EQ(decodeGatraFrame("$83A0A1A2A3A4A5A6A7A8A9AAABACADAEAF22").fault, FrameFault::BadChecksum);
}

TEST(GatraFrame, brokenFramesAreRefusedWithTheirReason) {
    struct Broken {
        std::string frame;
        FrameFault fault;
    };
    const Broken cases[] = {
        {"$8197", FrameFault::BadChecksum},  // one off
        {"$81G6", FrameFault::BadChecksum},  // the checksum is not hex
        {"$96", FrameFault::TooShort},       // no code before the checksum
        {"$", FrameFault::TooShort},
        {"", FrameFault::TooShort},
        {"$8" + std::string(1, '\0'), FrameFault::TooShort},
        // "810": 56 + 49 + 48 = 153, checksum 102 = 0x66: whole, but three digits make no bytes.
        {"$81066", FrameFault::OddDigits},
        // "8G": 56 + 71 = 127, checksum 128 = 0x80: whole, but G is no hex digit.
        {"$8G80", FrameFault::NotHex},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeGatraFrame(c.frame).fault, c.fault) << c.frame;
}

TEST(GatraFrame, framesAreCutFromTheStreamAndNoiseIsPassedOver) {
    std::string pending = "xx\r\n$8196\r\n$80";
    std::size_t dropped = 0;
    EXPECT_EQ(takeGatraFrame(pending, dropped), "$8196");
    EXPECT_FALSE(takeGatraFrame(pending, dropped));
    EXPECT_EQ(pending, "$80");
    // A frame that lost its end is dropped at the next "$".
    pending += "12$8196\r\n";
    EXPECT_EQ(takeGatraFrame(pending, dropped), "$8196");
    EXPECT_EQ(dropped, 1u);
    // A "$" followed by endless digits is given up once no frame can be that long.
    pending = "$" + std::string(kGatraLongestFrame + 10, '1');
    EXPECT_FALSE(takeGatraFrame(pending, dropped));
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(dropped, 2u);
}

TEST(GatraVersion, variantsLastBlocksAndSupportFollowTheVersion) {
    struct Case {
        const char* version;
        GatraVariant variant;
        bool supported;
        int lastBlock;
    };
    const Case cases[] = {
        {"4.09", GatraVariant::Gatra, true, 63},  {"4.00", GatraVariant::Gatra, true, 63},
        {"4.10", GatraVariant::Gatra, false, 63}, {"3.99", GatraVariant::Unknown, false, 63},
        {"1.07", GatraVariant::S1, true, 4},      {"1.08", GatraVariant::S1, true, 6},
        {"1.09", GatraVariant::S1, true, 9},      {"1.10", GatraVariant::S1, true, 9},
        {"1.11", GatraVariant::S1, false, 9},     {"2.08", GatraVariant::S2, false, 32},
        {"2.10", GatraVariant::S2, true, 32},     {"", GatraVariant::Unknown, false, 63},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(variantOf(c.version), c.variant) << c.version;
        EXPECT_EQ(isSupportedVersion(c.version), c.supported) << c.version;
        EXPECT_EQ(lastBlockOf(c.version), c.lastBlock) << c.version;
    }
    EXPECT_EQ(engineName(40), "SIM300C");
    EXPECT_EQ(engineName(28), "Enabler-II G");
    EXPECT_EQ(engineName(99), "???");
}

TEST(GatraVersion, theLoginCodeComesFromTheDwnlPasswordOrTheSettings) {
    std::array<uint8_t, 1024> image{};
    const char password[] = {'a', 'b', '?', 'c', 'd', 'e'};
    std::copy(std::begin(password), std::end(password), image.begin() + kDwnlPasswordOffset);
    // "?" ends the code below 4.09 and belongs to it from 4.09; 4.00 to 4.08 pad with blanks.
    EXPECT_EQ(gatraLoginCode("4.05", image, "000000"), "ab    ");
    EXPECT_EQ(gatraLoginCode("4.09", image, "000000"), "ab?cde");
    EXPECT_EQ(gatraLoginCode("1.10", image, "135790"), "135790");
    EXPECT_EQ(gatraLoginCode("2.09", image, "135790"), "135790");
}

}  // namespace
}  // namespace panlink::gsm
