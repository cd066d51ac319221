#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/device_kind.h"
#include "events/event_store.h"
#include "events/event_text.h"

namespace panlink {

class Workspace;

// The event classes in the order of the filter's check boxes: alarms, guard tours, arming and disarming,
// diagnostics, service functions, system information.
enum class EventClass { Alarm, GuardTour, Arming, Trouble, Function, System };
inline constexpr std::size_t kEventClassCount = 6;

// The class letter of an event line's class ("A", "O", "C", "T", "F", " "); nullopt for any other letter.
std::optional<EventClass> eventClassOfLetter(char letter);
char eventClassLetter(EventClass c);

enum class TextMode { Only, Also, Except };  // "Tylko", "Oraz", "Oprócz"

struct EventFilter {
    std::array<bool, kEventClassCount> classes{true, true, true, true, true, true};
    bool useDates = false;
    std::string from;  // day and month as the dialog's fields hold them: "05-03", " 5-03" or "5-03"
    std::string to;
    bool useText = false;
    TextMode mode = TextMode::Only;
    std::string text;  // up to 16 characters

    bool allClasses() const;
    bool hasText() const;
};

// A day and month of the year 2000 as a number that orders dates (month × 32 + day); 0 for no date.
int filterDate(std::string_view dayMonth);

// Why a filter pass could not run.
enum class FilterRefusal { None, BadDates };
inline constexpr std::string_view kBadDatesText =
    "Wprowadzono niepoprawną datę: \"od dnia\" lub \"do dnia\".";

struct FilterResult {
    FilterRefusal refusal = FilterRefusal::None;
    std::vector<uint32_t> kept;  // indices into the newest-first list, in order
};

// The filter pass over a newest-first list: the class, the date range (scanned as a sequence, undated lines
// inside a range kept), the text condition; discontinuity lines are always kept.
FilterResult filterEvents(std::span<const StoredEvent> newestFirst, DeviceKind kind, const EventNames& names,
                          const EventFilter& filter);

// The description the caption shows after "Zdarzenia wybrane: ", in the workspace's language.
std::string filterDescription(const Workspace& ws, const EventFilter& filter);

// The window captions.
inline constexpr std::string_view kAllEventsCaption = "Lista zdarzeń : wszystkie zdarzenia";
inline constexpr std::string_view kFilteredCaptionPrefix = "Zdarzenia wybrane: ";

// The captions of the class check boxes, in `EventClass` order.
inline constexpr std::array<std::string_view, kEventClassCount> kEventClassCaptions{
    "alarmy",        "obchody wartowników", "załączenie i wył. czuwań", "diagnostyka (awarie/restarty)",
    "użyte funkcje", "zdarzenia systemowe",
};

// The event history a list window shows: the whole file newest first, and the filtered view when one is
// applied. Windows, panlink-cli and the tests share it; it never touches a widget.
class EventLog {
public:
    // Load: reads the event file again and drops any filter.
    void load(Workspace& ws, const std::filesystem::path& file);
    void clear();

    const std::vector<StoredEvent>& all() const { return all_; }
    bool filtered() const { return filtered_; }
    // Shown entries: the filtered view or the whole list.
    std::size_t size() const { return filtered_ ? kept_.size() : all_.size(); }
    const StoredEvent& at(std::size_t row) const { return filtered_ ? all_[kept_[row]] : all_[row]; }
    // The index in the whole list of a shown entry (the service column shows it).
    std::size_t sourceIndex(std::size_t row) const { return filtered_ ? kept_[row] : row; }

    // The filter: reloads the file, then keeps the entries that pass. On bad dates the full list stays shown
    // and the refusal is returned.
    FilterRefusal applyFilter(Workspace& ws, const std::filesystem::path& file, DeviceKind kind,
                              const EventNames& names, const EventFilter& filter);
    void showAll(const Workspace& ws);

    // "Lista zdarzeń : wszystkie zdarzenia" or "Zdarzenia wybrane: " + the filter description.
    const std::string& caption() const { return caption_; }

private:
    std::vector<StoredEvent> all_;
    std::vector<uint32_t> kept_;
    bool filtered_ = false;
    std::string caption_{kAllEventsCaption};
};

}  // namespace panlink
