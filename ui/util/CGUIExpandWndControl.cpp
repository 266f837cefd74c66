/*
 * Remembers up to three sections and hands each its own size code, so one call resizes the group;
 * null entries are skipped.
 */
#include "ui/util/CGUIExpandWndControl.h"

void CGUIExpandWndControl::Init(CRect* frame, CGUIExpandWnd* first, CGUIExpandWnd* second, CGUIExpandWnd* third) {
  m_pFrame = frame;
  m_pWindows[0] = first;
  m_pWindows[1] = second;
  m_pWindows[2] = third;
  m_nWindows = !second ? 1 : !third ? 2 : 3;
}

void CGUIExpandWndControl::Apply(int first, int second, int third) {
  const int sizes[3] = {first, second, third};
  for (int i = 0; i < m_nWindows; ++i)
    if (m_pWindows[i]) m_pWindows[i]->SetSize(sizes[i]);
}
