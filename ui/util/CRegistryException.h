// The failure of a registry call of CRegistry: thrown as a pointer made with
// new; the catcher uses its default and calls Delete(). Reporting it shows
// nothing: the group's dialogs fall back silently.
#pragma once

#include "platform/classlib/classlib.h"

class CRegistryException : public CException {
 public:
  explicit CRegistryException(LONG error) : m_lError(error) {}
  int ReportError(UINT type = MB_OK, UINT messageId = 0) override;

  LONG m_lError;  // the Win32 number of the failed call
};
