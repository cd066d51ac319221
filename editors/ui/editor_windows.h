#pragma once

namespace panlink {

class TForm1;

// "Dane": the Tarn editor as a child of the main window (the one already open, or a new one).
void showTarnEditor(TForm1& main);
// "Tablica HEX": the memory table window.
void showMemoryTable(TForm1& main);

}  // namespace panlink
