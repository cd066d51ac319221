// The settings report of a data file: the sections of the family's printout as a PDF file or as text.

#include <QString>
#include <filesystem>
#include <fstream>

#include "cli/cli.h"
#include "cli/file_session.h"
#include "core/path_text.h"
#include "print/print_sections.h"
#include "print/qt/sheet_printer.h"

namespace panlink::cli {

namespace {

// Parses the print command's options, opens the data file as the main user, builds one sheet for
// each chosen section, and writes the sheets as text or as a single PDF. When no section is named,
// every section of the device family is used. Each recognised option is removed from the copy of
// the arguments, so exactly one argument, the file, must be left. An unknown section, a keypad
// outside 1 to 4, an unknown format, or a PDF without --out ends in the usage text before the file
// is opened.
constexpr std::string_view kSynopsis =
    "print FILE [--section NAME ...] [--keypad N] [--format pdf|text] --out REPORT";

int runPrint(Context& context, std::span<const std::string> given) {
    std::vector<std::string> args(given.begin(), given.end());
    std::vector<PrintSection> chosen;
    std::string value;
    // --section may repeat. Each occurrence is kept in the order given, so a section named twice
    // gives two sheets.
    while (takeOption(args, "section", value)) {
        const auto section = sectionFromName(value);
        if (!section) {
            context.err << "panlink-cli: unknown section " << value
                        << " (info, options, keypad, io, monitoring, notification)\n";
            return context.usage(kSynopsis);
        }
        chosen.push_back(*section);
    }
    int keypad = 1;
    if (takeOption(args, "keypad", value)) {
        const auto number = parseNumber(value);
        // For example, --keypad 5, --keypad 0 or a non-number all give the usage text.
        if (!number || *number < 1 || *number > 4) {
            context.err << "panlink-cli: --keypad takes 1 to 4\n";
            return context.usage(kSynopsis);
        }
        keypad = *number;
    }
    std::string format = "pdf";
    takeOption(args, "format", format);
    std::string out;
    const bool hasOut = takeOption(args, "out", out);
    // Text may go to standard output without --out, but a PDF always needs a file name.
    if (args.size() != 1 || (format != "pdf" && format != "text") || (format == "pdf" && !hasOut))
        return context.usage(kSynopsis);

    logInAsMainUser(context);
    if (!openAsMainUser(context, pathFromText(args[0])))
        return context.finish(false);
    const DeviceKind kind = context.ws.deviceKind;
    // A family with no sections cannot be reported at all, so this check comes before the fallback
    // to the full family list below.
    if (familySections(kind).empty()) {
        context.err << "panlink-cli: " << modelText(context.ws.edition, kind, context.ws.velaVersionText)
                    << " has no settings report\n";
        return kFailed;
    }
    if (chosen.empty())
        chosen = familySections(kind);
    std::vector<PrintSheet> sheets;
    for (const PrintSection section : chosen) {
        auto sheet = buildSection(context.ws, section, keypad);
        // A section the family lacks stops the whole report, so nothing partial is written.
        if (!sheet) {
            context.err << "panlink-cli: " << modelText(context.ws.edition, kind, context.ws.velaVersionText)
                        << " has no section " << sectionName(section) << '\n';
            return kFailed;
        }
        sheets.push_back(std::move(*sheet));
    }

    if (format == "text") {
        std::string text;
        // Each sheet starts with its second header line and a blank line, then its body. Sheets
        // after the first get one extra newline in front.
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            if (i > 0)
                text += '\n';
            text += sheets[i].headerLine2 + "\n\n" + sheetText(sheets[i]);
        }
        // An --out of "-" also means standard output.
        if (!hasOut || out == "-") {
            context.out << text;
            return kSuccess;
        }
        std::ofstream file(pathFromText(out), std::ios::binary);
        file << text;
        // flush leaves the stream failed when opening or any earlier write failed, so this one
        // test covers both cases.
        if (!file.flush()) {
            context.err << "panlink-cli: " << out << " could not be written\n";
            return kFailed;
        }
        return kSuccess;
    }
    // A batch of several sections is titled by the data file, one section by its own header line.
    const QString title =
        sheets.size() > 1 ? QStringLiteral("Panlink - ") + QString::fromStdString(sheets.front().headerLine1)
                          : QString();
    if (!writeSheetsPdf(QString::fromStdString(out), sheets, title)) {
        context.err << "panlink-cli: " << out << " could not be written\n";
        return kFailed;
    }
    return kSuccess;
}

// Adds the print command and its help text to the command registry during static initialisation.
const CommandRegistrar registerPrint{
    {"print",
     "print FILE [--section NAME]... [--keypad N] [--format pdf|text] --out REPORT\n"
     "                            the settings report of a data file (sections: info, options, keypad, io,\n"
     "                            monitoring, notification; all of the family by default)",
     runPrint}};

}  // namespace

}  // namespace panlink::cli
