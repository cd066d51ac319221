/*
 * Reads and writes the modem types' INI file. IniDocument keeps sections and entries in the order
 * the file had them, and matches names and keys without regard to case, so a repeated section or
 * key merges into the first one and the last value wins. ModemList loads the file, adds the
 * built-in types, saves it back and turns each section into a ModemType, using the defaults for
 * missing keys. store() writes one type, saves, and reads the list again, so types() always
 * reflects the document in memory.
 */
#include "modem/modem_list.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "core/ascii_case.h"

namespace panlink {

namespace {

// Strips spaces, tabs, CR and LF at both ends, so CRLF lines split at LF lose their CR. All-blank
// text gives an empty string.
std::string trim(std::string_view text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

// Reads a leading decimal number and ignores any trailing text, so "12ab" gives 12. Text with no
// digits, a leading '+', or a value out of int range gives the fallback.
int toInt(const std::string& text, int fallback) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return fallback;
    return value;
}

struct BuiltIn {
    const char* name;
    const char* ini1;
    const char* ini2;
    int baud;
    int com;  // 0: no "Com" key is written
};

// The modem types the program knows. All of them keep the modem from answering by itself (S0=0), since
// answering is the program's decision.
constexpr BuiltIn kOrvex{"Orvex V56", "E0V1Q0&D2\\N0\\V2", "S0=0S9=1S7=120S10=255", 8, 0};
constexpr BuiltIn kOthers[] = {
    {"Zoltrix FM-VSP56i3/e3", "B1E0V1Q0N0S37=3", "S0=0S9=1S7=120S10=255", 6, 2},
    {"Microcom DeskPorte", "B1E0V1Q0N0S37=3w2s35=0", "S0=0S9=1S7=120S10=255", 6, 2},
    {"US-Robotics", "B0E0V1Q0&N1", "S0=0S9=1S7=120S10=250", 6, 2},
    {"Zoltrix COBRA Bell103", "E0V1Q0W2+MS=B103,0,300,300", "S0=0S9=1S7=120S10=255", 8, 2},
    {"Zoltrix COBRA V.21", "E0V1Q0W2+MS=V21,0,300,300", "S0=0S9=1S7=120S10=255", 8, 2},
};

// Reset is always "ATZ". With com 0 no "Com" key is written, so type() gives such a type the
// default port 5.
void writeBuiltIn(IniDocument& ini, const BuiltIn& type) {
    ini.setValue(type.name, "Reset", "ATZ");
    ini.setValue(type.name, "Ini1", type.ini1);
    ini.setValue(type.name, "Ini2", type.ini2);
    ini.setValue(type.name, "BaudRate", std::to_string(type.baud));
    if (type.com != 0)
        ini.setValue(type.name, "Com", std::to_string(type.com));
}

}  // namespace

bool IniDocument::load(const std::filesystem::path& path) {
    // The document is emptied before the file is opened, so a missing file leaves it empty and
    // returns false.
    sections_.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream text;
    text << file.rdbuf();
    parse(text.str());
    return true;
}

void IniDocument::parse(std::string_view text) {
    sections_.clear();
    Section* current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        // Blank lines and lines starting with ';' or '#' are dropped, and text() does not write
        // them back.
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        // The name is what lies between '[' and the first ']', or the rest of the line when there
        // is no ']'; "[ Orvex V56 ]" gives "Orvex V56". A header equal to an earlier one, ignoring
        // case, reopens that section.
        if (line.front() == '[') {
            const auto close = line.find(']');
            const std::string name =
                trim(line.substr(1, close == std::string::npos ? line.size() - 1 : close - 1));
            auto it = std::find_if(sections_.begin(), sections_.end(),
                                   [&](const Section& s) { return equalsIgnoringCase(s.name, name); });
            if (it == sections_.end()) {
                sections_.push_back({name, {}});
                current = &sections_.back();
            } else {
                current = &*it;
            }
            continue;
        }
        const auto equals = line.find('=');
        // Lines before any header, or without '=', are skipped. The split is at the first '=', so
        // "Ini2=S0=0S9=1" gives the value "S0=0S9=1".
        if (!current || equals == std::string::npos)
            continue;
        const std::string key = trim(line.substr(0, equals));
        const std::string value = trim(line.substr(equals + 1));
        auto it = std::find_if(current->entries.begin(), current->entries.end(),
                               [&](const Entry& e) { return equalsIgnoringCase(e.key, key); });
        // A repeated key keeps its first position but takes the later value.
        if (it == current->entries.end()) {
            current->entries.push_back({key, value});
        } else {
            it->value = value;
        }
    }
}

