#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace panlink::radiobase {

// What the radio base window shows of the base's live answers and of its own state record (record 14),
// as texts with the colour they are shown on. Times are day counts from 1899-12-30 (the stored form of the
// link-test start), passed in by the caller: the engine reads no clock.

enum class Tint { Plain, Green, LightGreen, Yellow, Red };

struct ShownText {
    std::string text;
    Tint tint = Tint::Plain;
};

// The supply voltage of a raw value: "12.2V", green between 11 and 13.9 V, else red.
ShownText supplyText(uint8_t raw);
// "Tryb pracy magistrali komunikacyjnej": the bus mode's text.
std::string busModeText(uint8_t mode);
// The address is only shown for the bus modes above 5, as hexadecimal + " hex".
std::optional<std::string> busAddressText(uint8_t mode, uint8_t address);
// The occupancy statistics (response 13) with the polling period byte of the image.
std::string statisticsText(std::span<const uint8_t, 8> statistics, uint8_t pollingPeriod);
// The synchronisation state from byte 112.
ShownText synchronisationText(uint8_t flags);
// The jamming state from bytes 112-114: the text, and the amplitude as a level percent ("--" when none).
struct JammingText {
    ShownText state;
    std::string amplitude;
    std::string counter;  // "Licznik zdarzeń: " + n
};
JammingText jammingText(uint8_t flags, uint8_t amplitude, uint8_t counter);

// The polling period in seconds of the image's byte 0 (12, 24 or 36).
int pollingPeriodSeconds(uint8_t value);

// The link-test start (bytes 240-247): nullopt when none is stored (its last byte above 64, or not a day
// count).
std::optional<double> linkTestStart(std::span<const uint8_t> image);
void storeLinkTestStart(std::span<uint8_t> image, double days);
// "Testuje od:" + month.day hour:minute, or "??.??:??".
std::string linkTestStartText(std::optional<double> start);
// The link quality of a slot in percent; nullopt where none is shown.
std::optional<int> linkQuality(uint8_t missedAnswers, int periodSeconds, std::optional<double> start, double now);

// A day count from 1899-12-30 of a calendar moment, and back (proleptic Gregorian, local time as given).
double dayCount(int year, int month, int day, int hour, int minute, int second);
struct CalendarMoment {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};
CalendarMoment calendarOf(double days);

}  // namespace panlink::radiobase
