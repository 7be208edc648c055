// CConfigApp: start-up of the window program: starts the sockets library, runs the main
// dialog modally and ends when it ends. User-interface thread only.
#pragma once

#include "app/startup/warm_up.h"

class CConfigApp {
 public:
  // `fonts`: the font configuration's warm-up, which the main dialog waits for before its
  // first text; it must stay live while InitInstance runs.
  explicit CConfigApp(WarmUp* fonts) : m_fonts(fonts) {}

  // Returns the program's exit status: 0 after the main dialog ended, 1 when the sockets
  // library could not be started (after its message).
  int InitInstance();

 private:
  WarmUp* m_fonts;
};
