/*
 * Lays an animation control as a child over a subclassed dialog control and plays its clip when
 * the mouse enters. Create prepares both windows and rests on frame 0; a mouse move then plays the
 * clip and clears m_bPlayOnNextMove, which the leave message sets again.
 */
#include "center/controls/AviBtn.h"

#include "center/controls/ControlsModule.h"

namespace {
// The styles CGUIButton gives the windows it takes over.
constexpr DWORD kAviButtonStyle = 0x0B;
constexpr UINT kLastSeekableFrame = 0xFFFF;
}  // namespace

BEGIN_MESSAGE_MAP(CAviBtn, CGUIButton)
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CAviBtn::CAviBtn() = default;

CAviBtn::~CAviBtn() = default;

int CAviBtn::Create(CWnd* parent, int id, UINT clip) {
  if (!parent || !parent->m_hWnd) return 0;
  CWnd* control = parent->GetDlgItem(id);
  if (!control) return 0;
  if (!m_hWnd && !SubclassDlgItem(static_cast<UINT>(id), parent)) return 0;
  ModifyStyle(0, kAviButtonStyle);
  CRect area;
  GetClientRect(&area);
  // The animation shares the button's id, which is no clash because it is the button's child, not
  // its sibling.
  if (!m_animate.m_hWnd && !m_animate.Create(WS_CHILD | WS_VISIBLE | ACS_CENTER, area, this, static_cast<UINT>(id)))
    return 0;
  const HMODULE resources = center::controls::resourceModule();
  if (!resources) return 0;
  if (!m_animate.SendMessage(ACM_OPENA, reinterpret_cast<WPARAM>(resources),
                             reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(static_cast<WORD>(clip)))))
    return 0;
  return Seek(0);
}

BOOL CAviBtn::Seek(UINT frame) {
  if (frame > kLastSeekableFrame || !m_animate.m_hWnd) return FALSE;
  // A range from a frame to itself shows just that frame.
  return m_animate.Play(frame, frame, 0);
}

BOOL CAviBtn::TrackMouseEvent(DWORD flags) {
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), flags, m_hWnd, 0};
  return ::TrackMouseEvent(&track);
}

void CAviBtn::OnMouseMove(UINT nFlags, CPoint point) {
  // Windows drops a leave request once WM_MOUSELEAVE is posted, so each move asks again.
  m_bTracking = TrackMouseEvent(TME_LEAVE);
  if (m_bPlayOnNextMove && m_animate.m_hWnd) {
    m_animate.PlayOnce();
    m_bPlayOnNextMove = 0;
  }
  CGUIButton::OnMouseMove(nFlags, point);
}

LRESULT CAviBtn::OnMouseLeave(WPARAM, LPARAM) {
  if (m_bTracking) m_bTracking = TrackMouseEvent(TME_LEAVE | TME_CANCEL);
  m_bPlayOnNextMove = 1;
  return 1;
}

void CAviBtn::OnDestroy() {
  if (m_animate.m_hWnd) {
    // The child goes first, while the button's window still exists.
    m_animate.Close();
    m_animate.DestroyWindow();
  }
  CGUIButton::OnDestroy();
}
