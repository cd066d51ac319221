/*
 * Checks the Tarn field map on its own, without a working image: no two fields of kinds 4 to 6
 * claim the same bit, names are unique in every kind, the built-in definitions and the map name
 * the same entries, and each descriptor's width fits its codec. It also checks that offsets
 * appear, move or vanish with the kind, and that a lookup with missing or out-of-range offsets
 * drops those fields instead of resolving them past the image end. Fields are resolved through
 * resolveFields with either the built-in lookup or a hand-written one.
 */
#include "editors/tarn_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/definitions.h"
#include "core/image.h"

namespace panlink {
namespace {

// The Tarn definitions with their built-in offsets (kinds 4 to 6).
struct TarnDefinitions {
    // buildTarn fills the table before any test resolves fields through the lookup.
    TarnDefinitions() { table.buildTarn(); }
    DefinitionTable table;
    OffsetLookup lookup = lookupIn(table);
};

std::vector<ResolvedField> tarnFields(DeviceKind kind, const OffsetLookup& lookup) {
    return resolveFields(tarnMap(), kind, lookup);
}

// Every (memory, byte) a field uses, with the bits it uses there.
std::map<std::pair<int, std::size_t>, uint8_t> bitsUsed(const ResolvedField& field) {
    std::map<std::pair<int, std::size_t>, uint8_t> used;
    for (std::size_t i = 0; i < field.descriptor->width; ++i) {
        used[{field.keypad, field.byteAt(i)}] = field.descriptor->mask;
    }
    return used;
}

TEST(TarnMap, noTwoFieldsShareABitInAnyBuiltInKind) {
    TarnDefinitions definitions;
    for (DeviceKind kind : {kind::TarnV4, kind::TarnV5, kind::TarnV6}) {
        std::map<std::pair<int, std::size_t>, std::pair<uint8_t, std::string>> owner;
        for (const auto& field : tarnFields(kind, definitions.lookup)) {
            // Keypad 0 is the image; only keypad 1 is checked among the keypads.
            if (field.keypad > 1)
                continue;  // the four keypads share one layout
            if (field.descriptor->codec == Codec::OutputTriggerSummary)
                continue;  // a read-only view of the output's trigger fields
            for (const auto& [where, mask] : bitsUsed(field)) {
                auto& [taken, name] = owner[where];
                // `taken` collects the masks of all earlier fields at this byte, so any shared bit
                // fails, and `name` records the last field that claimed the byte for the message.
                EXPECT_EQ(taken & mask, 0) << "kind " << int(kind) << ": " << field.name << " overlaps "
                                           << name << " at " << where.second;
                taken = static_cast<uint8_t>(taken | mask);
                name = field.name;
            }
        }
    }
}

TEST(TarnMap, namesAreUniquePerKind) {
    TarnDefinitions definitions;
    // Kinds 1 to 15 are checked, a wider range than the built-in kinds 4 to 6.
    for (DeviceKind kind = 1; kind <= 15; ++kind) {
        std::set<std::string> names;
        for (const auto& field : tarnFields(kind, definitions.lookup)) {
            EXPECT_TRUE(names.insert(field.name).second) << int(kind) << ": " << field.name;
        }
    }
}

// Only descriptors whose offset comes from a Definition entry take part, and each side must cover
// the other.
TEST(TarnMap, everyBuiltInDefinitionIsMappedAndEveryMappedEntryIsDefined) {
    TarnDefinitions definitions;
    std::set<std::string> defined;
    for (const Dl_Dt* entry : definitions.table.entries())
        defined.insert(entry->name);
    ASSERT_FALSE(defined.empty());

    std::set<std::string> mapped;
    for (const auto* table : tarnMap().imageTables) {
        for (const auto& descriptor : *table) {
            if (descriptor.source == OffsetSource::Definition)
                mapped.insert(descriptor.entry);
        }
    }
    for (const auto& name : defined)
        EXPECT_TRUE(mapped.count(name)) << "not in the map: " << name;
    for (const auto& name : mapped)
        EXPECT_TRUE(defined.count(name)) << "no definition entry: " << name;
}

TEST(TarnMap, widthsMatchTheCodecs) {
    auto expectedWidth = [](const FieldDescriptor& d) -> int {
        switch (d.codec) {
            case Codec::Phone:
                return 8;
            case Codec::Name:
                return 16;
            case Codec::Pager:
                return 40;
            case Codec::Time:
            case Codec::Identifier:
            case Codec::KeypadAssignment:
            case Codec::OutputTriggerSummary:
                return 2;
            case Codec::ServicePassword:
            case Codec::CommunicationPassword:
                return 3;
            case Codec::ServicePasswordDigits:
                return 6;
            case Codec::Duration:
                // A Duration is either 2 or 3 bytes wide. BitSet, Text and Raw return their own
                // width, so for them the check always passes, and any codec not listed must be 1
                // byte wide.
                return d.width == 2 ? 2 : 3;
            case Codec::BitSet:
            case Codec::Text:
            case Codec::Raw:
                return d.width;
            default:
                return 1;
        }
    };
    // The image tables are copied so the keypad table can be appended and checked as well.
    std::vector<const std::vector<FieldDescriptor>*> tables = tarnMap().imageTables;
    tables.push_back(tarnMap().keypadTable);
    for (const auto* table : tables) {
        for (const auto& d : *table)
            EXPECT_EQ(d.width, expectedWidth(d)) << d.name;
    }
}

TEST(TarnMap, fieldsFollowTheKind) {
    TarnDefinitions definitions;
    // -1 means the kind resolves no field of that name.
    auto offsetOf = [&](DeviceKind kind, std::string_view name) -> int {
        const auto fields = tarnFields(kind, definitions.lookup);
        const ResolvedField* field = findField(fields, name);
        return field == nullptr ? -1 : field->offset;
    };
    // Option byte 5 and the test period.
    EXPECT_EQ(offsetOf(kind::TarnV4, "opcje5.7"), -1);
    // Offset 437 belongs to _zd_str0[6] in kind 4 and to opcje5.7 from kind 5 onward.
    EXPECT_EQ(offsetOf(kind::TarnV5, "opcje5.7"), 437);
    EXPECT_EQ(offsetOf(kind::TarnV5, "opcje5.0"), -1);
    EXPECT_EQ(offsetOf(kind::TarnV6, "opcje5.0"), 816);
    EXPECT_EQ(offsetOf(kind::TarnV4, "okres_tlm"), -1);
    EXPECT_EQ(offsetOf(kind::TarnV5, "okres_tlm"), 453);
    EXPECT_EQ(offsetOf(kind::TarnV6, "okres_tlm"), 817);
    // The partition code row 6 gives its bytes to them from kind 5.
    EXPECT_EQ(offsetOf(kind::TarnV4, "_zd_str0[6]"), 437);
    EXPECT_EQ(offsetOf(kind::TarnV5, "_zd_str0[6]"), -1);
    EXPECT_EQ(offsetOf(kind::TarnV6, "_zd_str3[6]"), -1);
    EXPECT_EQ(offsetOf(kind::TarnV6, "_zd_str3[16]"), 495);
    // The fields from 768 exist from kind 6.
    EXPECT_EQ(offsetOf(kind::TarnV5, "telim[0]"), -1);
    EXPECT_EQ(offsetOf(kind::TarnV6, "telim[F]"), 783);
    EXPECT_EQ(offsetOf(kind::TarnV6, "odblok_lin[16]"), 815);
    EXPECT_EQ(offsetOf(kind::TarnV6, "prefiks_s2"), 825);
    // Password layouts and the service fields.
    EXPECT_EQ(offsetOf(kind::TarnV4, "haslo_serw"), 8);
    EXPECT_EQ(offsetOf(kind::TarnV4, "kor_RTC"), 15);
    EXPECT_EQ(offsetOf(kind::TarnV3, "kor_RTC"), -1);
    EXPECT_EQ(offsetOf(kind::TarnV4, "ee_swtch4.3"), 14);
    EXPECT_EQ(offsetOf(kind::TarnV6, "czulosc_we[16]"), 111);
    EXPECT_EQ(offsetOf(kind::TarnV6, "lcd4.nazwa_wejscia[2]"), 1190);
    EXPECT_EQ(offsetOf(kind::TarnV6, "lcd1.uzytkownik_s2[M]"), 470);
    EXPECT_EQ(offsetOf(kind::TarnV6, "LCD1.KOMUNIKAT[15]"), 1532);  // names compare without case
}

TEST(TarnMap, absentAndHostileOffsetsNeverReachACodec) {
    // A definition file that lacks a field, and one that places a telephone number across the image end.
    const OffsetLookup lookup = [](std::string_view entry) -> uint16_t {
        if (entry == "nr_tel0")
            return 1020;
        if (entry == "ee_gt_we")
            return 18;
        if (entry == "czulosc_we")
            return 1010;
        return kAbsentOffset;
    };
    const auto fields = tarnFields(kind::TarnV3, lookup);
    EXPECT_NE(findField(fields, "ee_gt_we"), nullptr);
    EXPECT_EQ(findField(fields, "nr_tel0"), nullptr);
    EXPECT_EQ(findField(fields, "ee_gt_wy"), nullptr);
    // Starting from 1010, element [14] lands on 1010 + 13 = 1023 and fits, while [15] would land
    // on 1024.
    EXPECT_NE(findField(fields, "czulosc_we[14]"), nullptr);  // 1023 is the image's last byte
    EXPECT_EQ(findField(fields, "czulosc_we[15]"), nullptr);
    // Every image field that does resolve must end inside the image.
    for (const auto& field : fields) {
        if (field.keypad != 0)
            continue;
        EXPECT_LT(field.byteAt(field.descriptor->width - 1), kImageSize) << field.name;
    }
}

}  // namespace
}  // namespace panlink
