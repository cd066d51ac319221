#include "events/event_filter.h"

#include "core/workspace.h"
#include "editors/code_pages.h"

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
    std::string upper;
    for (std::size_t i = 0; i < newestFirst.size(); ++i) {
        const StoredEvent& event = newestFirst[i];
        if (event.isMark()) {
            result.kept.push_back(static_cast<uint32_t>(i));
            continue;
        }
        appendEventText(line, event.record(), kind, names);
        // The date scan sees every entry, whatever its class, so that a range opens and closes where the
        // dates say.
        if (filter.useDates && !range.keep(filterDate(eventLineDate(line))))
            continue;
        const auto cls = eventClassOfLetter(eventLineClass(line));
        bool keep = cls && filter.classes[static_cast<std::size_t>(*cls)];
        if (withText) {
            upper = upperCasePolish(line);
            const bool contains = upper.find(wanted) != std::string::npos;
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
