/*
 * Makes a slider look transparent by replacing the white in its drawing with a kept copy of its
 * parent's pixels. The custom-draw handler drives this: just before the channel is drawn it has
 * the copy made, if there is none yet, and mixes it into the slider's device context. The copy
 * lives in a memory context whose handle also serves as the sign that a copy exists. It is
 * released when the window is destroyed or, failing that, by the destructor.
 */
#include "center/controls/YvqSliderCtrl.h"

namespace {
// Only this exact colour lets the background through; a nearly white pixel stays as drawn.
constexpr COLORREF kSliderWhite = RGB(255, 255, 255);
}  // namespace

BEGIN_MESSAGE_MAP(CYvqSliderCtrl, CSliderCtrl)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
ON_WM_ERASEBKGND()
ON_WM_MOUSEWHEEL()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CYvqSliderCtrl::CYvqSliderCtrl() = default;

CYvqSliderCtrl::~CYvqSliderCtrl() { ReleaseBackground(); }

void CYvqSliderCtrl::OnDestroy() {
  ReleaseBackground();
  CSliderCtrl::OnDestroy();
}

// May be called twice, from OnDestroy and the destructor; the second call finds no context and
// returns.
void CYvqSliderCtrl::ReleaseBackground() {
  if (!m_dcBackground.m_hDC) return;
  // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
  // first.
  if (m_pOldBitmap) m_dcBackground.SelectObject(m_pOldBitmap);
  m_pOldBitmap = nullptr;
  m_dcBackground.DeleteDC();
  m_bmpBackground.DeleteObject();
}

void CYvqSliderCtrl::KeepBackground() {
  if (m_dcBackground.m_hDC) return;
  CWnd* parent = GetParent();
  if (!parent) return;
  CRect place;
  GetWindowRect(&place);
  parent->ScreenToClient(&place);
  CClientDC parentDC(parent);
  if (!m_dcBackground.CreateCompatibleDC(&parentDC)) return;
  if (!m_bmpBackground.CreateCompatibleBitmap(&parentDC, place.Width(), place.Height())) {
    // Without the context the next channel paint tries again, and this one keeps the default
    // drawing.
    m_dcBackground.DeleteDC();
    return;
  }
  m_pOldBitmap = m_dcBackground.SelectObject(&m_bmpBackground);
  m_dcBackground.BitBlt(0, 0, place.Width(), place.Height(), &parentDC, place.left, place.top, SRCCOPY);
}

void CYvqSliderCtrl::ShowBackgroundThrough(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  const int width = client.Width(), height = client.Height();
  CDC scratch, mask;
  CBitmap scratchBitmap, maskBitmap;
  if (!scratch.CreateCompatibleDC(dc) || !mask.CreateCompatibleDC(dc)) return;
  if (!scratchBitmap.CreateCompatibleBitmap(dc, width, height) ||
      !maskBitmap.CreateBitmap(width, height, 1, 1, nullptr))
    return;
  CBitmap* oldScratch = scratch.SelectObject(&scratchBitmap);
  CBitmap* oldMask = mask.SelectObject(&maskBitmap);
  // What the default drawing has put there so far, and where it is white.
  scratch.BitBlt(0, 0, width, height, dc, 0, 0, SRCCOPY);
  const COLORREF background = scratch.SetBkColor(kSliderWhite);
  // Copying to one bit per pixel sets the bits equal to the source's background colour, so white
  // becomes 1 and the rest 0.
  mask.BitBlt(0, 0, width, height, &scratch, 0, 0, SRCCOPY);
  scratch.SetBkColor(background);
  // The background, then the drawing over it but for its white pixels:
  // (background ^ drawing) & mask ^ drawing.
  dc->BitBlt(0, 0, width, height, &m_dcBackground, 0, 0, SRCCOPY);
  // These colours turn the mask's 0 into black and 1 into white. A white pixel then ends as the
  // background, any other as 0 ^ drawing, the drawing itself.
  const COLORREF text = dc->SetTextColor(RGB(0, 0, 0));
  const COLORREF back = dc->SetBkColor(kSliderWhite);
  dc->BitBlt(0, 0, width, height, &scratch, 0, 0, SRCINVERT);
  dc->BitBlt(0, 0, width, height, &mask, 0, 0, SRCAND);
  dc->BitBlt(0, 0, width, height, &scratch, 0, 0, SRCINVERT);
  dc->SetTextColor(text);
  dc->SetBkColor(back);
  // The bitmaps are destroyed before the contexts, so they must be deselected here.
  scratch.SelectObject(oldScratch);
  mask.SelectObject(oldMask);
}

void CYvqSliderCtrl::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(header);
  switch (draw->dwDrawStage) {
    // Without this answer the control would send no notice for the channel.
    case CDDS_PREPAINT:
      *result = CDRF_NOTIFYITEMDRAW;
      return;
    case CDDS_ITEMPREPAINT:
      if (draw->dwItemSpec == TBCD_CHANNEL) {
        KeepBackground();
        if (m_dcBackground.m_hDC) ShowBackgroundThrough(CDC::FromHandle(draw->hdc));
      }
      *result = CDRF_DODEFAULT;
      return;
    default:
      return;
  }
}
