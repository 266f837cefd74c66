// The class library's tool tip with tool texts also given as string
// numbers of the calling library's resource library, so that tips are
// translated with the rest of its user interface.
#pragma once

#include "platform/classlib/classlib.h"

class QzvToolTipCtrl : public CToolTipCtrl {
 public:
  QzvToolTipCtrl();
  ~QzvToolTipCtrl() override;
  QzvToolTipCtrl(const QzvToolTipCtrl&) = delete;
  QzvToolTipCtrl& operator=(const QzvToolTipCtrl&) = delete;

  // FALSE, and no tool, when the string is not in the resource library.
  BOOL AddTool(CWnd* window, UINT textId, const RECT* rect, UINT toolId);
  BOOL AddTool(CWnd* window, const char* text, const RECT* rect, UINT toolId);
};
