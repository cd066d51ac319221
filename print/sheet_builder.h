#pragma once

#include <string>
#include <string_view>

#include "print/field_reader.h"
#include "print/print_sheet.h"

namespace panlink {

// What the section builders share: the renderings of the editor's controls on a sheet (a check box as its
// caption and "Tak"/"Nie", a radio group as its caption and the selected item, a spin box as its label and
// number) and the family builders themselves.

inline constexpr std::string_view kYes = "Tak";
inline constexpr std::string_view kNo = "Nie";
// What a disabled control prints where a family or a block says so.
inline constexpr std::string_view kDisabledBox = " ---";
inline constexpr std::string_view kDisabledGroup = " --- ";
inline constexpr std::string_view kVelaDisabled = "---";

// "Tak" or "Nie" for a check box, or `disabledMark` (when given) for a box that cannot be changed.
std::string yesNo(const FieldReader& reader, std::string_view name, std::string_view disabledMark = {});
// The selected item of a radio group, or `disabledMark` (when given) for a disabled group.
std::string item(const FieldReader& reader, std::string_view name, std::string_view disabledMark = {});
// A spin box's number ("" when the field is absent).
std::string number(const FieldReader& reader, std::string_view name);
// A grid cell's text with its unit after a blank, as the editor's grids show it; a cell whose column the
// field's state hides prints empty.
std::string cellText(const FieldReader& reader, std::string_view name, std::string_view unit = {});
// A toggle cell: its mark when the member is set.
std::string toggle(const FieldReader& reader, std::string_view name, int member,
                   std::string_view mark = " X");
// An option text's line breaks as blanks.
std::string oneLine(std::string_view text);
// The part of a label after its group ("Strefa A: Należące do strefy:" -> "Należące do strefy:").
std::string afterGroup(std::string_view label);

// The caption of a field as its control shows it: the field's label, or the family table's label when the
// kind lacks the field.
std::string captionOf(const FieldReader& reader, const FieldMap& map, std::string_view name);

// One check box row: caption in `column`, the rendering in the next one.
void putBox(SheetTable& table, int column, int row, const FieldReader& reader, const FieldMap& map,
            std::string_view name, std::string_view disabledMark = {});

void buildInfoSheet(const Workspace& ws, PrintSheet& sheet);

void buildTarnOptions(const FieldReader& reader, PrintSheet& sheet);
void buildTarnKeypad(const FieldReader& reader, PrintSheet& sheet);
void buildTarnInputsOutputs(const FieldReader& reader, PrintSheet& sheet);
void buildTarnMonitoring(const FieldReader& reader, PrintSheet& sheet);
void buildTarnNotification(const FieldReader& reader, PrintSheet& sheet);

void buildMiraOptions(const FieldReader& reader, PrintSheet& sheet);
void buildMiraInputsOutputs(const FieldReader& reader, PrintSheet& sheet);
void buildMiraMonitoring(const FieldReader& reader, PrintSheet& sheet);
void buildMiraNotification(const FieldReader& reader, PrintSheet& sheet);

void buildVelaOptions(const FieldReader& reader, PrintSheet& sheet);
void buildVelaMonitoring(const FieldReader& reader, PrintSheet& sheet);

}  // namespace panlink
