#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/workspace.h"
#include "editors/family_map.h"

namespace panlink {

// The one place where the editor windows meet the configuration map: the fields of the current kind by
// name, their texts as the codecs show them, the stores with the editor's clamping, and the change
// highlight against `PanelImage`. Controls name fields and never see an offset, a bit or an encoding.
//
// Keypad fields are named as the map names them ("lcd2.nazwa_wejscia[5]"); a control that follows the
// current keypad names them with the prefix "lcd." and the binding puts in the current keypad.
class FieldBinding : public QObject {
    Q_OBJECT
public:
    FieldBinding(Workspace& workspace, const FieldMap& map, QObject* parent = nullptr);

    Workspace& workspace() { return ws_; }
    const FieldMap& map() const { return map_; }

    // Resolves the fields again for the current kind and definitions (after a read, an open, a conversion).
    void reload();
    DeviceKind kind() const { return kind_; }
    // The Vela firmware revision the fields were resolved for (the other families ignore it).
    int velaMinor() const { return velaMinor_; }
    // Whether the kind or the Vela revision of the workspace differs from what the fields were resolved for.
    bool stale() const;

    // The keypad (1..4) that "lcd." names address.
    void setCurrentKeypad(int keypad);
    int currentKeypad() const { return keypad_; }

    // Whether passwords show in the clear.
    void setRevealSecrets(bool reveal) { reveal_ = reveal; }

    const ResolvedField* find(std::string_view name) const;
    bool exists(std::string_view name) const { return find(name) != nullptr; }

    QString text(std::string_view name) const;
    // Stores a typed text at once; false (and nothing changes) when the codec refuses it.
    bool store(std::string_view name, const QString& text);
    bool changed(std::string_view name) const;
    bool editable(std::string_view name) const;

    // The code of a vocabulary or choice field, or the value of a number field; -1 when absent.
    int value(std::string_view name) const;
    // The items a pick list, radio group or drop-down list offers, and storing one of them.
    std::vector<ChoiceOption> choices(std::string_view name) const;
    // A text of the map (a caption, a choice) as the user reads it, through the engine's translation hook.
    // A choice's text ("0D: Nie programować") keeps its code before the translated words.
    QString shown(const std::string& text) const;
    // A field's value as a cell shows it, in the user's language: a choice's whole text, else the words of a
    // unit after the number ("30 sek.") or of a summary before its list ("Wejścia: 1,2"). Typing and editing
    // keep to text(), the program's own form.
    QString shownValue(std::string_view name) const;
    // The part of a field's caption after its owner ("Wejście 1: Blokowanie wejścia" gives the second part),
    // in the user's language.
    QString shownPart(const std::string& label) const {
        const std::size_t colon = label.find(": ");
        return colon == std::string::npos ? QString() : shown(label.substr(colon + 2));
    }
    bool storeChoice(std::string_view name, int value);
    // Stores a typed number with the field's rule for numbers above its range.
    bool storeTypedNumber(std::string_view name, long typed);
    // Whether a control may change the field in the image as it is (absent fields are Disabled).
    FieldAvailability availability(std::string_view name) const;

    // One member of a bit set ("we_strefy0" member 3 = input 3) or a flag field (member ignored).
    bool member(std::string_view name, int number) const;
    bool setMember(std::string_view name, int number, bool on);
    bool memberChanged(std::string_view name, int number) const;

    // The display flags of the current kind and image.
    FieldContext context() const;

    // Whether what a control shows for the field may have changed with the image bytes of the range: the
    // field's own bytes and companion byte, or any bytes at all for a field whose availability follows
    // other fields. Keypad fields and absent fields lie outside the image.
    bool touches(std::string_view name, ImageRange range) const;

    // Tells the controls that the images changed (a store here, or a read, an open, an import elsewhere).
    void announceChange() { emit imagesChanged(); }

signals:
    void imagesChanged();
    void fieldsReloaded();

private:
    std::string qualified(std::string_view name) const;
    std::span<uint8_t> memoryOf(const ResolvedField& field);
    std::span<const uint8_t> memoryOf(const ResolvedField& field) const;
    std::span<const uint8_t> panelMemoryOf(const ResolvedField& field) const;
    bool storeValue(const ResolvedField& field, const FieldValue& value);

    Workspace& ws_;
    const FieldMap& map_;
    OffsetLookup lookup_;
    DeviceKind kind_ = 0;
    int velaMinor_ = kDefaultVelaMinor;
    int keypad_ = 1;
    bool reveal_ = false;
    std::vector<ResolvedField> fields_;
    std::unordered_map<std::string, std::size_t> byName_;  // lower-case names
    // The keypad memories as they were last read from or written to the keypads do not exist: a keypad
    // field highlights against the state the editor opened with or last refilled from a transfer.
    std::vector<uint8_t> keypadBaseline_;
    // The keypad memories as this binding last left them, to tell its own stores from a replacement.
    std::vector<uint8_t> keypadSeen_;
    void noteKeypadStore(const ResolvedField& field);
    friend class FieldBindingTest;

public:
    // Takes the current keypad memories as the unchanged state.
    void markKeypadsUnchanged();
    // Takes one keypad's memory as unchanged (after that keypad's transfer).
    void markKeypadUnchanged(int keypad);
    // Takes as unchanged each keypad memory that was replaced from outside since this binding last stored
    // into it (a file opened, a template); the other keypads keep their highlights.
    void followKeypads();
};

}  // namespace panlink
