#include "center/controls/AnimateCtrlInAviBtn.h"

namespace {
// After the clip ends, the first frame comes back on this timer.
constexpr UINT_PTR kStillTimer = 398;
constexpr UINT kStillDelay = 250;
constexpr UINT kClipLastFrame = 0xFFFF;
}  // namespace

BEGIN_MESSAGE_MAP(CAnimateCtrlInAviBtn, CAnimateCtrl)
ON_CONTROL_REFLECT(ACN_START, OnStart)
ON_CONTROL_REFLECT(ACN_STOP, OnStop)
ON_WM_TIMER()
END_MESSAGE_MAP()

CAnimateCtrlInAviBtn::CAnimateCtrlInAviBtn() = default;

CAnimateCtrlInAviBtn::~CAnimateCtrlInAviBtn() = default;

BOOL CAnimateCtrlInAviBtn::PlayOnce() {
  if (m_bPlaying) return FALSE;
  return Play(0, kClipLastFrame, 1);
}

void CAnimateCtrlInAviBtn::OnStart() { m_bPlaying = 1; }

void CAnimateCtrlInAviBtn::OnStop() {
  m_bPlaying = 0;
  SetTimer(kStillTimer, kStillDelay, nullptr);
}

void CAnimateCtrlInAviBtn::OnTimer(UINT_PTR id) {
  if (id != kStillTimer) {
    // The control's own frame timer.
    CAnimateCtrl::OnTimer(id);
    return;
  }
  KillTimer(kStillTimer);
  Play(0, 0, 0);
}
