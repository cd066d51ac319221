/*
 * Converts fields of a Gatra memory image between their stored bytes and the text an editor shows,
 * for the encodings the shared codecs lack. Each Codec holds one GatraEncoding and one data
 * version, and reads and writes the field's bytes through ResolvedField::byteAt. text() decodes
 * the bytes. store() either writes the field from valid text or returns a refusal with a message
 * and its arguments; every refusal is returned before any byte is written. The data version
 * decides the phone characters, the text character set, the padding and the line speeds offered.
 * The free functions build codecs, recover a descriptor's encoding, report what an editor may
 * accept, and give the modem format list of an engine code.
 */
#include "modules/gsm/gatra_codecs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>

#include "editors/field_text.h"
#include "modules/gsm/gatra_version.h"

namespace panlink::gsm {

namespace {

// A refusal carries a message whose %1 is filled from the arguments.
StoreResult refuse(std::string error, std::vector<std::string> arguments = {}) {
    return {false, std::move(error), std::move(arguments)};
}
StoreResult stored() {
    return {true, {}, {}};
}

// Maps the field's i-th byte to its place in the image through the resolved field. Both overloads
// index the span without a range check of their own.
uint8_t byteAt(const ResolvedField& field, std::span<const uint8_t> memory, std::size_t i) {
    return memory[field.byteAt(i)];
}
uint8_t& byteAt(const ResolvedField& field, std::span<uint8_t> memory, std::size_t i) {
    return memory[field.byteAt(i)];
}

// Strips blanks only, at both ends, so "  9600 " gives "9600". Empty or all-blank text gives an
// empty string.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The characters a phone field of the version takes besides the digits.
std::string phoneExtras(std::string_view version) {
    // Versions compare as strings, so "4.04" < "4.09". A Gatra version before 4.04 takes digits
    // only, up to 4.09 it adds # and *, and later versions add +. S1 gains + from 1.06. S2 and
    // unknown variants get all three.
    switch (variantOf(version)) {
        case GatraVariant::Gatra:
            if (version < "4.04")
                return "";
            return version < "4.09" ? "#*" : "#*+";
        case GatraVariant::S1:
            return version < "1.06" ? "#*" : "#*+";
        case GatraVariant::S2:
        case GatraVariant::Unknown:
            break;
    }
    return "#*+";
}

// The index of a character is its nibble: 0–9 are the digits, 0x0A is '#', 0x0B is '*' and 0x0C is
// '+'. text() looks characters up by nibble, and store() finds the nibble of a character here.
constexpr char kNibbleCharacters[] = "0123456789#*+";

// Prints the two nibbles as hex digits, so BCD 0x25 shows "25" while a non-BCD byte such as 0x3A
// shows "3A". The buffer holds the two digits and the terminator.
std::string twoDigits(uint8_t bcd) {
    char text[4];
    std::snprintf(text, sizeof text, "%X%X", bcd >> 4, bcd & 0x0F);
    return text;
}

// Whole numbers in a text, in order ("1 dni 2 godz. 30 min." gives 1, 2, 30); six or four digits in one run
// count as the digits of a mask ("010230").
std::vector<int> numbersIn(std::string_view text, std::size_t groups) {
    std::vector<int> numbers;
    std::string run;
    auto flush = [&] {
        if (run.empty())
            return;
        // The mask split applies only with more than one group. With two groups, "0130" gives 1
        // and 30, while a lone "12" stays 12.
        if (run.size() == groups * 2 && groups > 1) {
            for (std::size_t i = 0; i < run.size(); i += 2)
                numbers.push_back(std::stoi(run.substr(i, 2)));
        } else if (run.size() <= 3) {
            numbers.push_back(std::stoi(run));
        } else {
            // A run of four or more digits that is not a mask counts as 1000. That is above every
            // limit store() tests, so it clears a period or refuses a time.
            numbers.push_back(1000);
        }
        run.clear();
    };
    for (char c : text) {
        if (c >= '0' && c <= '9')
            run += c;
        else
            flush();
    }
    flush();
    return numbers;
}

// Packs 0–99 as two BCD nibbles, so 30 gives 0x30. Callers pass only values they have already
// bounded below 100.
uint8_t bcdOf(int value) {
    return static_cast<uint8_t>((value / 10) << 4 | (value % 10));
}

// A codec for one encoding of one data version. It is built through gatraCodec and recognised by
// gatraEncodingOf.
class Codec final : public CustomCodec {
public:
    Codec(GatraEncoding encoding, std::string version) : encoding_(encoding), version_(std::move(version)) {}

