/*
 * Turns a panel's online state into keypad LED patterns and texts. tarnKeypadLeds and
 * miraKeypadLeds start from per-input and per-partition state bytes in OnlineStatus, or from rows
 * of LED bits, and let blinking bits win over steady ones. velaKeypadLeds works from its own
 * VelaOnlineState. Besides the LEDs, trouble words become translated texts or a string of x and .
 * characters. Output states are inverted by device kind and by the output's option byte in the
 * work image. A Vela clock caption is drawn from a seconds counter that advanceVelaClock moves on
 * once for each new computer second.
 */
#include "online/keypad_display.h"

#include <string_view>

#include "core/hex.h"

namespace panlink {

// The bits are tested in a fixed priority and the first match wins: a state of 0x88 gives
// SlowBlink, not On.
uint8_t inputLedPattern(uint8_t state) {
    if (state & 0x08)
        return led::SlowBlink;
    if (state & 0x80)
        return led::On;
    if (state & 0x40)
        return led::MostlyOn;
    if (state & 0x10)
        return led::ShortFlash;
    if (state & 0x20)
        return led::FastBlink;
    return led::Off;
}

uint8_t partitionLedPattern(uint8_t state, bool session) {
    // Any bit of 0x50 gives a steady On before the 0xA0 bits are looked at.
    if (state & 0x50)
        return led::On;
    if (state & 0xA0)
        return session ? led::FastBlink : led::SlowBlinkOpposite;
    return led::Off;
}

namespace {

// A steady bit and a blinking bit of two rows: the blinking one wins where it is set.
uint8_t fromRows(uint8_t steadyRow, uint8_t blinkRow, int bit, uint8_t steady, uint8_t blink) {
    // Example: with blinkRow 0x01 and steadyRow 0x03, bit 0 gives blink, bit 1 gives steady and
    // bit 2 gives Off.
    if (blinkRow & (1u << bit))
        return blink;
    return (steadyRow & (1u << bit)) ? steady : led::Off;
}

}  // namespace

KeypadLeds tarnKeypadLeds(const OnlineStatus& status, int shown) {
    KeypadLeds leds;
    // Only the low two bits of shown count, so 5 acts as 1; k picks both the LED rows that are
    // read and the one partition slot overwritten below.
    const int k = shown & 3;
    const bool session = status.sessionForm;
    for (std::size_t p = 0; p < 4; ++p)
        leds.partitions[p] = partitionLedPattern(status.partitions[p], session);
    for (std::size_t i = 0; i < 16; ++i)
        leds.inputs[i] = inputLedPattern(status.inputs[i]);
    const uint8_t row0 = status.ledRow(0, k);
    const uint8_t row1 = status.ledRow(1, k);
    leds.service = (row1 & 0x80) != 0;
    // Outside session form, rows 4 and 5 replace the first twelve inputs with plain On/Off, and
    // the function returns before the service override.
    if (!session) {
        const uint8_t row4 = status.ledRow(4, k);
        const uint8_t row5 = status.ledRow(5, k);
        for (int i = 0; i < 4; ++i)
            leds.inputs[static_cast<std::size_t>(i)] = (row4 >> i) & 1 ? led::On : led::Off;
        for (int i = 0; i < 8; ++i)
            leds.inputs[static_cast<std::size_t>(4 + i)] = (row5 >> i) & 1 ? led::On : led::Off;
        leds.alarm = row4 & 0x10 ? led::On : led::Off;
        leds.partitions[static_cast<std::size_t>(k)] = row4 & 0x20 ? led::On : led::Off;
        leds.trouble = row4 & 0x40 ? led::On : led::Off;
        return leds;
    }
    // The top bit of row 0 gates the row patterns; without it, the patterns from the state bytes
    // stand.
    if (row0 & 0x80) {
        const uint8_t row2 = status.ledRow(2, k);
        const uint8_t row3 = status.ledRow(3, k);
        for (int i = 0; i < 4; ++i)
            leds.inputs[static_cast<std::size_t>(i)] =
                fromRows(row1, row0, i, led::On, led::SlowBlinkOpposite);
        for (int i = 0; i < 8; ++i)
            leds.inputs[static_cast<std::size_t>(4 + i)] =
                fromRows(row3, row2, i, led::On, led::SlowBlinkOpposite);
        leds.alarm = fromRows(row1, row0, 4, led::On, led::FastBlink);
        leds.partitions[static_cast<std::size_t>(k)] = fromRows(row1, row0, 5, led::On, led::FastBlink);
        leds.trouble = fromRows(row1, row0, 6, led::On, led::FastBlink);
    }
    // In service, alarm and the shown partition are forced to blink whatever the rows gave.
    if (leds.service) {
        leds.alarm = led::FastBlink;
        leds.partitions[static_cast<std::size_t>(k)] = led::FastBlinkOpposite;
    }
    return leds;
}

// Always reads the rows of group 0; bit 5 drives the telephone LED instead of a partition.
KeypadLeds miraKeypadLeds(const OnlineStatus& status) {
    KeypadLeds leds;
    const uint8_t row0 = status.ledRow(0, 0);
    const uint8_t row1 = status.ledRow(1, 0);
    const uint8_t row2 = status.ledRow(2, 0);
    const uint8_t row3 = status.ledRow(3, 0);
    for (int i = 0; i < 4; ++i)
        leds.inputs[static_cast<std::size_t>(i)] = fromRows(row1, row0, i, led::On, led::SlowBlinkOpposite);
    for (int i = 0; i < 8; ++i)
        leds.inputs[static_cast<std::size_t>(4 + i)] =
            fromRows(row3, row2, i, led::On, led::SlowBlinkOpposite);
    leds.alarm = fromRows(row1, row0, 4, led::On, led::FastBlink);
    leds.telephone = fromRows(row1, row0, 5, led::On, led::FastBlink);
    // Unlike alarm and telephone, a steady trouble bit shows as SlowBlink, not On.
    leds.trouble = fromRows(row1, row0, 6, led::SlowBlink, led::FastBlink);
    leds.service = (row1 & 0x80) != 0;
    if (leds.service) {
        leds.alarm = led::FastBlink;
        leds.telephone = led::FastBlinkOpposite;
        // In service, inputs 8 and 10 and inputs 9 and 11 change places.
        std::swap(leds.inputs[8], leds.inputs[10]);
        std::swap(leds.inputs[9], leds.inputs[11]);
    }
    return leds;
}

VelaLeds velaKeypadLeds(const VelaOnlineState& vela, uint8_t velaVersionIndex) {
    VelaLeds leds;
    // Remembered troubles count only from version index 8 on, and only when flagged as available;
    // otherwise they are treated as zero.
    const uint16_t memory = velaVersionIndex < 8 || !vela.troublesMemoryAvailable ? 0 : vela.troublesMemory;
    leds.trouble = vela.troubles != 0 || memory != 0 ? led::SlowBlink : led::Off;
    leds.armed = (vela.systemFlags & 0x48) != 0 ? led::On : led::Off;
    // A running exit time makes armed blink, so the input loop below no longer sees armed as On.
    if (vela.exitTime != 0)
        leds.armed = led::SlowBlink;
    leds.alarm = (vela.systemFlags & 0x30) != 0 ? led::FastBlink : led::Off;
    for (std::size_t i = 0; i < 5; ++i) {
        const uint8_t state = vela.inputs[i];
        uint8_t pattern = led::Off;
        // Modes 1 and 2 show bitMask bits directly; otherwise the first matching state or memory
        // bit, in this order, picks the pattern.
        if (vela.mode == 1 || vela.mode == 2)
            pattern = (vela.bitMask >> i) & 1 ? led::On : led::Off;
        else if ((state & 0x80) && leds.armed != led::On)
            pattern = led::SlowBlink;
        else if (state & 0x20)
            pattern = led::On;
        else if (state & 0x40)
            pattern = led::MostlyOn;
        else if ((vela.tamperMemory >> i) & 1)
            pattern = led::ShortFlash;
        else if ((vela.alarmMemory >> i) & 1)
            pattern = led::FastBlink;
        leds.inputs[i] = pattern;
    }
    leds.service = (vela.systemFlags & 0x01) != 0;
    leds.program = leds.service ? led::On : vela.programLed;
    // Power is set only once freshCount is positive; until then it keeps the struct's default.
    if (vela.freshCount > 0)
        leds.power = (vela.troubles & 0x02) ? led::FastBlink : (vela.troubles & 0x01) ? led::Off : led::On;
    return leds;
}

bool outputShownOn(const Workspace& ws, KeypadFamily family, int output, uint8_t state) {
    // This family reads only bit 0x08 and applies no inversion.
    if (family == KeypadFamily::Mira)
        return (state & 0x08) != 0;
    bool on = (state & 0x10) != 0;
    const DeviceKind k = ws.deviceKind;
    // Kinds 1 to 3 invert outputs from 4 up, and kinds 4 to 15 from 5 up: for kind 2, output 4 is
    // inverted and output 3 is not.
    if ((k >= 0x01 && k <= 0x03 && output >= 4) || (k >= 0x04 && k <= 0x0F && output >= 5))
        on = !on;
    const uint16_t options = ws.definitions.offset("opcje_wy" + std::to_string(output));
    // The option byte's top bit inverts again, so two inversions cancel; it is read only when the
    // definition exists and lies inside the image.
    if (options != kAbsentOffset && options < kImageSize && (ws.workImage.at(options) & 0x80))
        on = !on;
    return on;
}

std::vector<std::string> troubleTexts(const Workspace& ws, uint16_t word) {
    const DeviceKind k = ws.deviceKind;
    const bool mira = isMira(k);
    std::vector<std::string> texts;
    // Texts come out in bit order; bits 8 to 11 have no text and are skipped.
    for (int bit = 0; bit < 16; ++bit) {
        if (!((word >> bit) & 1))
            continue;
        std::string_view text;
        switch (bit) {
            case 0:
                text = "Nienaładowany akumulator";
                break;
            case 1:
                text = "Awaria zasilania manip.";
                break;
            case 2:
                text = "Problem z zegarem RTC";
                break;
            case 3:
                text = mira ? "Problemy z monitorowaniem " : "Awaria drukarki";
                break;
            case 4:
                text = "Awaria wyjścia 1";
                break;
            case 5:
                text = "Awaria wyjścia 2";
                break;
            case 6:
                text = "Awaria wyjścia 3";
                break;
            case 7:
                text = "Awaria zasilania AC";
                break;
            case 12:
                text = "Tel. - brak napięcia na linii.";
                break;
            case 13:
                text = k > 5 ? "Tel. - sygnał przer./problem z monitoringiem(dla Tarnv4.8)"
                             : "Tel. - sygnał przerywany po podniesieniu słuchawki.";
                break;
            case 14:
                text = k > 5 ? "Tel. - brak sygnału/sygnał przerywany"
                             : "Tel. - brak sygnał po podniesieniu słuchawki.";
                break;
            case 15:
                text = k < 0x61 ? "Awaria wyjścia 4" : "Błąd pamięci RAM";
                break;
            default:
                break;
        }
        // Bits with no text add nothing.
        if (!text.empty())
            texts.push_back(ws.tr(text));
    }
    return texts;
}

namespace {

std::string_view velaTroubleText(int bit) {
    switch (bit) {
        case 0:
            return "Awaria zasilania AC";
        case 1:
            return "Nienaładowany akumulator";
        case 2:
            return "Awaria bezpiecznika wyjścia OUT1";
        case 3:
            return "Awaria bezpiecznika wyjścia AUX.";
        case 4:
            return "Problem z zegarem RTC";
        case 5:
            return "Tel. - brak napięcia na linii.";
        case 6:
            return "Problem z pamięcią PCF";
        case 7:
            return "Problem DWNL";
        case 8:
            return "Brak obecności manipulatora";
        case 13:
            return "Awaria akumulatora";
        case 14:
            return "Problem z monitorowaniem - brak potwierdzeń";
        case 15:
            return "Brak sygn. centrali tel./brak zgł. stacji mon.";
        default:
            return {};
    }
}

}  // namespace

std::vector<std::string> velaTroubleTexts(const Workspace& ws, uint16_t troubles, uint16_t memory) {
    // Below version index 8, the memory word is ignored, as in the LED path.
    if (ws.velaVersionIndex < 8)
        memory = 0;
    // A trouble still present is not repeated as remembered.
    memory = static_cast<uint16_t>(memory & ~troubles);
    std::vector<std::string> texts;
    for (int bit = 0; bit < 16; ++bit)
        if ((troubles >> bit) & 1 && !velaTroubleText(bit).empty())
            texts.push_back(ws.tr(velaTroubleText(bit)));
    // Remembered troubles are listed after the present ones, each with the translated prefix.
    const std::string prefix = ws.tr("Pamięć awarii") + ": ";
    for (int bit = 0; bit < 16; ++bit)
        if ((memory >> bit) & 1 && !velaTroubleText(bit).empty())
            texts.push_back(prefix + ws.tr(velaTroubleText(bit)));
    return texts;
}

std::string troubleBits(uint16_t word) {
    std::string text;
    // Bit 0 comes first: 0x0005 gives "x.x" followed by thirteen dots.
    for (int bit = 0; bit < 16; ++bit)
        text += (word >> bit) & 1 ? 'x' : '.';
    return text;
}

std::string bcdText(uint8_t bcd) {
    // High nibble first, so the BCD byte 0x25 prints as "25".
    return {hexDigit(bcd >> 4), hexDigit(bcd)};
}

std::string velaClockCaption(const VelaOnlineState& vela) {
    // Day and month are compared against BCD-coded limits, and the counter must lie within one
    // day; anything else gives the placeholder.
    const bool valid = vela.day >= 0x01 && vela.day <= 0x31 && vela.month >= 0x01 && vela.month <= 0x12 &&
                       vela.secondsCounter >= 0 && vela.secondsCounter < 86400;
    if (!valid)
        return "  ?\?/?\?  ?\?:?\?:?\?";
    const int s = vela.secondsCounter;
    auto two = [](int v) {
        return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
    };
    // Example: a counter of 3725 gives the time "01:02:05".
    return "  " + bcdText(vela.month) + "/" + bcdText(vela.day) + "  " + two(s / 3600) + ":" +
           two(s / 60 % 60) + ":" + two(s % 60);
}

void advanceVelaClock(VelaOnlineState& vela, int64_t computerSecond) {
    // A negative countedAtSecond means counting has not started: the first call only records the
    // second.
    if (vela.countedAtSecond < 0) {
        vela.countedAtSecond = computerSecond;
        return;
    }
    // Advances by at most one second per call, however many computer seconds passed, and wraps
    // from 86399 to 0.
    if (computerSecond != vela.countedAtSecond) {
        vela.countedAtSecond = computerSecond;
        vela.secondsCounter = (vela.secondsCounter + 1) % 86400;
    }
}

}  // namespace panlink
