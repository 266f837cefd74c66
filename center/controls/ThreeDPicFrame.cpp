/*
 * Fills, empties and sizes one picture frame and reports each step to its parent window by
 * message. Initialize must run first on an existing window: it records the place and size from
 * which SizeThreeDPicFrame works out every later shape. DropFile and OnLButtonDown both send the
 * click message before they make the frame active. Template items are kept as copies that the
 * frame owns and releases.
 */
#include "center/controls/ThreeDPicFrame.h"

#include "center/controls/ChainText.h"
#include "center/controls/ItemTexts.h"
#include "center/util/templates/QZVTemplate.h"
#include "ui/util/UtilityExports.h"

#include <cmath>
#include <cstdlib>
#include <new>

namespace {

constexpr UINT kDropReplaceText = 24109;
constexpr UINT kDropReplaceCaption = 24110;
constexpr WORD kNoActiveType = 9;

}  // namespace

BEGIN_MESSAGE_MAP(CThreeDPicFrame, CGUIPicFrame)
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_MESSAGE(CGUIFrameCtrl::kFrameFilledMessage, OnFrameFilled)
END_MESSAGE_MAP()

void CThreeDPicFrame::ItemDeleter::operator()(TemplateItem* item) const {
  CQZVTemplate().DeleteTemplateItem(item);
  delete item;
}

CThreeDPicFrame::CThreeDPicFrame() = default;

CThreeDPicFrame::~CThreeDPicFrame() {
  m_pFilledItem.reset();
  m_dropTarget.Revoke();
}

int CThreeDPicFrame::Initialize(CWnd* owner) {
  int result = 0;
  if (owner && m_hWnd) {
    // Each step runs only if the one before it succeeded, so a failed style change registers no
    // drop target and makes no frame.
    result = ModifyStyle(0, BS_OWNERDRAW) && m_dropTarget.Register(this) && CreatePicFrame(owner, 0, 1, 1) ? 1 : 0;
  }
  if (m_hWnd) {
    CRect own, parent(0, 0, 0, 0);
    GetWindowRect(&own);
    if (CWnd* up = GetParent()) up->GetWindowRect(&parent);
    m_nControlX = std::abs(parent.left - own.left);
    m_nControlY = std::abs(parent.top - own.top);
    m_rcSaved = own;
    ScreenToClient(&m_rcSaved);
  }
  return result;
}

// The point is in client coordinates. The right and bottom edges lie outside: a 120 x 120 frame
// without borders holds (119, 119) but not (120, 120), and (-1, -1) is never inside.
int CThreeDPicFrame::FindControl(CPoint point) {
  CRect place;
  GetWindowRect(&place);
  ScreenToClient(&place);
  return place.PtInRect(point) ? 1 : 0;
}

// ------------------------------------------------------------ the item

int CThreeDPicFrame::CopyTemplateItem(TemplateItem* from, TemplateItem& to) {
  return center::controls::copyItemWithinLengths(from, to);
}

void CThreeDPicFrame::DeleteTemplateItem(TemplateItem* item) {
  if (item == nullptr) return;
  CQZVTemplate().DeleteTemplateItem(item);
  // The lengths must not outlive the texts they measure.
  item->iszPathStr = item->iszTextSize = item->iszBkgndPathStr = item->iszReserved = 0;
}

// The frame keeps ownership: the pointer holds until the next call or the frame's end, and the
// caller must not delete it. The answer is null when the copy fails, and the previous one is gone
// by then too.
TemplateItem* CThreeDPicFrame::GetFilledTemplateItem() {
  m_pFilledItem.reset();
  auto* fresh = new (std::nothrow) TemplateItem{};
  if (fresh == nullptr) return nullptr;
  if (!CopyTemplateItem(GetTemplateItem(), *fresh)) {
    delete fresh;
    return nullptr;
  }
  m_pFilledItem.reset(fresh);
  return fresh;
}

void CThreeDPicFrame::SetTemplateItemData(TemplateItem* item) {
  if (item == nullptr) return;
  TemplateItem copy{};
  // The copy comes before the old item is released, so a failed copy leaves the frame's item as it
  // was. On success m_item takes over the copy's texts, which is why they are not released here.
  if (!CopyTemplateItem(item, copy)) return;
  DeleteTemplateItem(&m_item);
  m_item = copy;
  if (m_item.iRotationImageText == -1) {
    m_bAutoRotate = 1;
    m_nRotation = 0;
    m_item.iRotationImageText = 0;
  }
  SizeThreeDPicFrame();
  if (m_item.lpTextStr != nullptr) CreateBitmap(CString(m_item.lpTextStr), nullptr, nullptr, 0);
}

