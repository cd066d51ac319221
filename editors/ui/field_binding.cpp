#include "editors/ui/field_binding.h"

#include <algorithm>
#include <cctype>

namespace panlink {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The numbers of a list text such as "1-3,5 " ("-" for none).
std::vector<int> numbersOf(std::string_view text) {
    std::vector<int> numbers;
    std::size_t i = 0;
    auto readNumber = [&](int& out) {
        if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        out = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            out = out * 10 + (text[i++] - '0');
        return true;
    };
    while (i < text.size()) {
        int first = 0;
        if (!readNumber(first)) {
            ++i;
            continue;
        }
        int last = first;
        if (i < text.size() && text[i] == '-') {
            ++i;
            if (!readNumber(last))
                last = first;
        }
        for (int n = first; n <= last; ++n)
            numbers.push_back(n);
    }
    return numbers;
}

std::string listText(const std::vector<int>& numbers) {
    if (numbers.empty())
        return "-";
    std::string text;
    for (int n : numbers)
        text += (text.empty() ? "" : ",") + std::to_string(n);
    return text;
}

}  // namespace

FieldBinding::FieldBinding(Workspace& workspace, const FieldMap& map, QObject* parent)
    : QObject(parent), ws_(workspace), map_(map) {
    reload();
}

void FieldBinding::reload() {
    lookup_ = lookupIn(ws_.definitions);
    kind_ = ws_.deviceKind;
    fields_ = resolveFields(map_, kind_, lookup_);
    byName_.clear();
    byName_.reserve(fields_.size());
    for (std::size_t i = 0; i < fields_.size(); ++i)
        byName_.emplace(lower(fields_[i].name), i);
    markKeypadsUnchanged();
    emit fieldsReloaded();
}

void FieldBinding::markKeypadsUnchanged() {
    const auto bytes = ws_.keypadMemories.bytes().span(0, kKeypadCount * kKeypadMemorySize);
    keypadBaseline_.assign(bytes.begin(), bytes.end());
}

void FieldBinding::setCurrentKeypad(int keypad) {
    keypad_ = std::clamp(keypad, 1, static_cast<int>(kKeypadCount));
}

std::string FieldBinding::qualified(std::string_view name) const {
    if (name.starts_with("lcd."))
        return "lcd" + std::to_string(keypad_) + std::string(name.substr(3));
    return std::string(name);
}

const ResolvedField* FieldBinding::find(std::string_view name) const {
    const auto it = byName_.find(lower(qualified(name)));
    return it == byName_.end() ? nullptr : &fields_[it->second];
}

std::span<uint8_t> FieldBinding::memoryOf(const ResolvedField& field) {
    if (field.keypad > 0)
        return ws_.keypadMemories.keypad(static_cast<std::size_t>(field.keypad - 1));
    return ws_.workImage.span(0, kImageSize);
}

std::span<const uint8_t> FieldBinding::memoryOf(const ResolvedField& field) const {
    if (field.keypad > 0)
        return ws_.keypadMemories.keypad(static_cast<std::size_t>(field.keypad - 1));
    return ws_.workImage.span(0, kImageSize);
}

std::span<const uint8_t> FieldBinding::panelMemoryOf(const ResolvedField& field) const {
    if (field.keypad > 0) {
        return std::span<const uint8_t>(keypadBaseline_.data(), keypadBaseline_.size())
            .subspan(static_cast<std::size_t>(field.keypad - 1) * kKeypadMemorySize, kKeypadMemorySize);
    }
    return ws_.panelImage.span(0, kImageSize);
}

FieldContext FieldBinding::context() const {
    FieldContext context =
        mapContext(map_, kind_, ws_.edition.code, ws_.workImage.span(0, kImageSize), lookup_);
    context.revealSecrets = reveal_;
    return context;
}

QString FieldBinding::text(std::string_view name) const {
    const ResolvedField* field = find(name);
    if (field == nullptr)
        return {};
    return QString::fromStdString(fieldText(*field, memoryOf(*field), context()));
}

