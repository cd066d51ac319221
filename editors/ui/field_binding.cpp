/*
 * Resolves the configuration map's fields for the workspace's current kind, definitions and Vela
 * revision, indexes them by lower-case name, and routes each read, store and change test to one
 * memory: the work image for panel fields, or one keypad's memory for keypad fields. Stores go
 * through the map's codecs and emit imagesChanged, and reload emits fieldsReloaded. Panel fields
 * highlight changes against the panel image. Keypad fields highlight against keypadBaseline_,
 * while keypadSeen_ records what this binding last wrote, so a keypad replaced from outside can be
 * told apart from the editor's own edits. The constructor calls reload, so lookups work from the
 * start.
 */
#include "editors/ui/field_binding.h"

#include <algorithm>
#include <cctype>

#include "core/ascii_case.h"

namespace panlink {

FieldBinding::FieldBinding(Workspace& workspace, const FieldMap& map, QObject* parent)
    : QObject(parent), ws_(workspace), map_(map) {
    reload();
}

void FieldBinding::reload() {
    // The lookup, kind and revision are captured together so that stale() can later compare them
    // with the workspace.
    lookup_ = lookupIn(ws_.definitions);
    kind_ = ws_.deviceKind;
    velaMinor_ = ws_.velaVersionIndex;
    fields_ = resolveFields(map_, kind_, lookup_, velaMinor_);
    byName_.clear();
    byName_.reserve(fields_.size());
    // Lower-cased keys make find case-insensitive; with two names that lower-case alike, emplace
    // keeps the first index.
    for (std::size_t i = 0; i < fields_.size(); ++i)
        byName_.emplace(lowerAscii(fields_[i].name), i);
    // The keypads are checked on every reload, so a reload after a file open takes the replaced
    // keypad memories as unchanged.
    followKeypads();
    emit fieldsReloaded();
}

bool FieldBinding::stale() const {
    // A moved revision alone is enough: the same kind with the Vela index going from 2 to 3 makes
    // this true.
    return kind_ != ws_.deviceKind || velaMinor_ != static_cast<int>(ws_.velaVersionIndex);
}

void FieldBinding::markKeypadsUnchanged() {
    // Both copies hold all keypads in one run of kKeypadCount × kKeypadMemorySize bytes, with
    // keypad k starting at (k - 1) × kKeypadMemorySize.
    const auto bytes = ws_.keypadMemories.bytes().span(0, kKeypadCount * kKeypadMemorySize);
    keypadBaseline_.assign(bytes.begin(), bytes.end());
    keypadSeen_ = keypadBaseline_;
}

void FieldBinding::markKeypadUnchanged(int keypad) {
    // Keypads outside 1..kKeypadCount are ignored, and so is any call made before the first
    // baseline exists, since there is no buffer yet to copy into.
    if (keypad < 1 || keypad > static_cast<int>(kKeypadCount) || keypadBaseline_.empty())
        return;
    const auto memory = ws_.keypadMemories.keypad(static_cast<std::size_t>(keypad - 1));
    const std::size_t at = static_cast<std::size_t>(keypad - 1) * kKeypadMemorySize;
    std::copy(memory.begin(), memory.end(), keypadBaseline_.begin() + static_cast<std::ptrdiff_t>(at));
    std::copy(memory.begin(), memory.end(), keypadSeen_.begin() + static_cast<std::ptrdiff_t>(at));
}

void FieldBinding::followKeypads() {
    // The first call, from the constructor's reload, takes the memories as they stand as the
    // unchanged state.
    if (keypadBaseline_.empty()) {
        markKeypadsUnchanged();
        return;
    }
    // A keypad memory that is not what this editor last left in it was replaced from outside (a file, a
    // template, a keypad transfer): that keypad starts unchanged. The others keep their highlights.
    for (int keypad = 1; keypad <= static_cast<int>(kKeypadCount); ++keypad) {
        const auto memory = ws_.keypadMemories.keypad(static_cast<std::size_t>(keypad - 1));
        const auto seen = keypadSeen_.begin() + static_cast<std::ptrdiff_t>((keypad - 1) * kKeypadMemorySize);
        // A keypad whose memory still equals keypadSeen_ keeps its baseline and its highlights;
        // any differing byte resets that keypad only.
        if (!std::equal(memory.begin(), memory.end(), seen))
            markKeypadUnchanged(keypad);
    }
}

void FieldBinding::noteKeypadStore(const ResolvedField& field) {
    // Panel fields (keypad 0) have no keypad copy to update, and nothing is recorded before the
    // copies exist.
    if (field.keypad < 1 || keypadSeen_.empty())
        return;
    const auto memory = ws_.keypadMemories.keypad(static_cast<std::size_t>(field.keypad - 1));
    const std::size_t at = static_cast<std::size_t>(field.keypad - 1) * kKeypadMemorySize;
    // The whole keypad memory is recorded after the store, so followKeypads later sees this edit
    // as the binding's own and keeps the highlights.
    std::copy(memory.begin(), memory.end(), keypadSeen_.begin() + static_cast<std::ptrdiff_t>(at));
}

void FieldBinding::setCurrentKeypad(int keypad) {
    // Out-of-range values are clamped: 0 gives 1, and 7 gives kKeypadCount.
    keypad_ = std::clamp(keypad, 1, static_cast<int>(kKeypadCount));
}

std::string FieldBinding::qualified(std::string_view name) const {
    // The prefix takes the current keypad's number: with keypad 2, "lcd.nazwa" becomes
    // "lcd2.nazwa", because substr(3) keeps the dot.
    if (name.starts_with("lcd."))
        return "lcd" + std::to_string(keypad_) + std::string(name.substr(3));
    return std::string(name);
}

const ResolvedField* FieldBinding::find(std::string_view name) const {
    // The qualified name is lower-cased before lookup; an unknown name gives nullptr, which every
    // public accessor treats as an absent field.
    const auto it = byName_.find(lowerAscii(qualified(name)));
    return it == byName_.end() ? nullptr : &fields_[it->second];
}

std::span<uint8_t> FieldBinding::memoryOf(const ResolvedField& field) {
    if (field.keypad > 0)
        return ws_.keypadMemories.keypad(static_cast<std::size_t>(field.keypad - 1));
    // Panel fields address the first kImageSize bytes of the work image.
    return ws_.workImage.span(0, kImageSize);
}

std::span<const uint8_t> FieldBinding::memoryOf(const ResolvedField& field) const {
    if (field.keypad > 0)
        return ws_.keypadMemories.keypad(static_cast<std::size_t>(field.keypad - 1));
    return ws_.workImage.span(0, kImageSize);
}

std::span<const uint8_t> FieldBinding::panelMemoryOf(const ResolvedField& field) const {
    if (field.keypad > 0) {
        // A keypad field compares against its keypad's slice of the baseline, because the keypad's
        // unchanged state is kept only in this binding.
        return std::span<const uint8_t>(keypadBaseline_.data(), keypadBaseline_.size())
            .subspan(static_cast<std::size_t>(field.keypad - 1) * kKeypadMemorySize, kKeypadMemorySize);
    }
    return ws_.panelImage.span(0, kImageSize);
}

FieldContext FieldBinding::context() const {
    // The context is rebuilt on each call from the current work image, so texts and choices
    // reflect stores made just before.
    FieldContext context =
        mapContext(map_, kind_, ws_.edition.code, ws_.workImage.span(0, kImageSize), lookup_, velaMinor_);
    context.revealSecrets = reveal_;
    return context;
}

QString FieldBinding::text(std::string_view name) const {
    const ResolvedField* field = find(name);
    if (field == nullptr)
        return {};
    return QString::fromStdString(fieldText(*field, memoryOf(*field), context()));
}

QString FieldBinding::shown(const std::string& text) const {
    // The map's texts are this edition's own: only another edition's module has words to look up.
    if (ws_.edition.code == kThisEdition)
        return QString::fromStdString(text);
    // Three tries: the whole text translated; failing that, a code of one or two hex digits before
    // ": " is kept and only the words after it are translated; failing that, the text is returned
    // unchanged. For example, "0D: Nie programować" keeps "0D: ".
    const std::string whole = ws_.tr(text);
    if (whole != text)
        return QString::fromStdString(whole);
    const std::size_t colon = text.find(": ");
    // When there is no ": ", find returns npos, which fails colon <= 2; colon > 0 rejects a text
    // that starts with ": ".
    const bool coded = colon > 0 && colon <= 2 &&
                       std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon),
                                   [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
    if (!coded)
        return QString::fromStdString(text);
    return QString::fromStdString(text.substr(0, colon + 2) + ws_.tr(text.substr(colon + 2)));
}

QString FieldBinding::shownValue(std::string_view name) const {
    const QString own = text(name);
    if (ws_.edition.code == kThisEdition)
        return own;
    const std::string value = own.toStdString();
    const QString whole = shown(value);
    // An empty value, or one that shown() changed as a whole, is returned as is. Otherwise the
    // words before ": " are translated ("Wejścia: 1,2" translates "Wejścia"); failing that, the
    // word after the last space is ("30 sek." translates "sek.").
    if (whole != own || own.isEmpty())
        return whole;
    if (const qsizetype colon = own.indexOf(QStringLiteral(": ")); colon > 0)
        return shown(own.left(colon).toStdString()) + own.mid(colon);
    if (const qsizetype space = own.lastIndexOf(QLatin1Char(' ')); space > 0)
        return own.left(space + 1) + shown(own.mid(space + 1).toStdString());
    return own;
}

bool FieldBinding::store(std::string_view name, const QString& text) {
    const ResolvedField* field = find(name);
    if (field == nullptr)
        return false;
    // An empty span tells the store that a panel field touches no keypad memory.
    std::span<uint8_t> keypad = field->keypad > 0 ? memoryOf(*field) : std::span<uint8_t>();
    const StoreResult result = storeMapField(map_, *field, ws_.workImage.span(0, kImageSize), keypad,
                                             text.toStdString(), context(), lookup_);
    if (result) {
        noteKeypadStore(*field);
        emit imagesChanged();
    }
    return result.stored;
}

bool FieldBinding::changed(std::string_view name) const {
    const ResolvedField* field = find(name);
    // An absent field never shows as changed.
    return field != nullptr && fieldDiffers(*field, memoryOf(*field), panelMemoryOf(*field));
}

bool FieldBinding::editable(std::string_view name) const {
    const ResolvedField* field = find(name);
    // Only ReadOnly access blocks editing; an absent field is not editable.
    return field != nullptr && field->descriptor->access != Access::ReadOnly;
}

int FieldBinding::value(std::string_view name) const {
    const ResolvedField* field = find(name);
    if (field == nullptr)
        return -1;
    const auto memory = memoryOf(*field);
    // The result is -1 for a field of another value kind and for an unreadable number or choice;
    // an unreadable flag reads as 0.
    switch (valueKind(*field)) {
        case ValueKind::Number:
            return static_cast<int>(readNumber(*field, memory).value_or(-1));
        case ValueKind::Choice:
            return readChoice(*field, memory, context()).value_or(-1);
        case ValueKind::Flag:
            return readFlag(*field, memory).value_or(false) ? 1 : 0;
        default:
            return -1;
    }
}

std::vector<ChoiceOption> FieldBinding::choices(std::string_view name) const {
    const ResolvedField* field = find(name);
    if (field == nullptr || valueKind(*field) != ValueKind::Choice)
        return {};
    return choiceOptions(*field, context());
}

bool FieldBinding::storeValue(const ResolvedField& field, const FieldValue& value) {
    std::span<uint8_t> keypad = field.keypad > 0 ? memoryOf(field) : std::span<uint8_t>();
    const StoreResult result =
        storeMapValue(map_, field, ws_.workImage.span(0, kImageSize), keypad, value, context(), lookup_);
    if (result) {
        noteKeypadStore(field);
        emit imagesChanged();
    }
    return result.stored;
}

bool FieldBinding::storeChoice(std::string_view name, int value) {
    const ResolvedField* field = find(name);
    return field != nullptr && storeValue(*field, ChoiceValue{value});
}

bool FieldBinding::storeTypedNumber(std::string_view name, long typed) {
    const ResolvedField* field = find(name);
    if (field == nullptr)
        return false;
    // heldToRange applies the field's rule for typed numbers outside its range; when it holds
    // nothing, nothing is stored. A choice field stores the result as a choice code with the extra
    // true flag, and other fields store it as a number.
    const auto held = heldToRange(*field->descriptor, typed);
    if (!held)
        return false;
    if (valueKind(*field) == ValueKind::Choice)
        return storeValue(*field, ChoiceValue{static_cast<int>(*held), true});
    return storeValue(*field, NumberValue{*held});
}

bool FieldBinding::touches(std::string_view name, ImageRange range) const {
    const ResolvedField* field = find(name);
    // Keypad fields, absent fields and empty ranges are never touched.
    if (field == nullptr || field->keypad > 0 || range.empty())
        return false;
    const FieldDescriptor& descriptor = *field->descriptor;
    // Any enable rule other than Always makes availability depend on other fields, so any changed
    // byte counts.
    if (descriptor.enable != EnableRule::Always)
        return true;
    const std::size_t width = descriptor.width == 0 ? 1 : descriptor.width;
    // The field spans from its first unit to its last unit, stride bytes apart: width 3 with
    // stride 4 gives (3 - 1) × 4 + 1 = 9 bytes from the offset. Width 0 counts as 1, which gives a
    // length of 1.
    const std::size_t length = (width - 1) * descriptor.stride + 1;
    return range.overlaps(field->offset, length) ||
           (field->companionOffset != kAbsentOffset && range.overlaps(field->companionOffset, 1));
}

FieldAvailability FieldBinding::availability(std::string_view name) const {
    const ResolvedField* field = find(name);
    if (field == nullptr)
        return FieldAvailability::Disabled;
    return fieldAvailability(map_, *field, ws_.workImage.span(0, kImageSize), lookup_);
}

bool FieldBinding::member(std::string_view name, int number) const {
    const ResolvedField* field = find(name);
    if (field == nullptr)
        return false;
    // For a flag field the member number is ignored.
    if (valueKind(*field) == ValueKind::Flag)
        return readFlag(*field, memoryOf(*field)).value_or(false);
    return readMember(*field, memoryOf(*field), number).value_or(false);
}

bool FieldBinding::setMember(std::string_view name, int number, bool on) {
    const ResolvedField* field = find(name);
    if (field == nullptr)
        return false;
    if (valueKind(*field) == ValueKind::Flag)
        return storeValue(*field, FlagValue{on});
    // A bit-set member is changed by reading the whole value, setting one member and storing the
    // whole value back. The number is counted from firstNumber: with firstNumber 1, number 3 is
    // index 2. An out-of-range number or a value that is not a bit set gives false.
    FieldValue current = readValue(*field, memoryOf(*field), context());
    auto* set = std::get_if<BitSetValue>(&current);
    if (set == nullptr)
        return false;
    const int k = number - set->firstNumber;
    if (k < 0 || k >= static_cast<int>(set->members.size()))
        return false;
    set->members[static_cast<std::size_t>(k)] = on;
    return storeValue(*field, current);
}

bool FieldBinding::memberChanged(std::string_view name, int number) const {
    const ResolvedField* field = find(name);
    if (field == nullptr)
        return false;
    // A flag has a single member, so its change is the field's change; changed() applies the
    // "lcd." qualifying again.
    if (valueKind(*field) == ValueKind::Flag)
        return changed(name);
    return memberDiffers(*field, memoryOf(*field), panelMemoryOf(*field), number);
}

}  // namespace panlink
