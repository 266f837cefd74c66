/*
 * Reads the text after "/TJ=" into the members and answers every screen request with a message box
 * showing that text.
 */
#include "center/app/shell/ScreenTesterStandIn.h"

#include "ui/util/UtilityExports.h"

#include <cstdlib>

BOOL ScreenTesterStandIn::ParseCommandLine(const char* commandLine) {
  CString line = commandLine ? commandLine : "";
  // Upper case also reaches the message: "/tj=abc" is named as "ABC".
  line.MakeUpper();
  const int at = line.Find("/TJ=");
  if (at < 0) return FALSE;
  const int start = at + 4;
  const int file = line.Find("/F=");
  // For "/TJ=349 /F=X", at is 0 and file is 8, which leaves 3 characters, "349".
  if (file >= 0) {
    // Everything between the two switches but the one character before
    // "/F=" (its blank); a "/F=" before the switch leaves no text.
    const int length = file - at - 5;
    m_strScreen = length > 0 ? line.Mid(start, length) : CString();
    m_nScreen = std::atoi(m_strScreen);
    return TRUE;
  }
  const int colon = line.Find(':', start);
  if (colon < 0) {
    m_strScreen = line.Mid(start);
  } else {
    m_strScreen = line.Mid(start, colon - start);
    m_strScreenArg = line.Mid(colon + 1);
  }
  // atoi stops at the first non-digit, so "253 /X" gives 253 and "ABC" gives 0.
  m_nScreen = std::atoi(m_strScreen);
  m_nScreenArg = std::atoi(m_strScreenArg);
  return TRUE;
}

void ScreenTesterStandIn::ShowScreen(int, int) {
  CString caption;
  caption.LoadString(65);
  QzvMessageBox(nullptr, CString("The screen number does not exist: ") + m_strScreen, caption, MB_OK);
}
