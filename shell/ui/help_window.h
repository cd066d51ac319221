#pragma once

class QWidget;

namespace panlink {

// Shows the program's help (the Polish pages in the "help" folder beside the program) in a window of its own.
void showHelp(QWidget* parent);

}  // namespace panlink
