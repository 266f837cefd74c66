// A section of the center's main dialog: a child dialog that takes one of
// four prepared rectangles of its parent (expanded, sharing the space with
// its siblings, collapsed, or collapsed below an expanded third section),
// draws a thin frame under its header picture, keeps its expand button at
// its bottom edge and hides the controls that no longer fit. Enter and
// Escape never close it.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CTransStaticBmp.h"

#include <vector>

class CGUIExpandWnd : public CDialog {
 public:
  enum Size { Expanded = 1, EqualShare = 2, Collapsed = 3, CollapsedBelowThird = 4 };

  CGUIExpandWnd();
  CGUIExpandWnd(UINT templateId, CWnd* parent);
  ~CGUIExpandWnd() override;

  void Init(CRect collapsed, CRect equalShare, CRect expanded);
  void InitMinSize2(CRect secondCollapsed);
  void InitIDArray(int* ids, int count);
  void InitExpandButton(CWnd* button, int on);
  void InitBmp(UINT id, DWORD transparentColour);

  // Any size other than 2, 3 and 4 is expanded; it is kept as given.
  void SetSize(int size);
  int GetSize() const { return m_nSize; }
  void SetWindowRect(CRect rect);
  void SetXNotchValue(int value) { m_nXNotch = value; }
  void SetYNotchValue(int value) { m_nYNotch = value; }

  // Hides the controls that left the window or lie under the expand
  // button's strip, shows those that lie wholly inside.
  void UpdateVisibleControls();
  void DrawControl(CDC* pDC);

  BOOL PreTranslateMessage(MSG* msg) override;
  UINT OnGetDlgCode();

 private:
  CRect RectOf(CWnd* window);

  CRect m_rcCollapsed;
  CRect m_rcCollapsed2;
  CRect m_rcEqualShare;
  CRect m_rcExpanded;
  int m_nSize = EqualShare;
  CWnd* m_pExpandButton = nullptr;
  int m_bExpandButton = 0;
  std::vector<int> m_ids;
  int m_nXNotch = 30;
  int m_nYNotch = 15;
  BOOL m_bHeaderBmp = FALSE;
  CTransStaticBmp m_HeaderBmp;
};