std::string IniDocument::text() const {
    std::string out;
    for (const Section& section : sections_) {
        // Every section, including the last, is followed by an empty line, and all lines end in
        // CRLF.
        out += "[" + section.name + "]\r\n";
        for (const Entry& entry : section.entries)
            out += entry.key + "=" + entry.value + "\r\n";
        out += "\r\n";
    }
    return out;
}

bool IniDocument::save(const std::filesystem::path& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file << text();
    // The result is whether the flush succeeded, so a failed write returns false.
    return static_cast<bool>(file.flush());
}

std::vector<std::string> IniDocument::sections() const {
    std::vector<std::string> names;
    for (const Section& section : sections_)
        names.push_back(section.name);
    return names;
}

const IniDocument::Section* IniDocument::find(std::string_view name) const {
    for (const Section& section : sections_) {
        if (equalsIgnoringCase(section.name, name))
            return &section;
    }
    return nullptr;
}

bool IniDocument::hasSection(std::string_view section) const {
    return find(section) != nullptr;
}

std::string IniDocument::value(std::string_view section, std::string_view key, bool* found) const {
    // `found` tells a missing key apart from one whose value is empty; both return an empty
    // string.
    if (found)
        *found = false;
    const Section* s = find(section);
    if (!s)
        return {};
    for (const Entry& entry : s->entries) {
        if (equalsIgnoringCase(entry.key, key)) {
            if (found)
                *found = true;
            return entry.value;
        }
    }
    return {};
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
    auto it = std::find_if(sections_.begin(), sections_.end(),
                           [&](const Section& s) { return equalsIgnoringCase(s.name, section); });
    if (it == sections_.end()) {
        sections_.push_back({std::string(section), {}});
        it = sections_.end() - 1;
    }
    for (Entry& entry : it->entries) {
        if (equalsIgnoringCase(entry.key, key)) {
            entry.value = std::string(value);
            return;
        }
    }
    it->entries.push_back({std::string(key), std::string(value)});
}

void ModemList::load() {
    // A failed read is ignored. A missing file gives an empty document, so Orvex becomes the only
    // section and the five others are added. Orvex's Reset, Ini1, Ini2 and BaudRate are rewritten
    // on every load.
    ini_.load(file_);
    writeBuiltIn(ini_, kOrvex);
    // A file holding only the Orvex section gets the five others back, while a file that also has
    // one type of the user's own gets none.
    if (ini_.sections().size() == 1) {
        for (const BuiltIn& type : kOthers)
            writeBuiltIn(ini_, type);
    }
    // A folder without write access keeps the list as read, with the built-in types in memory.
    ini_.save(file_);
    readTypes();
}

void ModemList::readTypes() {
    types_.clear();
    // One type per section, in file order, each read with type().
    for (const std::string& name : ini_.sections())
        types_.push_back(type(name));
}

ModemType ModemList::type(std::string_view name) const {
    ModemType type;
    type.name = std::string(name);
    bool found = false;
    std::string text = ini_.value(name, "Reset", &found);
    if (found)
        type.reset = text;
    text = ini_.value(name, "Ini1", &found);
    if (found)
        type.init1 = text;
    text = ini_.value(name, "Ini2", &found);
    if (found)
        type.init2 = text;
    text = ini_.value(name, "BaudRate", &found);
    // Clamped to 0..8, the index range of kModemBaudList. "12" gives 8, "-3" gives 0, and
    // unreadable text gives 8. "Com" is not clamped, and unreadable text gives 5.
    if (found)
        type.baudRate = std::clamp(toInt(text, 8), 0, 8);
    text = ini_.value(name, "Com", &found);
    if (found)
        type.com = toInt(text, 5);
    return type;
}

bool ModemList::store(const ModemType& type) {
    ini_.setValue(type.name, "Reset", type.reset);
    ini_.setValue(type.name, "Ini1", type.init1);
    ini_.setValue(type.name, "Ini2", type.init2);
    ini_.setValue(type.name, "BaudRate", std::to_string(type.baudRate));
    ini_.setValue(type.name, "Com", std::to_string(type.com));
    // The list is read again whether or not saving worked, so memory holds the change even when
    // false is returned.
    const bool saved = ini_.save(file_);
    readTypes();
    return saved;
}

}  // namespace panlink
