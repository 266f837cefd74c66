// A stand-in of the center's screen tester until it is built: it reads the
// "/TJ=" switch and its numbers from the command line as the tester does,
// and knows no screen yet, so every number gets the tester's message for
// an unknown screen.
#pragma once

#include "platform/classlib/classlib.h"

class ScreenTesterStandIn {
 public:
  virtual ~ScreenTesterStandIn() = default;

  // TRUE when the line holds "/TJ=" (any case); the numbers are then read.
  BOOL ParseCommandLine(const char* commandLine);
  // Shows the screen and returns when it was closed.
  void ShowScreen(int screen, int arg);

  int m_nScreen = 0;
  int m_nScreenArg = 0;
  CString m_strScreen;
  CString m_strScreenArg;
};
