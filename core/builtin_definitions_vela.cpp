// The built-in Vela set; the built-in offsets are the image offsets of the 512-byte Vela memory, which the
// Vela definition file then replaces.

#include "core/builtin_definitions.h"

namespace panlink {

namespace {

constexpr BuiltInDefinition kVela[] = {
    {"WersjaROM", 0, 6},
    {"Rok_RTC", 6, 1},
    {"Kor_RTC", 7, 1},
    {"iOpcje1", 8, 1},
    {"iOpcje2", 9, 1},
    {"iOpcje3", 10, 1},
    // Option group 5 has no name of its own: it is the byte after `iOpcjeT1`.
    {"iOpcjeT1", 11, 2},
    {"iMaxBrakTel", 13, 1},
    {"iMaxBrakAC", 14, 1},
    {"IleDzwonk", 15, 1},
    {"iCzasNaWy", 16, 1},
    {"iCzasAlMan", 17, 1},
    {"iCzasOpSygn", 18, 1},
    {"iCzasAlSygn", 19, 1},
    // Four bytes for each of the five inputs.
    {"TypCzWe0", 20, 20},
    {"FltrWe0", 40, 5},
    {"iFormatS2", 45, 1},
    {"iFormatS1", 46, 1},
    {"OkresZaw", 47, 1},
    {"NrStacji1", 48, 8},
    {"NrStacji2", 56, 8},
    {"KodyAlWe", 64, 5},
    {"PanicKpd", 69, 1},
    {"FireKpd", 70, 1},
    {"AuxKpd", 71, 1},
    {"KodySabWe", 72, 5},
    {"KodDuress", 77, 1},
    {"Kod3PErr", 78, 1},
    {"KodSabKpd", 79, 1},
    {"KodyRAlWe", 80, 5},
    {"IdCentr", 85, 2},
    {"RESabKpd", 87, 1},
    {"KodyRSaWe", 88, 5},
    {"OkresTMO", 93, 3},
    {"KodyZal", 96, 6},
    {"KodZalWe", 102, 1},
    {"KodQuickA", 103, 1},
    {"KodyWyl", 104, 6},
    {"KodWylWe", 110, 1},
    {"KodKasAl", 111, 1},
    {"KdSyst1", 112, 8},
    {"KdSyst2", 120, 6},
    // Option group 8 is the byte before `iOpcje4` and has no name of its own.
    {"iOpcje4", 127, 1, 1},
    {"ReSyst1", 128, 7},
    {"iOpcje5", 135, 1},
    {"NrKomp", 136, 8},
    {"HasKomp", 144, 8},
    {"HasCent", 152, 8},
    {"CzasTMO", 160, 2},
    {"TypOut2", 162, 1},
    {"TypOut3", 163, 1},
    {"CzasOut2", 164, 1},
    {"CzasOut3", 165, 1},
    {"OpznOut2", 166, 1},
    {"OpznOut3", 167, 1},
    {"KodyBlk", 168, 5},
    {"OkresTMO1", 173, 3},
    {"KodyRBlk", 176, 5},
    // The panel's own working fields and the user passwords. The memory map places them somewhere in
    // 292..327 without single offsets and the program never edits them, so these defaults only keep them
    // in order inside that range; the Vela definition file gives the real ones.
    {"StanCSv", 292, 1},
    {"WrBlkAdr", 293, 2},
    {"NoweHas", 295, 1},
    {"HasloMst", 296, 4},
    {"HasloUz1", 300, 4},
    {"HasloUz2", 304, 4},
    {"HasloUz3", 308, 4},
    {"HasloUz4", 312, 4},
    {"HasloUz5", 316, 4},
    {"HasloSerw", 328, 8},
    {"OpisUz1", 336, 16},
    {"OpisUz2", 352, 16},
    {"OpisUz3", 368, 16},
    {"OpisUz4", 384, 16},
    {"OpisUz5", 400, 16},
    {"OpisUzM", 416, 16},
    {"OpisWe0", 432, 16},
    {"OpisWe1", 448, 16},
    {"OpisWe2", 464, 16},
    {"OpisWe3", 480, 16},
    {"OpisWe4", 496, 16},
};

}  // namespace

std::span<const BuiltInDefinition> builtInVelaDefinitions() {
    return kVela;
}

}  // namespace panlink
