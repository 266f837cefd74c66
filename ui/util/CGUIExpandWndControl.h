// Switches the sections of the center's main dialog together: one
// expanded and the others collapsed, or all sharing the space.
#pragma once

#include "ui/util/CGUIExpandWnd.h"

class CGUIExpandWndControl : public CObject {
 public:
  CGUIExpandWndControl() = default;
  ~CGUIExpandWndControl() override = default;

  // One window without a second, two without a third, else three.
  void Init(CRect* frame, CGUIExpandWnd* first, CGUIExpandWnd* second, CGUIExpandWnd* third);
  void ExpandFirstWnd() { Apply(1, 3, 3); }
  void ExpandSecondWnd() { Apply(3, 1, 3); }
  void ExpandThirdWnd() { Apply(3, 4, 1); }
  void ExpandAllEqually() { Apply(2, 2, 2); }
  void InitExpandButton(CWnd* button, int on) {
    m_pExpandButton = button;
    m_nExpandButton = on;
  }
  void DrawControl(CDC*) {}
  int GetWindowCount() const { return m_nWindows; }

 private:
  void Apply(int first, int second, int third);

  CRect* m_pFrame = nullptr;
  CGUIExpandWnd* m_pWindows[3] = {};
  int m_nWindows = 0;
  CWnd* m_pExpandButton = nullptr;
  int m_nExpandButton = 0;
};
