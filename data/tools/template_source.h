#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/data_file_record.h"

namespace panlink::datatool {

// A template source is readable text, one statement a line ("#" starts a comment):
//
//   definitions tarn|mira|vela [FILE.dfc]   the offsets the named fields below use: the built-in set of the
//                                           family, then the definition file (for the older versions)
//   set NAME[+N] = VALUES                   bytes at a named field (N bytes further on)
//   image OFFSET = VALUES                   bytes at an image offset
//   keypad K OFFSET = VALUES                bytes in keypad memory K (1..4)
//   dial TEXT | vela-version TEXT | module-tag TEXT | info TEXT
//   expect-kind HH                          the kind the finished image must open as
//
// VALUES are hexadecimal bytes ("4E"), repeated bytes ("16*AA") and quoted texts ("VER.04"). Offsets are
// decimal or, with "0x", hexadecimal. The panel image of the template equals its working image.
struct TemplateResult {
    std::unique_ptr<DataFileRecord> record;  // set on success
    std::string error;                       // "line N: ..." on failure
};

TemplateResult compileTemplate(std::string_view source, const std::filesystem::path& definitionsFolder);

}  // namespace panlink::datatool
