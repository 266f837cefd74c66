#include "ui/util/CProgressPercentageCtrl.h"

#include "ui/util/CTransparentBmp.h"
#include "ui/util/SkinColours.h"

namespace {

constexpr UINT kSign = 300;
constexpr UINT kOne = 301;
constexpr UINT kZero = 310;
constexpr UINT kEmpty = 311;

}  // namespace

BEGIN_MESSAGE_MAP(CProgressPercentageCtrl, CStatic)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CProgressPercentageCtrl::CProgressPercentageCtrl() = default;

CProgressPercentageCtrl::~CProgressPercentageCtrl() = default;

void CProgressPercentageCtrl::InitializeBmps() {
  for (int i = 0; i < kPictures; ++i) {
    auto picture = std::make_unique<CTransparentBmp>();
    picture->SetSaveBmp(TRUE);
    picture->LoadTransparent(kFirstPicture + i, kSkinTransparent, nullptr);
    m_pictures[i] = std::move(picture);
  }
}

void CProgressPercentageCtrl::Initialize() {
  GetWindowRect(&m_ctrlRect);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&m_ctrlRect);
}

CTransparentBmp* CProgressPercentageCtrl::Digit(int digit) const {
  return Picture(digit == 0 ? kZero : kFirstPicture + digit);
}

void CProgressPercentageCtrl::DrawAt(CDC* pDC, CTransparentBmp* picture, int x, int placeWidth, int drawWidth,
                                     int height) {
  CRect place(x, m_ctrlRect.top, x + placeWidth, m_ctrlRect.top + height);
  picture->SetBkgnd(pDC, &place);
  picture->TransBlt(pDC, x, m_ctrlRect.top, drawWidth, height);
}

void CProgressPercentageCtrl::DrawPercentageCtrl(CDC* pDC) {
  if (!m_pictures[0]) return;  // InitializeBmps not called yet
  for (auto& picture : m_pictures) picture->SetOverlap(TRUE);
  const int b = Picture(kEmpty)->ReturnWidth();
  const int d = Picture(kOne)->ReturnWidth();
  const int z = Picture(kZero)->ReturnWidth();
  const int s = Picture(kSign)->ReturnWidth();
  const int h = Picture(kEmpty)->ReturnHeight();
  const int v = m_nPercent;
  const int left = m_ctrlRect.left;

  DrawAt(pDC, v >= 100 ? Picture(kOne) : Picture(kEmpty), left, b, b, h);
  CTransparentBmp* tens = v <= 9 ? Picture(kEmpty) : v >= 100 ? Picture(kZero) : Digit(v / 10);
  DrawAt(pDC, tens, left + b, d, b, h);
  if (v >= 0) DrawAt(pDC, Digit(v % 10), left + b + d, z, b, h);
  DrawAt(pDC, Picture(kSign), left + b + d + z, s, s, h);
}
