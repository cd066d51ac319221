#pragma once

#include "editors/ui/bound_controls.h"

namespace panlink {

// The page "Informacje" of every panel editor: the notes block of the data file beside the labels "Nazwa",
// "Właściciel", "Adres" and "Uwagi".
void buildInformationPage(BoundPage* page, Workspace& ws);

}  // namespace panlink
