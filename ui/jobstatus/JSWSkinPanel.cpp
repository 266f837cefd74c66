#include "ui/jobstatus/JSWSkinPanel.h"

#include "ui/jobstatus/JobStatusLibrary.h"
#include "ui/jobstatus/JswResourceDll.h"

using jobstatus::kTransparent;
using jobstatus::LoadText;

int FillDirectionOf(const CString& text) {
  if (text == "Vertical") return CBitmapProgressCtrl::BottomUp;
  if (text == "ReverseVertical") return CBitmapProgressCtrl::TopDown;
  if (text == "ReverseHorizontal") return CBitmapProgressCtrl::RightToLeft;
  return CBitmapProgressCtrl::LeftToRight;
}

JSWSkinPanel::~JSWSkinPanel() {
  if (m_hWindowRgn) ::DeleteObject(m_hWindowRgn);
}

void JSWSkinPanel::Init(CString skinPath, CRect* rect, INT jobKind) {
  m_strSkinPath = skinPath;
  m_nJobKind = jobKind;
  JswUseResourceDll(m_strSkinPath);

  // The shape picture keeps its own region; the window gets a copy.
  if (m_hWindowRgn) ::DeleteObject(m_hWindowRgn);
  m_hWindowRgn = nullptr;
  if (HRGN shape = m_ShapeBmp.LoadTransparent(2005, kTransparent, rect)) {
    m_hWindowRgn = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(m_hWindowRgn, shape, nullptr, RGN_COPY);
  }
  if (m_Background.m_hWnd) {
    // Composed once and kept: the background is redrawn at every progress
    // step and never changes while the skin is worn.
    m_Background.SetSaveBmp(TRUE);
    m_Background.Initialize(2005, kTransparent, CTransStaticBmp::InParent);
  }

  if (LoadText(9006) == "Yes") {
    // One bracket at a time: the caption comes from the resource library.
    JswReleaseResourceDll(m_strSkinPath);
    JswUseResourceDll(jobstatus::ResourceLibraryPath());
    const CString caption = LoadText(m_nJobKind == 2 ? 64 : m_nJobKind == 3 ? 67 : 36);
    if (m_CancelButton.m_hWnd) m_CancelButton.SetWindowText(caption);
    JswReleaseResourceDll(jobstatus::ResourceLibraryPath());
    JswUseResourceDll(m_strSkinPath);
  }

  if (m_CancelButton.m_hWnd) m_CancelButton.Initialize(2078, 2077, 2076, kTransparent, jobstatus::kWhite);
  if (m_OptionsButton.m_hWnd) m_OptionsButton.Initialize(2009, 2079, 2008, kTransparent, jobstatus::kWhite);
  m_bFrameButtons = LoadText(9005) != "No";
  if (m_bFrameButtons) {
    if (m_CloseButton.m_hWnd) {
      m_CloseButton.Initialize(1011, 1010, 1009, kTransparent, jobstatus::kWhite);
      m_CloseButton.SetOverlap(TRUE);
    }
    if (m_MinimizeButton.m_hWnd) {
      m_MinimizeButton.Initialize(1014, 1013, 1012, kTransparent, jobstatus::kWhite);
      m_MinimizeButton.SetOverlap(TRUE);
    }
  }
  if (m_Percentage.m_hWnd) m_Percentage.Initialize();
  if (m_CancelButton.m_hWnd) m_CancelButton.SetOverlap(TRUE);
  if (m_OptionsButton.m_hWnd) m_OptionsButton.SetOverlap(TRUE);

  m_nFillDirection = FillDirectionOf(LoadText(9000));
  if (m_ProgressBar.m_hWnd) {
    m_ProgressBar.SetFillDirection(m_nFillDirection);
    m_ProgressBar.InitializeBmp(2074, kTransparent);
  }
  JswReleaseResourceDll(m_strSkinPath);
}

// The controls hold their pictures; the skin library stays loaded by the
// window for as long as it wears it, so drawing needs no load of its own.
void JSWSkinPanel::DrawSkin(CDC* pDC) {
  if (m_Background.m_hWnd) m_Background.DrawBmp(pDC);
  if (m_ProgressBar.m_hWnd) m_ProgressBar.DrawProgressCtrl(pDC);
  if (m_Percentage.m_hWnd) m_Percentage.DrawPercentageCtrl(pDC);
  if (m_CancelButton.m_hWnd) m_CancelButton.DrawButton(pDC);
  if (m_OptionsButton.m_hWnd) m_OptionsButton.DrawButton(pDC);
  if (m_bFrameButtons) {
    if (m_CloseButton.m_hWnd) m_CloseButton.DrawButton(pDC);
    if (m_MinimizeButton.m_hWnd) m_MinimizeButton.DrawButton(pDC);
  }
}

void JSWSkinPanel::SetPercent(INT percent) {
  m_Percentage.UpdatePercent(percent);
  if (m_ProgressBar.m_hWnd) m_ProgressBar.SetPos(percent);
  m_nPercent = percent;
}

HRGN JSWSkinPanel::GetSkinRegion() {
  HRGN region = m_hWindowRgn;
  m_hWindowRgn = nullptr;
  return region;
}
