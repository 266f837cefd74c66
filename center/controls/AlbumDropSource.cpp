/*
 * Remembers the last feedback effect, so that a drop nobody accepts can be told from an accepted
 * one when the button is released.
 */
#include "center/controls/AlbumDropSource.h"

#include "center/controls/GUIPicFrame.h"

SCODE CAlbumDropSource::GiveFeedback(DROPEFFECT effect) {
  m_bLastFeedbackNone = effect == DROPEFFECT_NONE;
  return COleDropSource::GiveFeedback(effect);
}

SCODE CAlbumDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  const SCODE decision = COleDropSource::QueryContinueDrag(escapePressed, keyState);
  // Without a frame set, nothing is cleared.
  if (m_pFrame && (escapePressed || (decision == DRAGDROP_S_DROP && m_bLastFeedbackNone))) m_pFrame->OnClear();
  return decision;
}
