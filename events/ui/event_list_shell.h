#pragma once

namespace panlink {

class TForm1;
class TFormEV;

// Shows the event list as an MDI child of the main window, creating it the first time and bringing the open
// one forward afterwards. The service columns are those of the "/serw" start.
TFormEV* showEventList(TForm1& mainWindow, bool serviceColumns);

}  // namespace panlink
