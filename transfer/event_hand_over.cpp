#include "transfer/event_hand_over.h"

#include "core/path_text.h"
#include "core/workspace.h"
#include "events/event_store.h"

namespace panlink {

EventReadEnd handOverEventList(Workspace& workspace, bool newestFound, const std::filesystem::path& file) {
    // With no newest record the read brought nothing and `EventList` still holds the previous read, which
    // must not be stored a second time.
    StoreOutcome outcome;
    if (newestFound)
        outcome = storeEvents(workspace, file, workspace.eventList);
    workspace.ui().refresh(View::EventList);
    if (!newestFound) {
        return {
            MessageKind::Information,
            workspace.tr("Nie zapisano zdarzeń: w pamięci centrali nie znaleziono ostatniego zdarzenia.")};
    }
    if (!outcome.written) {
        return {MessageKind::Error,
                workspace.tr("Nie zapisano listy zdarzeń do pliku: ") + pathText(file.filename())};
    }
    return {MessageKind::Information, workspace.tr("Odczytano listę zdarzeń centrali.")};
}

}  // namespace panlink
