#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace panlink {

// One modem type of "modem.ini": the section name is the name shown to the user.
struct ModemType {
    std::string name;
    std::string reset = "ATZ";
    std::string init1 = "B0E0V1Q0";  // without the leading "AT"
    std::string init2 = "S9=1S7=120S10=255";
    int baudRate = 8;  // index into kModemBaudList, 0 to 8
    int com = 5;       // port number 1 to 6
};

// The speeds the modem dialog offers; "BaudRate" is an index into it.
inline constexpr int kModemBaudList[] = {300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// A small INI document that keeps sections, keys and their order as the file had them, so that rewriting
// a few keys leaves everything else of a user's file where it was. Any INI reader reads what it writes.
class IniDocument {
public:
    bool load(const std::filesystem::path& path);
    bool save(const std::filesystem::path& path) const;
    void parse(std::string_view text);
    std::string text() const;

    std::vector<std::string> sections() const;
    bool hasSection(std::string_view section) const;
    // The value of a key; empty optional-like flag through `found`.
    std::string value(std::string_view section, std::string_view key, bool* found = nullptr) const;
    // Sets a key, adding the section at the end and the key at the end of its section when missing.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    const Section* find(std::string_view name) const;
    std::vector<Section> sections_;
};

// `ModemList`: the modem types of "modem.ini" in the program folder.
class ModemList {
public:
    explicit ModemList(std::filesystem::path file) : file_(std::move(file)) {}

    // Reads the file and makes sure of the built-in types: "Orvex V56" is written every time; when it is then
    // the only section, the other five are written too. Errors while writing are ignored: the list stays as
    // far as it was read.
    void load();
    const std::vector<ModemType>& types() const { return types_; }
    // The type of a name, with the defaults for missing keys; a name not in the list gives the defaults.
    ModemType type(std::string_view name) const;
    // Writes a type's section ("Reset", "Ini1", "Ini2", "BaudRate", "Com"); an existing section keeps its
    // place and any other keys.
    bool store(const ModemType& type);

    const std::filesystem::path& file() const { return file_; }

private:
    void readTypes();

    std::filesystem::path file_;
    IniDocument ini_;
    std::vector<ModemType> types_;
};

}  // namespace panlink
