/*
 * Formats the radio base's live answers and its state record into display texts, each with a tint.
 * It also converts between calendar moments and day counts from 1899-12-30, going through days
 * since 1970 with kEpoch1899 as the offset. The link-test start lives as an 8-byte double at image
 * offset 240. linkTestStart validates it, linkTestStartText shows it, and linkQuality measures the
 * time elapsed since it against a `now` that the caller supplies.
 */
#include "modules/radiobase/hubra_status.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "modules/radiobase/hubra_memory.h"

namespace panlink::radiobase {

namespace {

constexpr std::size_t kLinkTestStart = 240;

std::string twoDigits(int value) {
    char text[8];
    // Zero-pads to two digits; for example 7 gives "07".
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// Days from 1970-01-01 of a civil date (Howard Hinnant's algorithm).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // January and February are counted as the end of the previous year, so that the leap day falls
    // last.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (month <= 2));
}

// 1899-12-30 is before 1970, so this offset is negative; subtracting it turns days-since-1970 into
// the stored day count.
const long long kEpoch1899 = daysFromCivil(1899, 12, 30);

}  // namespace

ShownText supplyText(uint8_t raw) {
    // For example, raw 200 gives about 12.2 V, shown green; raw 255 gives about 15.6 V, shown red.
    const double volts = raw * 73.5 / 1203.4;
    char text[16];
    std::snprintf(text, sizeof text, "%.1fV", volts);
    return {text, volts > 11.0 && volts < 13.9 ? Tint::Green : Tint::Red};
}

std::string busModeText(uint8_t mode) {
    switch (mode) {
        case 0:
            return "magistrala wyłączona";
        case 1:
            return "1 moduł Exia (Adres 0)";
        case 2:
            return "2 moduły Exia (Adres 0,1)";
        case 3:
            return "3 moduły Exia (Adres 0,1,2)";
        case 4:
            return "4 moduły Exia (Adres 0,1,2,3)";
        case 5:
            return "5 modułów Exia (Adres 0,1,2,3,4)";
        case 6:
            return "Tarn ekspander - 2 Wejścia";
        case 7:
            return "Tarn ekspander - 4 Wejścia";
        case 8:
            return "Tarn ekspander - 6 wejść";
        case 9:
            return "Orin ekspander";
        case 10:
            return "Kestra ekspander";
        default:
            return "?";
    }
}

std::optional<std::string> busAddressText(uint8_t mode, uint8_t address) {
    if (mode <= 5)
        return std::nullopt;
    char text[16];
    // Only the low six bits are shown; for example 0x4A shows "A hex".
    std::snprintf(text, sizeof text, "%X hex", address & 0x3F);
    return std::string(text);
}

int pollingPeriodSeconds(uint8_t value) {
    return value == 1 ? 24 : value == 2 ? 36 : 12;
}

std::string statisticsText(std::span<const uint8_t, 8> s, uint8_t pollingPeriod) {
    const int a = s[0];
    const int b = s[1];
    const int d = s[2] * 256 + s[3];
    int f = s[4] * 256 + s[5];
    const int n = s[6];
    int capacity = 150;
    const int period = pollingPeriodSeconds(pollingPeriod);
    if (f == 0 && period != 12)
        capacity = d != 0 || period == 24 ? 300 : 450;
    if (f == 0)
        f = d != 0 ? d : a * 256 + b;
    return " Wszystkie czujki w zasięgu: " + std::to_string(n + f) + " / " + "Czujki zalogowane: " +
           std::to_string(n) + " / " + "Zajętośc: " + std::to_string((n + f) * 100 / capacity) + "% ";
}

ShownText synchronisationText(uint8_t flags) {
    // The "cannot synchronise" bit takes precedence over every other bit.
    if (flags & 0x10)
        return {"Nie można zsynchronozować!", Tint::Red};
    ShownText shown;
    if (flags & 0x08) {
        shown = {" W trakcie...", Tint::LightGreen};
    } else {
        shown = {" Zsynchronizowany", Tint::Plain};
    }
    // The earlier-problem bit adds to either state and turns it yellow.
    if (flags & 0x20) {
        shown.text += ", był problem z synchr.";
        shown.tint = Tint::Yellow;
    }
    return shown;
}

JammingText jammingText(uint8_t flags, uint8_t amplitude, uint8_t counter) {
    JammingText shown;
    shown.counter = "Licznik zdarzeń: " + std::to_string(counter);
    // Bit 0x40 means jamming now; otherwise a nonzero counter means there was jamming earlier.
    // Only the current case shows an amplitude.
    if (flags & 0x40) {
        shown.state = {"Jest sygnał zagłuszający!!!", Tint::Red};
        shown.amplitude = std::to_string(levelPercent(amplitude)) + "%";
    } else if (counter > 0) {
        shown.state = {"Był sygnał zagłuszający", Tint::Yellow};
        shown.amplitude = "--";
    } else {
        shown.state = {"Nie wykryto zagłuszania", Tint::Plain};
        shown.amplitude = "--";
    }
    return shown;
}

std::optional<double> linkTestStart(std::span<const uint8_t> image) {
    // The last byte is checked before the double is read, and the read uses host byte order.
    if (image.size() < kLinkTestStart + 8 || image[kLinkTestStart + 7] > 64)
        return std::nullopt;
    double days = 0;
    std::memcpy(&days, image.data() + kLinkTestStart, sizeof days);
    // Bytes that are no day count at all (a cleared memory holds 0) show no start.
    if (!std::isfinite(days) || days <= 0 || days > 2958465)
        return std::nullopt;
    return days;
}

void storeLinkTestStart(std::span<uint8_t> image, double days) {
    if (image.size() >= kLinkTestStart + 8)
        std::memcpy(image.data() + kLinkTestStart, &days, sizeof days);
}

std::string linkTestStartText(std::optional<double> start) {
    if (!start)
        return "Testuje od: ??.??:??";
    const CalendarMoment m = calendarOf(*start);
    return "Testuje od: " + twoDigits(m.month) + "." + twoDigits(m.day) + " " + twoDigits(m.hour) + ":" +
           twoDigits(m.minute);
}

std::optional<int> linkQuality(uint8_t missedAnswers, int periodSeconds, std::optional<double> start, double now) {
    if (!start || *start > now || missedAnswers > 254 || periodSeconds <= 0)
        return std::nullopt;
    // Rounded: day counts carry the seconds as fractions that do not come out whole.
    const long long seconds = std::llround((now - *start) * 86400.0);
    // For example, a 12 s period over one hour gives 3600 / 12 / 4 = 75, so n = 74; 10 missed
    // answers then give 100 * 64 / 74 = 86%.
    long long n = seconds / periodSeconds / 4;
    // Fewer than five rounds since the start is too short a test to show a quality.
    if (n < 5)
        return std::nullopt;
    n -= 1;
    if (missedAnswers > n)
        return std::nullopt;
    return static_cast<int>(100 * (n - missedAnswers) / n);
}

double dayCount(int year, int month, int day, int hour, int minute, int second) {
    const long long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpoch1899;
    // For example, 1900-01-01 12:00:00 gives 2.5.
    return static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

CalendarMoment calendarOf(double days) {
    CalendarMoment m;
    // floor, not truncation, so a negative day count with a fraction still gives the right date.
    const double whole = std::floor(days);
    civilFromDays(static_cast<long long>(whole) + kEpoch1899, m.year, m.month, m.day);
    auto seconds = static_cast<int>(std::lround((days - whole) * 86400.0));
    // Rounding can reach a full day just before midnight; clamping keeps 23:59:59 instead of hour
    // 24 on the same date.
    if (seconds >= 86400)
        seconds = 86399;
    m.hour = seconds / 3600;
    m.minute = seconds / 60 % 60;
    m.second = seconds % 60;
    return m;
}

}  // namespace panlink::radiobase