    std::string text(const ResolvedField& field, std::span<const uint8_t> memory,
                     const FieldContext&) const override {
        const std::size_t width = field.descriptor->width;
        switch (encoding_) {
            case GatraEncoding::Phone:
            case GatraEncoding::Digits: {
                std::string text;
                // Each byte gives two characters, high nibble first. The first nibble above 0x0C
                // ends the text: that is the 0x0F filler store() pads with, or any other value.
                // Width 2 with bytes 0x12 0x3F gives "123".
                for (std::size_t i = 0; i < width; ++i) {
                    for (uint8_t nibble : {static_cast<uint8_t>(byteAt(field, memory, i) >> 4),
                                           static_cast<uint8_t>(byteAt(field, memory, i) & 0x0F)}) {
                        if (nibble > 0x0C)
                            return text;
                        text += kNibbleCharacters[nibble];
                    }
                }
                return text;
            }
            case GatraEncoding::Text:
            case GatraEncoding::TextToControl: {
                std::string text;
                for (std::size_t i = 0; i < width; ++i) {
                    const char c = static_cast<char>(byteAt(field, memory, i));
                    // Text stops at the first character the version's set rejects. TextToControl
                    // stops only at a byte below 0x20 and is then trimmed of blanks.
                    const bool ends = encoding_ == GatraEncoding::Text ? !isGatraTextCharacter(version_, c)
                                                                       : static_cast<unsigned char>(c) < 0x20;
                    if (ends)
                        break;
                    text += c;
                }
                if (encoding_ == GatraEncoding::TextToControl)
                    return trimmed(text);
                // In a blank-padding version a Text field is padded back to its full width, so the
                // shown text always has the field's width.
                if (padsTextWithBlanks(version_))
                    text.resize(width, ' ');
                return text;
            }
            case GatraEncoding::Period:
                // Each byte is shown as raw hex digits between the day, hour and minute words.
                // Bytes 0x01 0x02 0x30 give "01 dni 02 godz. 30 min.", which numbersIn reads back
                // in store().
                return twoDigits(byteAt(field, memory, 0)) + " dni " + twoDigits(byteAt(field, memory, 1)) +
                       " godz. " + twoDigits(byteAt(field, memory, 2)) + " min.";
            case GatraEncoding::HoursMinutes:
                return twoDigits(byteAt(field, memory, 0)) + " godz. " + twoDigits(byteAt(field, memory, 1)) +
                       " min.";
            case GatraEncoding::ClockTime: {
                const uint8_t hours = byteAt(field, memory, 0);
                const uint8_t minutes = byteAt(field, memory, 1);
                // Two zero bytes mean no time and show as empty text. store() writes zeros for
                // empty text, so the pair round-trips.
                if (hours == 0 && minutes == 0)
                    return {};
                auto shown = [](uint8_t bcd) { return bcd > 0x99 ? std::string("99") : twoDigits(bcd); };
                return shown(hours) + ":" + shown(minutes);
            }
            case GatraEncoding::ModemFormat: {
                const uint8_t value = byteAt(field, memory, 0);
                // The byte always indexes the full list, whichever engine is present. An index
                // past the end shows the list's first entry.
                const auto& list = modemFormats(kNoIdentity);
                return std::string(list[value < list.size() ? value : 0]);
            }
            case GatraEncoding::LineSpeed:
                // The 19200 bit in the second byte wins over the first byte's 9600 bit. With
                // neither bit set the speed is 4800.
                if (byteAt(field, memory, 1) & 0x10)
                    return "19200";
                return (byteAt(field, memory, 0) & 0x08) ? "9600" : "4800";
        }
        return {};
    }

