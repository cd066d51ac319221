// A definition file comes from the program folder and may hold anything: reading it must never fail hard
// and must never leave a listed field that reaches outside the image.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/definition_file.h"
#include "core/definitions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace panlink;
    // Reading starts by making every listed field absent, so the tables are built once.
    static DefinitionTable tables[3];
    static const bool built = [] {
        tables[0].buildTarn();
        tables[1].buildMira();
        tables[2].buildVela();
        return true;
    }();
    (void)built;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The input read as a file, and read as the listing it would be once scrambled, so that mutations of a
    // plain listing reach the declaration parser.
    std::string scrambled = bytes;
    for (char& c : scrambled)
        c = static_cast<char>(static_cast<uint8_t>(c) ^ kDefinitionFileKey);
    for (int set = 0; set < 3; ++set) {
        DefinitionTable& table = tables[set];
        std::istringstream in(set == 0 ? bytes : scrambled);
        (void)readDefinitionStream(in, table);
        for (const Dl_Dt* entry : table.entries()) {
            if (entry->a != kAbsentOffset && !fitsInImage(entry->a, entry->size, entry->before))
                std::abort();
        }
    }
    (void)parseDeclarationLine(bytes);
    (void)decodeDefinitionFile(bytes);
    return 0;
}
