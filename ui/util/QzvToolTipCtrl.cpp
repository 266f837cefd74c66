#include "ui/util/QzvToolTipCtrl.h"

QzvToolTipCtrl::QzvToolTipCtrl() = default;

QzvToolTipCtrl::~QzvToolTipCtrl() = default;

BOOL QzvToolTipCtrl::AddTool(CWnd* window, UINT textId, const RECT* rect, UINT toolId) {
  CString text;
  if (!text.LoadString(AfxGetResourceHandle(), textId)) return FALSE;
  return CToolTipCtrl::AddTool(window, text, rect, toolId);
}

BOOL QzvToolTipCtrl::AddTool(CWnd* window, const char* text, const RECT* rect, UINT toolId) {
  return CToolTipCtrl::AddTool(window, text, rect, toolId);
}