    StoreResult store(const ResolvedField& field, std::span<uint8_t> memory, std::string_view text,
                      const FieldContext&) const override {
        const std::size_t width = field.descriptor->width;
        switch (encoding_) {
            case GatraEncoding::Phone:
            case GatraEncoding::Digits: {
                // Phone fields take the version's extra characters, Digits fields take digits
                // only. Any other character refuses the whole text.
                const std::string allowed =
                    "0123456789" +
                    (encoding_ == GatraEncoding::Phone ? phoneExtras(version_) : std::string());
                std::vector<uint8_t> nibbles;
                for (char c : text) {
                    const auto at = allowed.find(c);
                    if (at == std::string::npos)
                        return refuse("only the characters %1 may stand here", {allowed});
                    // Characters beyond two per byte are still checked but dropped, so a long
                    // number is cut rather than refused. The rest is filled with 0x0F. Width 2
                    // with "123" stores 0x12 0x3F.
                    if (nibbles.size() < width * 2)
                        nibbles.push_back(static_cast<uint8_t>(std::string_view(kNibbleCharacters).find(c)));
                }
                nibbles.resize(width * 2, 0x0F);
                for (std::size_t i = 0; i < width; ++i)
                    byteAt(field, memory, i) = static_cast<uint8_t>(nibbles[2 * i] << 4 | nibbles[2 * i + 1]);
                return stored();
            }
            case GatraEncoding::Text:
            case GatraEncoding::TextToControl: {
                // The length and every character are checked against the version's set for both
                // text encodings before anything is written. Shorter text is padded with blanks or
                // zeros, as the version pads.
                if (text.size() > width)
                    return refuse("at most %1 characters", {std::to_string(width)});
                for (char c : text) {
                    if (!isGatraTextCharacter(version_, c))
                        return refuse("the module does not take the character %1", {std::string(1, c)});
                }
                const uint8_t pad = padsTextWithBlanks(version_) ? ' ' : 0;
                for (std::size_t i = 0; i < width; ++i)
                    byteAt(field, memory, i) = i < text.size() ? static_cast<uint8_t>(text[i]) : pad;
                return stored();
            }
            case GatraEncoding::Period:
            case GatraEncoding::HoursMinutes: {
                // Period needs exactly three numbers and HoursMinutes exactly two. groups - 2 and
                // groups - 1 pick hours and minutes in both. "1 dni 25 godz. 0 min." has 25 hours,
                // so all three bytes become 0.
                const std::size_t groups = encoding_ == GatraEncoding::Period ? 3 : 2;
                const auto numbers = numbersIn(text, groups);
                if (numbers.size() != groups)
                    return refuse(groups == 3
                                      ? "expected days, hours and minutes such as 1 dni 0 godz. 30 min."
                                      : "expected hours and minutes such as 12 godz. 30 min.");
                std::vector<int> values = numbers;
                // Leaving the field with more than 31 days, 24 hours or 59 minutes clears the period.
                const bool tooLong =
                    (groups == 3 && values[0] > 31) || values[groups - 2] > 24 || values[groups - 1] > 59;
                for (std::size_t i = 0; i < groups; ++i)
                    byteAt(field, memory, i) = tooLong ? 0 : bcdOf(values[i]);
                return stored();
            }
            case GatraEncoding::ClockTime: {
                // Blank text clears the time. Otherwise two numbers with hours 0–23 and minutes
                // 0–59 are needed: "12:30" stores 0x12 0x30, and "1230" is read as the same mask.
                const std::string value = trimmed(text);
                if (value.empty()) {
                    byteAt(field, memory, 0) = 0;
                    byteAt(field, memory, 1) = 0;
                    return stored();
                }
                const auto numbers = numbersIn(value, 2);
                if (numbers.size() != 2 || numbers[0] > 23 || numbers[1] > 59)
                    return refuse("expected a time HH:MM");
                byteAt(field, memory, 0) = bcdOf(numbers[0]);
                byteAt(field, memory, 1) = bcdOf(numbers[1]);
                return stored();
            }
            case GatraEncoding::ModemFormat: {
                const auto& list = modemFormats(kNoIdentity);
                const std::string value = trimmed(text);
                // The lists of the GSM engines differ: the window stores the index into the list it shows.
                if (!value.empty() && value.size() <= 2 &&
                    std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                    byteAt(field, memory, 0) = static_cast<uint8_t>(std::stoi(value));
                    return stored();
                }
                for (std::size_t i = 0; i < list.size(); ++i) {
                    if (list[i] == value) {
                        byteAt(field, memory, 0) = static_cast<uint8_t>(i);
                        return stored();
                    }
                }
                return refuse("expected a modem format such as \"auto\" or \"9600 V.32\"");
            }
            case GatraEncoding::LineSpeed: {
                const std::string value = trimmed(text);
                // 19200 is offered when the version string compares at or above "4.04", whatever
                // the variant.
                const bool fast = version_ >= "4.04";
                if (value != "4800" && value != "9600" && !(fast && value == "19200"))
                    return refuse(fast ? "expected 4800, 9600 or 19200" : "expected 4800 or 9600");
                uint8_t& first = byteAt(field, memory, 0);
                uint8_t& second = byteAt(field, memory, 1);
                // Only the two speed bits change; the other bits of both bytes are kept. 9600 sets
                // bit 3 and clears bit 4, 19200 does the reverse, and 4800 clears both.
                first = static_cast<uint8_t>((first & ~0x08) | (value == "9600" ? 0x08 : 0));
                second = static_cast<uint8_t>((second & ~0x10) | (value == "19200" ? 0x10 : 0));
                return stored();
            }
        }
        // Reached only for an encoding value outside the cases above.
        return refuse("the field is not edited");
    }