// Works from the saved size, not the present one, so repeated calls do not shrink the frame step
// by step. With 120 x 120 saved at (340, 10), a 60 x 40 item gives height 80 and top 10 + 120 - 80
// = 50, while a 30 x 60 item gives width 60 at the saved corner.
void CThreeDPicFrame::SizeThreeDPicFrame() {
  const double dw = m_item.outFRect.right - m_item.outFRect.left;
  const double dh = m_item.outFRect.bottom - m_item.outFRect.top;
  // An item without width or height gives no aspect: the frame keeps its size.
  if (!(dw > 0) || !(dh > 0) || !std::isfinite(dw) || !std::isfinite(dh) || !m_hWnd) return;
  const int W = m_rcSaved.Width(), H = m_rcSaved.Height();
  if (dw >= dh) {
    const int h = static_cast<int>(H * dh / dw);
    SetWindowPos(nullptr, m_nControlX, m_nControlY + H - h, W, h, SWP_NOZORDER);
  } else {
    const int w = static_cast<int>(W * dw / dh);
    SetWindowPos(nullptr, m_nControlX, m_nControlY, w, H, SWP_NOZORDER);
  }
}

// ------------------------------------------------------------ dropping

int CThreeDPicFrame::GetWriteConfirmation() {
  if (IsEmpty()) return IDYES;
  return QzvMessageBox(m_hWnd, center::controls::chainText(kDropReplaceText), center::controls::chainText(kDropReplaceCaption), MB_YESNO);
}

void CThreeDPicFrame::PostFrameSelected() {
  // The message carries the active flag in the low word and the type in the high word.
  const WORD type = m_bActive ? static_cast<WORD>(m_item.dwType) : kNoActiveType;
  if (CWnd* parent = GetParent()) parent->PostMessage(kFrameChosen, MAKELONG(m_bActive ? 1 : 0, type), 1);
}

// A point outside the frame loads the file without a question. Inside, result starts at 1, so the
// answer No skips the loading but still reports and activates the frame; only a failed load
// returns 0 and tells the parent nothing.
int CThreeDPicFrame::DropFile(const CString& file, CPoint point) {
  const int inside = FindControl(point);
  int result = inside;
  if (!inside || GetWriteConfirmation() == IDYES) result = CreateBitmap(file, nullptr, nullptr, 0);
  if (result == 0) return 0;
  if (CWnd* parent = GetParent()) parent->SendMessage(kThreeDFrameClicked, 0, 0);
  PostFrameSelected();
  MakeActive(1, 1);
  return result;
}

void CThreeDPicFrame::Clear() {
  // The active flag is read before the picture is deleted, and an inactive frame is cleared
  // without a message.
  if (m_bActive) {
    if (CWnd* parent = GetParent()) parent->PostMessage(kAlbumFilled, 0, 0);
  }
  DeleteBitmap();
  DestroyPopupMenu();
}

// --------------------------------------------------------------- mouse

void CThreeDPicFrame::OnLButtonDown(UINT flags, CPoint point) {
  UpdatePicRect(flags, point);
  if (!IsEmpty()) {
    CWnd* parent = GetParent();
    if (parent) parent->SendMessage(kThreeDFrameClicked, 0, 0);
    MakeActive(1, 1);
    if (parent) parent->SendMessage(kFrameSelected, 0, 0);
  }
  Default();
}

void CThreeDPicFrame::OnRButtonDown(UINT, CPoint point) {
  Default();
  if (IsEmpty()) return;
  CreateFramePopupMenu();
  if (!m_menu.m_hMenu) return;
  SetPopupMenuChecks();
  // TrackPopupMenu takes screen coordinates, while the mouse message gives client ones.
  CPoint screen = point;
  ClientToScreen(&screen);
  m_menu.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

LRESULT CThreeDPicFrame::OnFrameFilled(WPARAM, LPARAM) {
  // Both parameters are 0 here, unlike the message from PostFrameSelected, whose last parameter is
  // 1.
  if (CWnd* parent = GetParent()) parent->SendMessage(kFrameChosen, 0, 0);
  return 0;
}
