// A percentage (0 to 100 and a percent sign) composed of digit pictures of
// the current resource module, painted by the host from its own paint
// handler at the control's place.
#pragma once

#include "platform/classlib/classlib.h"

#include <array>
#include <memory>

class CTransparentBmp;

class CProgressPercentageCtrl : public CStatic {
 public:
  CProgressPercentageCtrl();
  ~CProgressPercentageCtrl() override;
  CProgressPercentageCtrl(const CProgressPercentageCtrl&) = delete;
  CProgressPercentageCtrl& operator=(const CProgressPercentageCtrl&) = delete;

  // The twelve pictures (replacing earlier ones).
  void InitializeBmps();
  // Takes the control's place in its parent.
  void Initialize();
  // No repaint: the host paints.
  void UpdatePercent(int nPercent) { m_nPercent = nPercent; }
  void DrawPercentageCtrl(CDC* pDC);

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC*) { return FALSE; }
  DECLARE_MESSAGE_MAP()

 private:
  // Picture 300 + index: the sign, the digits 1 to 9, the digit 0, an
  // empty place.
  static constexpr UINT kFirstPicture = 300;
  static constexpr int kPictures = 12;
  CTransparentBmp* Picture(UINT id) const { return m_pictures[id - kFirstPicture].get(); }
  CTransparentBmp* Digit(int digit) const;
  void DrawAt(CDC* pDC, CTransparentBmp* picture, int x, int placeWidth, int drawWidth, int height);

  CRect m_ctrlRect;
  int m_nPercent = 0;
  std::array<std::unique_ptr<CTransparentBmp>, kPictures> m_pictures;
};