bool FieldBinding::store(std::string_view name, const QString& text) {
    const ResolvedField* field = find(name);
    if (field == nullptr)
        return false;
    std::span<uint8_t> keypad = field->keypad > 0 ? memoryOf(*field) : std::span<uint8_t>();
    const StoreResult result = storeMapField(map_, *field, ws_.workImage.span(0, kImageSize), keypad,
                                             text.toStdString(), context(), lookup_);
    if (result)
        emit imagesChanged();
    return result.stored;
}

bool FieldBinding::changed(std::string_view name) const {
    const ResolvedField* field = find(name);
    return field != nullptr && fieldDiffers(*field, memoryOf(*field), panelMemoryOf(*field));
}

bool FieldBinding::editable(std::string_view name) const {
    const ResolvedField* field = find(name);
    return field != nullptr && field->descriptor->access != Access::ReadOnly;
}

int FieldBinding::value(std::string_view name) const {
    const ResolvedField* field = find(name);
    if (field == nullptr)
        return -1;
    const std::string shown = fieldText(*field, memoryOf(*field), context());
    const Codec codec = field->descriptor->codec;
    if (codec == Codec::Choice) {
        for (const auto& item : field->descriptor->choices) {
            if (item.text == shown)
                return item.value;
        }
        return -1;
    }
    // Numbered vocabulary texts start with their code: decimal, or one hex digit for timer functions.
    if (codec == Codec::VocabularyValue && field->descriptor->vocabulary == Vocabulary::TarnTimerFunction) {
        if (shown.empty() || !std::isxdigit(static_cast<unsigned char>(shown[0])))
            return -1;
        return std::stoi(shown.substr(0, 1), nullptr, 16);
    }
    int result = 0;
    std::size_t i = 0;
    const bool negative = !shown.empty() && shown[0] == '-';
    if (negative)
        i = 1;
    if (i >= shown.size() || !std::isdigit(static_cast<unsigned char>(shown[i])))
        return -1;
    while (i < shown.size() && std::isdigit(static_cast<unsigned char>(shown[i])))
        result = result * 10 + (shown[i++] - '0');
    return negative ? -result : result;
}

std::vector<int> FieldBinding::members(const ResolvedField& field, std::span<const uint8_t> memory) const {
    FieldContext plain = context();
    return numbersOf(fieldText(field, memory, plain));
}

bool FieldBinding::member(std::string_view name, int number) const {
    const ResolvedField* field = find(name);
    if (field == nullptr)
        return false;
    if (field->descriptor->codec == Codec::Flag)
        return fieldText(*field, memoryOf(*field), context()) == "Tak";
    const auto set = members(*field, memoryOf(*field));
    return std::find(set.begin(), set.end(), number) != set.end();
}

bool FieldBinding::setMember(std::string_view name, int number, bool on) {
    const ResolvedField* field = find(name);
    if (field == nullptr)
        return false;
    if (field->descriptor->codec == Codec::Flag)
        return store(name, on ? QStringLiteral("1") : QStringLiteral("0"));
    auto set = members(*field, memoryOf(*field));
    const auto it = std::find(set.begin(), set.end(), number);
    if (on == (it != set.end()))
        return true;
    if (on) {
        set.push_back(number);
        std::sort(set.begin(), set.end());
    } else {
        set.erase(it);
    }
    return store(name, QString::fromStdString(listText(set)));
}

bool FieldBinding::memberChanged(std::string_view name, int number) const {
    const ResolvedField* field = find(name);
    if (field == nullptr)
        return false;
    if (field->descriptor->codec == Codec::Flag)
        return changed(name);
    const auto work = members(*field, memoryOf(*field));
    const auto panel = members(*field, panelMemoryOf(*field));
    const bool inWork = std::find(work.begin(), work.end(), number) != work.end();
    const bool inPanel = std::find(panel.begin(), panel.end(), number) != panel.end();
    return inWork != inPanel;
}

}  // namespace panlink
