// The slider of the center's pages, drawn over its parent's background: the
// parent's pixels under the slider are copied once, at the first paint of
// its channel, and show through wherever the slider's own drawing is white.
// The mouse wheel never moves it.
#pragma once

#include "platform/classlib/classlib.h"

class CYvqSliderCtrl : public CSliderCtrl {
 public:
  CYvqSliderCtrl();
  ~CYvqSliderCtrl() override;
  CYvqSliderCtrl(const CYvqSliderCtrl&) = delete;
  CYvqSliderCtrl& operator=(const CYvqSliderCtrl&) = delete;

 protected:
  afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return FALSE; }
  afx_msg BOOL OnMouseWheel(UINT, short, CPoint) { return TRUE; }
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // Copies the parent's background under the slider, the first time.
  void KeepBackground();
  // Shows the kept background where `dc`'s drawing so far is white.
  void ShowBackgroundThrough(CDC* dc);
  void ReleaseBackground();

  CDC m_dcBackground;
  CBitmap m_bmpBackground;
  CBitmap* m_pOldBitmap = nullptr;  // selected into m_dcBackground before
};
