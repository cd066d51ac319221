#include "events/event_filter.h"

#include "core/workspace.h"
#include "core/code_pages.h"

namespace panlink {

namespace {

// The leading digits of a part of a date text; 0 when it does not start with one.
int leadingNumber(std::string_view part) {
    int value = 0;
    for (const char c : part) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

constexpr std::array<int, 13> kDaysInMonth2000{0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The scan state of the date range: entries outside it are dropped until one inside opens it; an entry
// with a date outside closes it again, undated entries inside stay.
class DateRangeScan {
public:
    DateRangeScan(int from, int to) : from_(from), to_(to) {}
    bool keep(int date) {
        const bool dated = date != 0;
        const bool inside = dated && date >= from_ && date <= to_;
        if (!open_) {
            open_ = inside;
            return inside;
        }
        if (dated && !inside) {
            open_ = false;
            return false;
        }
        return true;
    }

private:
    int from_;
    int to_;
    bool open_ = false;
};

// The date a record's line shows, as `filterDate` reads it from the line, taken from the bytes without
// building the line.
int recordDate(const StoredEvent& event) {
    const auto& r = event.bytes;
    const int month = r[0] >> 4;
    const int minuteOfDay = (r[0] & 0x0F) << 8 | r[1];
    const int day = r[2] & 0x1F;
    if (day == 0 || month == 0 || month > 12 || minuteOfDay >= 1440)
        return 0;
    if (day > kDaysInMonth2000[static_cast<std::size_t>(month)])
        return 0;
    return month * 32 + day;
}

// Upper-cases a UTF-8 line in place, as `upperCasePolish` does (ASCII and the Polish letters), without
// decoding it: every Polish small letter is two bytes whose capital differs only in the second byte.
void upperCaseInPlace(std::string& text) {
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'a' && c <= 'z') {
            text[i] = static_cast<char>(c - 0x20);
            continue;
        }
        if (c < 0xC3 || c > 0xC5 || i + 1 >= n)
            continue;
        const auto t = static_cast<unsigned char>(text[i + 1]);
        bool small = false;
        switch (c) {
            case 0xC3:  // ó
                if (t == 0xB3) {
                    text[i + 1] = static_cast<char>(0x93);
                    ++i;
                }
                continue;
            case 0xC4:  // ą ć ę
                small = t == 0x85 || t == 0x87 || t == 0x99;
                break;
            default:  // ł ń ś ź ż
                small = t == 0x82 || t == 0x84 || t == 0x9B || t == 0xBA || t == 0xBC;
                break;
        }
        if (small)
            text[i + 1] = static_cast<char>(t - 1);
        ++i;
    }
}

}  // namespace

std::optional<EventClass> eventClassOfLetter(char letter) {
    switch (letter) {
        case 'A':
            return EventClass::Alarm;
        case 'O':
            return EventClass::GuardTour;
        case 'C':
            return EventClass::Arming;
        case 'T':
            return EventClass::Trouble;
        case 'F':
            return EventClass::Function;
        case ' ':
            return EventClass::System;
        default:
            return std::nullopt;
    }
}

char eventClassLetter(EventClass c) {
    static constexpr std::array<char, kEventClassCount> kLetters{'A', 'O', 'C', 'T', 'F', ' '};
    return kLetters[static_cast<std::size_t>(c)];
}

bool EventFilter::allClasses() const {
    for (const bool on : classes) {
        if (!on)
            return false;
    }
    return true;
}

bool EventFilter::hasText() const {
    return useText && text.find_first_not_of(' ') != std::string::npos;
}

int filterDate(std::string_view text) {
    std::string padded;
    // The dialog offers today's date as "d-mm"; read a one-digit day as the two-place form.
    if (text.size() >= 2 && text[1] == '-') {
        padded = " " + std::string(text);
        text = padded;
    }
    int day = 0;
    if (!text.empty() && text[0] >= '0' && text[0] <= '3')
        day = leadingNumber(text.substr(0, 2));
    else if (text.size() >= 2)
        day = leadingNumber(text.substr(1, 1));
    const int month = text.size() >= 4 ? leadingNumber(text.substr(3, 2)) : 0;
    if (day < 1 || month < 1 || month > 12 || day > kDaysInMonth2000[static_cast<std::size_t>(month)])
        return 0;
    return month * 32 + day;
}

FilterResult filterEvents(std::span<const StoredEvent> newestFirst, DeviceKind kind, const EventNames& names,
                          const EventFilter& filter) {
    FilterResult result;
    int from = 0;
    int to = 0;
    if (filter.useDates) {
        from = filterDate(filter.from);
        to = filterDate(filter.to);
        if (from == 0 || to == 0 || from > to) {
            result.refusal = FilterRefusal::BadDates;
            return result;
        }
    }
    const bool withText = filter.hasText();
    const std::string wanted = withText ? upperCasePolish(filter.text) : std::string{};
    DateRangeScan range(from, to);

    std::string line;
    line.reserve(128);
    for (std::size_t i = 0; i < newestFirst.size(); ++i) {
        const StoredEvent& event = newestFirst[i];
        // A mark has no date, so it neither opens nor closes a range.
        if (event.isMark()) {
            result.kept.push_back(static_cast<uint32_t>(i));
            continue;
        }
        // The date scan sees every entry, whatever its class, so that a range opens and closes where the
        // dates say.
        if (filter.useDates && !range.keep(recordDate(event)))
            continue;
        appendEventText(line, event.record(), kind, names);
        const auto cls = eventClassOfLetter(eventLineClass(line));
        bool keep = cls && filter.classes[static_cast<std::size_t>(*cls)];
        if (withText) {
            if (filter.mode != TextMode::Also && !keep)
                continue;
            upperCaseInPlace(line);
            const bool contains = line.find(wanted) != std::string::npos;
            switch (filter.mode) {
                case TextMode::Only:
                    keep = keep && contains;
                    break;
                case TextMode::Also:
                    keep = keep || contains;
                    break;
                case TextMode::Except:
                    keep = keep && !contains;
                    break;
            }
        }
        if (keep)
            result.kept.push_back(static_cast<uint32_t>(i));
    }
    return result;
}

std::string filterDescription(const Workspace& ws, const EventFilter& filter) {
    std::string text;
    if (!filter.allClasses()) {
        // The description names the classes in its own order, not in the dialog's.
        static constexpr std::array<EventClass, kEventClassCount> kOrder{
            EventClass::Alarm,     EventClass::Arming,   EventClass::Trouble,
            EventClass::GuardTour, EventClass::Function, EventClass::System};
        for (const EventClass c : kOrder) {
            const auto index = static_cast<std::size_t>(c);
            if (!filter.classes[index])
                continue;
            text += ws.tr(kEventClassCaptions[index]);
            text += c == EventClass::System ? "; " : ", ";
        }
    }
    if (filter.useDates)
        text += ws.tr("w okresie: ") + filter.from + " ÷ " + filter.to + "; ";
    if (filter.hasText()) {
        switch (filter.mode) {
            case TextMode::Only:
                text += ws.tr("tylko") + ws.tr(" zawierające tekst: ");
                break;
            case TextMode::Also:
                text += ws.tr("oraz") + ws.tr(" zawierające tekst: ");
                break;
            case TextMode::Except:
                text += ws.tr("oprócz") + ws.tr(" zawierających tekst: ");
                break;
        }
        text += "\"" + filter.text + "\"";
    }
    return text;
}

void EventLog::load(Workspace& ws, const std::filesystem::path& file) {
    all_ = loadEvents(ws, file);
    showAll(ws);
}

void EventLog::clear() {
    all_.clear();
    kept_.clear();
    filtered_ = false;
    caption_ = std::string(kAllEventsCaption);
}

void EventLog::showAll(const Workspace& ws) {
    filtered_ = false;
    kept_.clear();
    caption_ = ws.tr(kAllEventsCaption);
}

FilterRefusal EventLog::applyFilter(Workspace& ws, const std::filesystem::path& file, DeviceKind kind,
                                    const EventNames& names, const EventFilter& filter) {
    load(ws, file);
    FilterResult result = filterEvents(all_, kind, names, filter);
    if (result.refusal != FilterRefusal::None)
        return result.refusal;
    kept_ = std::move(result.kept);
    filtered_ = true;
    caption_ = ws.tr(kFilteredCaptionPrefix) + filterDescription(ws, filter);
    return FilterRefusal::None;
}

}  // namespace panlink
