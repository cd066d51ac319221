/*
 * Simulates a panel's online answers on three protocols that share one state: direct-cable text
 * requests, scrambled Tarn and Mira session frames, and Vela command frames and status blocks all
 * read and change the same armed, alarm and alarm-memory flags, key log and clock. The clock is a
 * set time plus the seconds of now_ since it was set, and input violations follow from now_
 * through the schedule and the --violate list. Before a status is built, updateAlarms turns
 * violations in armed partitions into alarms; direct, session and Vela command requests can be
 * refused through refuseNow, and filler bytes come from one seeded generator.
 */
#include "sim/online_panel_model.h"

#include <algorithm>

#include "core/checksum.h"
#include "core/scramble.h"

namespace panlink::sim {

namespace {

// Key codes of "#" and "*"; the request handlers take only codes 0 to kStar as keys.
constexpr uint8_t kHash = 10;
constexpr uint8_t kStar = 11;

// Keeps only the tens and units digits: 45 gives 0x45, and 123 gives 0x23.
uint8_t bcd(int value) {
    return static_cast<uint8_t>(((value / 10 % 10) << 4) | (value % 10));
}

int decimal(uint8_t value) {
    return (value >> 4) * 10 + (value & 0x0F);
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t daysFromCivil(int y, int m, int d) {
    // Years start in March so the leap day ends them, and an era is 400 years or 146097 days.
    // 1970-01-01 traces to y 1969, era 4, doe 135080, and 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

std::string_view textOf(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

OnlinePanel::OnlinePanel(DeviceKind kind, uint32_t seed)
    : family_(isVela(kind)   ? Family::Vela
              : isMira(kind) ? Family::Mira
                             : Family::Tarn),
      random_(seed) {}

void OnlinePanel::setClock(const PanelDateTime& time) {
    clockSet_ = time;
    clockSetAt_ = now_;
}

PanelDateTime OnlinePanel::clock() const {
    // Whole seconds since setClock, with a backward span counted as zero: a clock set to 23:59:50
    // and read 15000 ms later rolls over to the next day at 00:00:05.
    const int64_t elapsed = (now_ - clockSetAt_).count() / 1000;
    const PanelDateTime& s = clockSet_;
    const int64_t total = daysFromCivil(s.year, s.month, s.day) * 86400 + s.hour * 3600 + s.minute * 60 +
                          s.second + std::max<int64_t>(0, elapsed);
    PanelDateTime t;
    const int64_t days = total / 86400;
    int64_t rest = total % 86400;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    rest %= 3600;
    t.minute = static_cast<int>(rest / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

uint16_t OnlinePanel::troubles() const {
    // Bits outside 0 to 15 are ignored, so {0, 7, 20} gives 0x0081.
    uint16_t word = 0;
    for (const int bit : options.troubleBits)
        if (bit >= 0 && bit < 16)
            word = static_cast<uint16_t>(word | (1u << bit));
    return word;
}

bool OnlinePanel::inputViolated(int input) const {
    const int64_t second = now_.count() / 1000;
    // The scheduled input is violated for the first kScheduleFor seconds of each
    // kScheduleEvery-second cycle; a --violate entry lasts kViolationFor seconds from its start
    // second.
    if (input == kScheduledInput && second % kScheduleEvery < kScheduleFor)
        return true;
    for (const auto& [which, from] : options.violations)
        if (which == input && second >= from && second < from + kViolationFor)
            return true;
    return false;
}

bool OnlinePanel::refuseNow() {
    // Every call counts; with ngEvery 3 the 3rd, 6th and 9th requests are refused, and ngEvery 0
    // refuses none.
    ++requests;
    return options.ngEvery > 0 && requests % options.ngEvery == 0;
}

// Inputs 1 to 4 belong to partition A, 5 to 8 to B, and so on; a violation given by --violate in an armed
// partition is an alarm. The scheduled input is a walk-test detector that never alarms.
void OnlinePanel::updateAlarms() {
    const int64_t second = now_.count() / 1000;
    for (const auto& [input, from] : options.violations) {
        const bool violated = second >= from && second < from + kViolationFor;
        // A Vela has one partition; elsewhere input 6 falls in B, and inputs past 16 are clamped
        // into partition 3. Alarms are only raised here.
        const int partition = family_ == Family::Vela ? 0 : std::clamp((input - 1) / 4, 0, 3);
        if (violated && armed[static_cast<std::size_t>(partition)]) {
            alarm[static_cast<std::size_t>(partition)] = true;
            alarmMemory[static_cast<std::size_t>(partition)] = true;
        }
    }
}

void OnlinePanel::takeKey(int keypad, uint8_t code) {
    // Keypads are taken modulo 4, and every key is logged in keysTaken. Digits accumulate in
    // typed_; any other code ends the entry and toggles arming only as "#" after exactly the user
    // code, so "1234#" with code 1234 toggles.
    const std::size_t k = static_cast<std::size_t>(keypad & 3);
    keysTaken[k] += code <= 9 ? static_cast<char>('0' + code) : code == kHash ? '#' : '*';
    if (code <= 9) {
        typed_[k] += static_cast<char>('0' + code);
        return;
    }
    // The user code and "#" arms the keypad's partition, or disarms it (ending an alarm).
    if (code == kHash && typed_[k] == options.userCode) {
        armed[k] = !armed[k];
        // Disarming ends the alarm but leaves alarmMemory set.
        if (!armed[k])
            alarm[k] = false;
    }
    typed_[k].clear();
}

uint8_t OnlinePanel::inputState(int input) const {
    uint8_t state = 0;
    // 0x80 marks a violation; 0x20 shows alarm memory on a partition's first input only (1, 5, 9
    // or 13), never past input 16.
    if (inputViolated(input))
        state |= 0x80;
    const int partition = (input - 1) / 4;
    if (partition < 4 && alarmMemory[static_cast<std::size_t>(partition)] && input % 4 == 1)
        state |= 0x20;
    return state;
}

uint8_t OnlinePanel::partitionState(int partition) const {
    const std::size_t p = static_cast<std::size_t>(partition & 3);
    uint8_t state = 0;
    if (armed[p])
        state |= 0x40;
    if (alarm[p])
        state |= 0x08;
    if (alarmMemory[p])
        state |= 0x02;
    return state;
}

uint8_t OnlinePanel::outputState(int output) const {
    // Output 1 sounds the alarm; the on bit is 0x10 on a Tarn and 0x08 on a Mira.
    const bool on = output == 1 && std::any_of(alarm.begin(), alarm.end(), [](bool a) { return a; });
    return on ? (family_ == Family::Mira ? 0x08 : 0x10) : 0x00;
}

std::array<uint8_t, 6> OnlinePanel::directLedRows(int keypad) const {
    std::array<uint8_t, 6> rows{};
    // Row 4 holds inputs 1 to 4 in bits 0 to 3, then alarm, armed and trouble bits; row 5 holds
    // inputs 5 to 12; rows 0 to 3 stay zero.
    for (int i = 0; i < 4; ++i)
        if (inputViolated(1 + i))
            rows[4] |= static_cast<uint8_t>(1u << i);
    for (int i = 0; i < 8; ++i)
        if (inputViolated(5 + i))
            rows[5] |= static_cast<uint8_t>(1u << i);
    const std::size_t p = static_cast<std::size_t>(keypad & 3);
    if (alarm[p])
        rows[4] |= 0x10;
    if (armed[p])
        rows[4] |= 0x20;
    if (troubles() != 0)
        rows[4] |= 0x40;
    return rows;
}

std::array<uint8_t, 4> OnlinePanel::sessionLedRows(int keypad) const {
    // Row 0 bit 7 says the rows drive the keypad's LEDs: row 1 and 3 steady, row 0 and 2 blinking.
    std::array<uint8_t, 4> rows{0x80, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        if (inputViolated(1 + i))
            rows[1] |= static_cast<uint8_t>(1u << i);
    if (family_ == Family::Mira) {
        // The Mira's LEDs 9 and 10 show partitions A and B armed, 11 and 12 their alarms; ZASILANIE is lit
        // while the mains are there.
        for (int i = 0; i < 4; ++i)
            if (inputViolated(5 + i))
                rows[3] |= static_cast<uint8_t>(1u << i);
        // Only partitions A and B are shown, whatever keypad asked: armed in row 3 bits 4 and 5,
        // alarm in bits 6 and 7.
        for (std::size_t p = 0; p < 2; ++p) {
            if (armed[p])
                rows[3] |= static_cast<uint8_t>(0x10u << p);
            if (alarm[p])
                rows[3] |= static_cast<uint8_t>(0x40u << p);
        }
        if (!(troubles() & 0x80))
            rows[1] |= 0x10;
        if (troubles() != 0)
            rows[1] |= 0x40;
        return rows;
    }
    // Other families: row 3 holds inputs 5 to 12, and row 0 bit 0 blinks alarm memory only once
    // the alarm has ended.
    for (int i = 0; i < 8; ++i)
        if (inputViolated(5 + i))
            rows[3] |= static_cast<uint8_t>(1u << i);
    const std::size_t p = static_cast<std::size_t>(keypad & 3);
    if (alarm[p])
        rows[1] |= 0x10;
    if (alarmMemory[p] && !alarm[p])
        rows[0] |= 0x01;
    if (armed[p])
        rows[1] |= 0x20;
    if (troubles() != 0)
        rows[1] |= 0x40;
    return rows;
}

// --- The direct cable.

bool OnlinePanel::isClockText(std::span<const uint8_t> frame) {
    // Matches the prefix only; directRequest also demands 21 bytes.
    return textOf(frame).starts_with("\x01WR.RTCK\x0D");
}

std::vector<uint8_t> OnlinePanel::directStatus(int keypad) {
    updateAlarms();
    // 42 bytes: header at 0 to 6, BCD hour and minute at 9 and 10, inputs 1 to 16 at 12 to 27,
    // outputs at 28 to 33, partition at 34 and LED rows at 35 to 40.
    std::vector<uint8_t> reply(42, 0);
    const std::string_view head = "\x01OK.PCF";
    std::copy(head.begin(), head.end(), reply.begin());
    const PanelDateTime t = clock();
    reply[9] = bcd(t.hour);
    reply[10] = bcd(t.minute);
    for (int i = 0; i < 16; ++i)
        reply[static_cast<std::size_t>(12 + i)] = inputState(1 + i);
    for (int i = 0; i < 6; ++i)
        reply[static_cast<std::size_t>(28 + i)] = outputState(1 + i);
    reply[34] = partitionState(keypad);
    const auto rows = directLedRows(keypad);
    std::copy(rows.begin(), rows.end(), reply.begin() + 35);
    return reply;
}

std::optional<std::vector<uint8_t>> OnlinePanel::directRequest(std::span<const uint8_t> frame) {
    // Unserved frames give nullopt; the two exits give an empty reply and are counted, never
    // refused. A poll is 9 bytes with the keypad digit at 6 and a key code at 7.
    const std::string_view text = textOf(frame);
    const bool poll = frame.size() == 9 && text.starts_with("\x01ON.LN");
    const bool troublesAsked = text == std::string_view("\x01RD.TRBL\x0D", 9);
    const bool clockSet = isClockText(frame) && frame.size() == 21;
    if (text == std::string_view("\x01"
                                 "EX.DWNL\x0D",
                                 9)) {
        ++exitDownloads;
        return std::vector<uint8_t>{};
    }
    if (text == std::string_view("\x01"
                                 "EX.ONLN\x0D",
                                 9)) {
        ++exitOnlines;
        return std::vector<uint8_t>{};
    }
    if (!poll && !troublesAsked && !clockSet)
        return std::nullopt;
    // Refusal is decided only for recognised frames, so other frames never advance the request
    // count.
    if (refuseNow()) {
        const std::string_view ng = "\x01NG.PCF?\x0D";
        return std::vector<uint8_t>(ng.begin(), ng.end());
    }
    if (troublesAsked) {
        std::vector<uint8_t> reply(15, 0);
        const std::string_view head = "\x01OK.PCF";
        std::copy(head.begin(), head.end(), reply.begin());
        reply[12] = static_cast<uint8_t>(troubles() & 0xFF);
        reply[13] = static_cast<uint8_t>(troubles() >> 8);
        reply[14] = '=';
        return reply;
    }
    // BCD bytes 9 to 14 give hour, minute, day, month and century * 100 + year; the answer is the
    // status of the keypad polled last.
    if (clockSet) {
        // hour, minute, day, month, century, year (BCD), then the same again.
        setClock({decimal(frame[13]) * 100 + decimal(frame[14]), decimal(frame[12]), decimal(frame[11]),
                  decimal(frame[9]), decimal(frame[10]), 0});
        return directStatus(lastPolled_);
    }
    const int keypad = frame[6] - '0';
    // Keypad digits other than '0' to '3' leave the poll unserved.
    if (keypad < 0 || keypad > 3)
        return std::nullopt;
    lastPolled_ = keypad;
    if (frame[7] <= kStar)
        takeKey(keypad, frame[7]);
    return directStatus(keypad);
}

// --- The Tarn and Mira session.

std::size_t OnlinePanel::sessionFrameSize(std::span<const uint8_t> input) {
    // Needs 21 bytes starting with three 0x01. A descrambled copy must repeat bytes 3 to 9 as 10
    // to 16; then 'Y' or 'i' with '!' at 17 means 21 bytes, 0x96 with '=' means 33, and anything
    // else gives 0.
    if (input.size() < 21 || input[0] != 1 || input[1] != 1 || input[2] != 1)
        return 0;
    std::array<uint8_t, 21> head{};
    std::copy_n(input.begin(), 21, head.begin());
    DescrambleReply(head, 17, 6);
    if (!std::equal(head.begin() + 3, head.begin() + 10, head.begin() + 10))
        return 0;
    switch (head[3]) {
        case 'Y':
        case 'i':
            return head[17] == '!' ? 21 : 0;
        case 0x96:
            return head[17] == '=' ? 33 : 0;
        default:
            return 0;
    }
}

std::vector<uint8_t> OnlinePanel::sessionReply(const char* tag, uint8_t command, uint8_t param,
                                               DeviceKind kind, std::size_t size, uint8_t error) {
    // Byte 4 is key(), or 0x80 plus a nonzero error; bytes from 5 on are random except 8 and 9,
    // which echo the command and parameter, so size must exceed 9.
    std::vector<uint8_t> reply(size, 0);
    reply[0] = 0x01;
    reply[1] = static_cast<uint8_t>(tag[0]);
    reply[2] = static_cast<uint8_t>(tag[1]);
    reply[3] = kind;
    reply[4] = error != 0 ? static_cast<uint8_t>(0x80 | error) : key();
    for (std::size_t i = 5; i < size; ++i)
        reply[i] = static_cast<uint8_t>(random_());
    reply[8] = command;
    reply[9] = param;
    return reply;
}

std::vector<uint8_t> OnlinePanel::sessionRequest(std::span<const uint8_t> input,
                                                 std::span<const uint8_t> password, DeviceKind kind) {
    std::vector<uint8_t> frame(input.begin(), input.end());
    // 33-byte frames are descrambled up to byte 29, others up to 17, and three 0xFF bytes must
    // follow that point.
    const std::size_t last = frame.size() == 33 ? 29 : 17;
    DescrambleReply(frame, last, 6);
    if (frame.size() < 21 || frame[last + 1] != 0xFF || frame[last + 2] != 0xFF || frame[last + 3] != 0xFF)
        return {};
    const uint8_t command = frame[3];
    std::vector<uint8_t> reply;
    // The password at bytes 7 onward is checked before refuseNow, so a wrong one gives NG error 4
    // without counting a request.
    if (!std::equal(password.begin(), password.end(), frame.begin() + 7)) {
        reply = sessionReply("NG", command, frame[4], kind, 16, 4);
    } else if (refuseNow()) {
        reply = sessionReply("NG", command, frame[4], kind, 16, 1);
    } else if (command == 'Y') {
        // Alarms are raised both before and after the key, so arming during a violation shows the
        // alarm in this very reply.
        updateAlarms();
        const int index = frame[4] & 3;
        // A Mira serves every keypad from partition A, though byte 38 still uses the requested
        // index.
        const int keypad = family_ == Family::Mira ? 0 : index;
        if (frame[5] <= kStar)
            takeKey(keypad, frame[5]);
        updateAlarms();
        reply = sessionReply("OK", command, static_cast<uint8_t>(index), kind, 44);
        // 44 bytes: byte 4 again at 11, BCD time at 12 and 13, inputs at 16 to 31 (a Mira fills
        // 8), outputs at 32 to 37, partition at 38 and LED rows at 39 to 42.
        reply[11] = reply[4];
        const PanelDateTime t = clock();
        reply[12] = bcd(t.hour);
        reply[13] = bcd(t.minute);
        const int inputs = family_ == Family::Mira ? 8 : 16;
        for (int i = 0; i < 16; ++i)
            reply[static_cast<std::size_t>(16 + i)] = i < inputs ? inputState(1 + i) : 0;
        for (int i = 0; i < 6; ++i)
            reply[static_cast<std::size_t>(32 + i)] = outputState(1 + i);
        reply[38] = partitionState(index);
        const auto rows = sessionLedRows(keypad);
        std::copy(rows.begin(), rows.end(), reply.begin() + 39);
    } else if (command == 'i') {
        reply = sessionReply("OK", command, frame[4], kind, 18);
        reply[16] = static_cast<uint8_t>(troubles() & 0xFF);
        reply[17] = static_cast<uint8_t>(troubles() >> 8);
    } else if (command == 0x96 && frame.size() == 33) {
        // BCD bytes 18 to 23 are hour, minute, day, month, century and year; the reply echoes the
        // new hour and minute.
        setClock({decimal(frame[22]) * 100 + decimal(frame[23]), decimal(frame[21]), decimal(frame[20]),
                  decimal(frame[18]), decimal(frame[19]), 0});
        reply = sessionReply("OK", command, frame[4], kind, 16);
        const PanelDateTime t = clock();
        reply[12] = bcd(t.hour);
        reply[13] = bcd(t.minute);
    } else {
        return {};
    }
    // Every reply, NG ones included, passes DescrambleReply before it is returned.
    DescrambleReply(reply, reply.size() - 1, 4);
    return reply;
}

// --- The Vela session.

bool OnlinePanel::codeMatches(std::span<const uint8_t> packedDigits) const {
    // Two digits per byte, high nibble first, ending at the first nibble above 9: 0x12 0x34 0xFF
    // give "1234".
    std::string digits;
    for (const uint8_t b : packedDigits) {
        for (const int nibble : {b >> 4, b & 0x0F}) {
            if (nibble > 9)
                return digits == options.userCode;
            digits += static_cast<char>('0' + nibble);
        }
    }
    return digits == options.userCode;
}

std::vector<uint8_t> OnlinePanel::velaReply(uint8_t status, std::array<uint8_t, 4> p, std::size_t keyRow) {
    // 0x01 'o' 'l', key(), the status at 4, payload at 5 to 8, random bytes at 9 to 12 and XorSum
    // of bytes 1 to 12 at 13, then scrambled with the key row.
    std::vector<uint8_t> reply(14, 0);
    reply[0] = 0x01;
    reply[1] = 'o';
    reply[2] = 'l';
    reply[3] = key();
    reply[4] = status;
    std::copy(p.begin(), p.end(), reply.begin() + 5);
    for (std::size_t i = 9; i <= 12; ++i)
        reply[i] = static_cast<uint8_t>(random_());
    reply[13] = XorSum(reply, 1, 12);
    ScrambleVelaFrame(reply, 12, 3, keyRow);
    return reply;
}

// The "OL" frame carries no password: the session's start frame has checked it.
std::vector<uint8_t> OnlinePanel::velaCommand(std::span<const uint8_t> input, std::size_t keyRow) {
    std::vector<uint8_t> frame(input.begin(), input.end());
    // Only 19-byte frames whose XorSum over bytes 3 to 14, after ScrambleVelaFrame, matches byte
    // 15 are answered.
    if (frame.size() != 19)
        return {};
    ScrambleVelaFrame(frame, 14, 5, keyRow);
    if (XorSum(frame, 3, 14) != frame[15])
        return {};
    if (refuseNow()) {
        std::vector<uint8_t> ng{0x01, 'n', 'g', key()};
        for (int i = 0; i < 8; ++i)
            ng.push_back(static_cast<uint8_t>(random_()));
        ng.push_back(XorSum(ng, 1, 11));
        ScrambleVelaFrame(ng, 11, 3, keyRow);
        return ng;
    }
    const uint8_t command = frame[6];
    // Only commands past both checks are logged; their arguments are bytes 7 to 14.
    velaCommands.push_back(command);
    const std::span<const uint8_t> rest(frame.data() + 7, 8);
    constexpr std::array<uint8_t, 4> click{0xC0, 0x00, 0x00, 0};
    constexpr std::array<uint8_t, 4> confirm{0xFF, 0x00, 0x00, 0};
    constexpr std::array<uint8_t, 4> error{0xFC, 0xFC, 0x00, 0};
    switch (command) {
        case 0xF7:
            // The user code and "#": armed or disarmed.
            if (!codeMatches(rest))
                return velaReply(8, error, keyRow);
            armed[0] = !armed[0];
            if (!armed[0])
                alarm[0] = false;
            keysTaken[0] += "code#";
            return velaReply(8, confirm, keyRow);
        case 0xFB:
            // The user code and "*": the programming mode, keys forwarded one by one.
            if (!codeMatches(rest))
                return velaReply(8, error, keyRow);
            programMode = true;
            return velaReply(10, {bitMask, 0xCC, 0x00, 0x00}, keyRow);
        case 0xDF:
            // One key, logged as its digit or as '#' for any other code. Outside programming mode
            // it just clicks; inside, 0x0B leaves the mode and 1 reports bitMask with status 16.
            keysTaken[0] += rest[0] <= 9 ? static_cast<char>('0' + rest[0]) : '#';
            if (!programMode)
                return velaReply(8, click, keyRow);
            if (rest[0] == 0x0B) {
                programMode = false;
                return velaReply(15, {0xCC, 0xCC, 0x00, 0}, keyRow);
            }
            if (rest[0] == 1)
                return velaReply(16, {bitMask, 0, 0, 0}, keyRow);
            return velaReply(8, click, keyRow);
        case 0xBF:
            bitMask = rest[0];
            return velaReply(10, {bitMask, 0xC0, 0x00, 0x00}, keyRow);
        case 0xEF:
            if (programMode) {
                programMode = false;
                return velaReply(15, {0xCC, 0xCC, 0x00, 0}, keyRow);
            }
            return velaReply(8, click, keyRow);
        // The two-digit BCD year is read as 2000 plus its value, and seconds start at zero.
        case 0xFF:
            // minute, hour, day, month, year
            setClock({2000 + decimal(rest[4]), decimal(rest[3]), decimal(rest[2]), decimal(rest[1]),
                      decimal(rest[0]), 0});
            return velaReply(255, {0, 0, 0, 0}, keyRow);
        default:
            // Unknown commands still get a click rather than no reply.
            return velaReply(8, click, keyRow);
    }
}

std::array<uint8_t, 32> OnlinePanel::velaBlock(uint8_t block) {
    // All zeros except the fields a known block id fills; alarms are raised first so block 0x41
    // shows them.
    std::array<uint8_t, 32> d{};
    updateAlarms();
    switch (block) {
        case 0x41: {
            // Byte 2 flags 0x01 programming mode, 0x08 armed and 0x10 alarm memory; the alarm also
            // shows at 5 and 21, memory at 19.
            uint8_t flags = 0;
            if (programMode)
                flags |= 0x01;
            if (armed[0])
                flags |= 0x08;
            if (alarmMemory[0])
                flags |= 0x10;
            d[2] = flags;
            d[5] = alarm[0] ? 0x02 : 0x00;
            d[8] = 0;
            d[10] = 0x01;  // the troubles memory is kept
            d[13] = static_cast<uint8_t>(troubles() & 0xFF);
            d[14] = static_cast<uint8_t>(troubles() >> 8);
            d[19] = alarmMemory[0] ? 0x01 : 0x00;
            d[21] = alarm[0] ? 1 : 0;
            break;
        }
        case 0x43:
            d[6] = static_cast<uint8_t>(troubles() & 0xFF);
            d[7] = static_cast<uint8_t>(troubles() >> 8);
            break;
        case 0x45:
            // Only inputs 1 to 5 are reported, as 0x20 at bytes 11 to 15.
            for (int i = 0; i < 5; ++i)
                d[static_cast<std::size_t>(11 + i)] = inputViolated(1 + i) ? 0x20 : 0x00;
            break;
        case 0x47: {
            const PanelDateTime t = clock();
            // Second to month in BCD at 27 to 31; the year is not sent.
            d[27] = bcd(t.second);
            d[28] = bcd(t.minute);
            d[29] = bcd(t.hour);
            d[30] = bcd(t.day);
            d[31] = bcd(t.month);
            break;
        }
        default:
            break;
    }
    return d;
}

}  // namespace panlink::sim