    GatraEncoding encoding() const { return encoding_; }

private:
    GatraEncoding encoding_;
    std::string version_;
};

}  // namespace

std::shared_ptr<const CustomCodec> gatraCodec(GatraEncoding encoding, std::string_view version) {
    // Each call makes a new codec. The version is copied, so the string_view need not outlive the
    // call.
    return std::make_shared<Codec>(encoding, std::string(version));
}

std::optional<GatraEncoding> gatraEncodingOf(const FieldDescriptor& descriptor) {
    // The cast succeeds only for codecs built by gatraCodec. Any other custom codec, or none,
    // gives nullopt.
    if (const auto* codec = dynamic_cast<const Codec*>(descriptor.custom.get()))
        return codec->encoding();
    return std::nullopt;
}

std::string gatraTypedCharacters(GatraEncoding encoding, std::string_view version) {
    switch (encoding) {
        case GatraEncoding::Phone:
            return "0123456789" + phoneExtras(version);
        case GatraEncoding::Digits:
            return "0123456789";
        case GatraEncoding::Text:
        case GatraEncoding::TextToControl: {
            std::string characters;
            // For the text encodings, every character from 0x20 to 0x7F that the version accepts,
            // in code order. Any other encoding offers none.
            for (int c = 0x20; c < 0x80; ++c) {
                if (isGatraTextCharacter(version, static_cast<char>(c)))
                    characters += static_cast<char>(c);
            }
            return characters;
        }
        default:
            return {};
    }
}

std::size_t gatraTypedLength(GatraEncoding encoding, const FieldDescriptor& descriptor) {
    const bool nibbles = encoding == GatraEncoding::Phone || encoding == GatraEncoding::Digits;
    // Phone and Digits take two typed characters per byte, the other encodings one, so a phone
    // field 8 bytes wide takes 16.
    return static_cast<std::size_t>(descriptor.width) * (nibbles ? 2 : 1);
}

const std::vector<std::string_view>& modemFormats(int engineCode) {
    static const std::vector<std::string_view> full = {"auto",
                                                       "2400 V.22bis",
                                                       "4800 V.32",
                                                       "9600 V.32",
                                                       "9600 V.34",
                                                       "14400 V.34",
                                                       "19200 V.34",
                                                       "28800 V.34",
                                                       "2400 V.110 ISDN",
                                                       "4800 V.110 ISDN",
                                                       "9600 V.110 ISDN",
                                                       "14400 V.110 ISDN",
                                                       "19200 V.110 ISDN",
                                                       "28800 V.110 ISDN",
                                                       "38400 V.110 ISDN",
                                                       "48000 V.110 ISDN",
                                                       "56000 V.110 ISDN"};
    static const std::vector<std::string_view> gs64 = {"2400 V.22bis",   "4800 V.32",       "9600 V.32",
                                                       "14400 V.34",     "2400 V.110 ISDN", "4800 V.110 ISDN",
                                                       "9600 V.110 ISDN"};
    static const std::vector<std::string_view> sim300 = {"auto",
                                                         "300 V.21",
                                                         "1200 V.22",
                                                         "1200/75 V.23",
                                                         "2400 V.22bis",
                                                         "2400 V.26ter",
                                                         "4800 V.32",
                                                         "9600 V.32",
                                                         "9600 V.34",
                                                         "14400 V.34",
                                                         "300 V.110",
                                                         "1200 V.110/X.31",
                                                         "2400 V.110/X.31",
                                                         "4800 V.110/X.31",
                                                         "9600 V.110/X.31",
                                                         "14400 V.110/X.31"};
    static const std::vector<std::string_view> enabler = {"auto",
                                                          "300 V.21",
                                                          "1200 V.22",
                                                          "1200/75 V.23",
                                                          "2400 V.22bis",
                                                          "2400 V.26ter",
                                                          "4800 V.32",
                                                          "9600 V.32",
                                                          "9600 V.34",
                                                          "14400 V.32",
                                                          "300 V.110",
                                                          "1200 V.110",
                                                          "2400 V.110/X.31",
                                                          "4800 V.110/X.31",
                                                          "9600 V.110/X.31",
                                                          "14400 V.110/X.31"};
    static const std::vector<std::string_view> unknown = {"???"};
    // kNoIdentity, 12 and 25 share the full list, and each listed code pair shares one list. Any
    // code not listed gets the one-entry list. All lists are function statics, so the returned
    // references stay valid.
    switch (engineCode) {
        case kNoIdentity:
        case 12:
        case 25:
            return full;
        case 26:
            return gs64;
        case 27:
        case 33:
            return sim300;
        case 28:
        case 34:
            return enabler;
        default:
            return unknown;
    }
}

}  // namespace panlink::gsm
