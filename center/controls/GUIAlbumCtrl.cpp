/*
 * Shows an album page as a set of picture and text frames built from a template, and keeps the
 * other pages as stored templates. CreateTemplateControls tears down the shown frames, copies the
 * template, sizes the window to the paper and makes new frames, to which it gives stored or
 * carried-over contents. Before a page is left, counted or handed out, UpdateCurrentTemplate
 * writes it back into the page list, so that call has to come before any change of the page
 * number. Frames report being filled or emptied by message; the album counts this and tells its
 * parent. Drawing is done in the parent's coordinates, so a repaint is asked of the parent, not of
 * the album window.
 */
#include "center/controls/GUIAlbumCtrl.h"

#include "center/controls/AlbumDeleteWarningDlg.h"
#include "center/controls/ChainText.h"
#include "center/controls/ColourChoice.h"
#include "center/controls/GUIPicFrame.h"
#include "center/controls/GUITextFrame.h"
#include "center/controls/ItemTexts.h"
#include "center/util/IPTKInterface.h"
#include "ui/util/CColourPopup.h"
#include "ui/util/UtilityExports.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace {

// The message number is known only at run time, so the message map refers to this variable rather
// than to a constant.
const UINT kColourSelected = ColourSelectedMessage();

// The host program's string: the caption of the number boxes.
constexpr UINT kHostCaption = 65;

int roundHalfUp(double value) { return static_cast<int>(value + 0.5); }

}  // namespace

BEGIN_MESSAGE_MAP(CGUIAlbumCtrl, CButton)
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_COMMAND(CGUIAlbumCtrl::kClearAllCommand, OnClearAllFrames)
ON_COMMAND(CGUIAlbumCtrl::kShowWholeCommand, OnShowWholeImages)
ON_COMMAND(CGUIAlbumCtrl::kResizeAllCommand, OnResizeAllImages)
ON_COMMAND(CGUIAlbumCtrl::kOriginalSizeCommand, OnShowOriginalSizeImages)
ON_COMMAND(CGUIAlbumCtrl::kCustomTemplateCommand, OnCustomTemplate)
ON_COMMAND(CGUIAlbumCtrl::kBackgroundColourCommand, OnBackgroundColor)
ON_COMMAND(CGUIAlbumCtrl::kShowBorderCommand, OnShowBorder)
ON_COMMAND(CGUIAlbumCtrl::kBorderColourCommand, OnBorderColor)
ON_COMMAND(CGUIAlbumCtrl::kThinBorderCommand, OnThinBorder)
ON_COMMAND(CGUIAlbumCtrl::kMediumBorderCommand, OnMediumBorder)
ON_COMMAND(CGUIAlbumCtrl::kThickBorderCommand, OnThickBorder)
ON_REGISTERED_MESSAGE(kColourSelected, OnColorChangedMsg)
ON_MESSAGE(CGUIFrameCtrl::kFrameFilledMessage, OnFrameFilled)
ON_MESSAGE(CGUIFrameCtrl::kFrameEmptiedMessage, OnFrameEmpty)
END_MESSAGE_MAP()

CGUIAlbumCtrl::CGUIAlbumCtrl() = default;

// Frames go first, then the stored pages and the list last handed out. FreeAlbumList gets 0 so
// that no page message is sent to the parent while the album is being destroyed.
CGUIAlbumCtrl::~CGUIAlbumCtrl() {
  ClearTemplateControls();
  FreeAlbumList(0);
  FreeTemplateList(m_pHandedOut);
  m_pHandedOut = nullptr;
  DestroyPopupMenu();
}

// Registration is tied to a window handle, so the album window must already exist when this is
// called.
void CGUIAlbumCtrl::InitializeDragDrop() {
  m_dropTarget.Register(this);
  m_dropTarget.SetOwner(this);
}

// Bits are added before they are removed, so a bit named in both ends up off. The menu is rebuilt
// on each right click, which is when a change becomes visible.
void CGUIAlbumCtrl::ModifyAlbumCtrlStyle(DWORD add, DWORD remove) {
  if (add) m_dwMenuStyle |= add;
  if (remove) m_dwMenuStyle &= ~remove;
}

// Reaches only the picture frames that exist now; AddControl does not repeat these styles for
// frames made later.
void CGUIAlbumCtrl::ModifyPicFrameStyles(DWORD add, DWORD remove) {
  for (int i = 0; i < m_nFrames; ++i)
    if (m_frames[i] && m_frames[i]->GetFrameType() == kTemplateItemPicture) m_frames[i]->ModifyFrameStyle(add, remove);
}

void CGUIAlbumCtrl::ModifyTextFrameStyles(DWORD add, DWORD remove) {
  for (int i = 0; i < m_nFrames; ++i)
    if (m_frames[i] && m_frames[i]->GetFrameType() == kTemplateItemText) m_frames[i]->ModifyFrameStyle(add, remove);
}

// Answers null for any index outside the frames, so the -1 of the find methods can be passed
// straight in.
CGUIFrameCtrl* CGUIAlbumCtrl::GetFrame(int index) const {
  return index >= 0 && index < m_nFrames ? m_frames[index] : nullptr;
}

bool CGUIAlbumCtrl::holdsContent(int index) const {
  CGUIFrameCtrl* frame = GetFrame(index);
  return frame && !frame->IsEmpty();
}

// ------------------------------------------------------------ templates

void CGUIAlbumCtrl::DeleteTemplateItem(TemplateItem* item) { CQZVTemplate().DeleteTemplateItem(item); }

// Frees the template together with what it owns, so a pointer still held to it or to one of its
// items must not be used afterwards.
void CGUIAlbumCtrl::DeleteTemplate(QZVTemplate* t) { CQZVTemplate().DeleteTemplate(t, 1); }

int CGUIAlbumCtrl::CopyTemplateItem(TemplateItem* from, TemplateItem& to) {
  return center::controls::copyItemWithinLengths(from, to);
}

// Makes a deep copy. With fromFrames set, each item is read from the live frame of the same index,
// which holds what the user has placed since the template was stored; an item without a frame is
// read from the template. Answers null if anything fails, after deleting the partial copy.
QZVTemplate* CGUIAlbumCtrl::CopyTemplate(QZVTemplate* t, int fromFrames) {
  if (t == nullptr) return nullptr;
  auto* copy = static_cast<QZVTemplate*>(std::calloc(1, sizeof(QZVTemplate)));
  if (copy == nullptr) return nullptr;
  *copy = *t;
  // The plain structure copy above took over the source's pointers. They are cleared before
  // anything can fail, or deleting a partial copy would free the source's memory.
  copy->lpTemplateItemArray = nullptr;
  copy->lpSumBmpStr = copy->lpBkgndBmpStr = copy->szReserved = nullptr;
  const int items = t->lpTemplateItemArray && t->iNumTemplateItems > 0 ? t->iNumTemplateItems : 0;
  // Counts only the items already filled in, so that a copy given up halfway is deleted no further
  // than it was built.
  copy->iNumTemplateItems = 0;
  bool failed = false;
  try {
    copy->lpSumBmpStr = center::controls::copyItemText(t->lpSumBmpStr, t->iszSumBmpStr);
    copy->iszSumBmpStr = center::controls::itemTextLength(t->lpSumBmpStr, t->iszSumBmpStr);
    copy->lpBkgndBmpStr = center::controls::copyItemText(t->lpBkgndBmpStr, t->iszBkgndBmpStr);
    copy->iszBkgndBmpStr = center::controls::itemTextLength(t->lpBkgndBmpStr, t->iszBkgndBmpStr);
  } catch (const std::bad_alloc&) {
    // The text helpers report lack of memory by an exception and calloc by null; both end in the
    // one clean-up below.
    failed = true;
  }
  // The source's reserved text is not carried over: the copy gets a block of its own with a single
  // zero byte.
  copy->szReserved = static_cast<char*>(std::calloc(1, 1));
  copy->iszReserved = 0;
  if (items > 0) {
    copy->lpTemplateItemArray =
        static_cast<TemplateItem*>(std::calloc(static_cast<std::size_t>(items), sizeof(TemplateItem)));
    if (copy->lpTemplateItemArray == nullptr) failed = true;
  }
  for (int j = 0; !failed && j < items; ++j) {
    TemplateItem* source = &t->lpTemplateItemArray[j];
    CGUIFrameCtrl* frame = fromFrames ? GetFrame(j) : nullptr;
    if (frame) source = frame->GetTemplateItem();
    if (!CopyTemplateItem(source, copy->lpTemplateItemArray[j])) {
      failed = true;
      break;
    }
    // Raised after each finished item. If the third of five fails, the count stands at 2 when the
    // copy is deleted.
    copy->iNumTemplateItems = j + 1;
    // An empty frame that turns its pictures turns the next one too.
    if (frame && frame->GetFrameType() == kTemplateItemPicture && frame->IsEmpty() && frame->GetAutoRotate())
      copy->lpTemplateItemArray[j].iRotationImageText = -1;
  }
  if (failed || copy->szReserved == nullptr) {
    DeleteTemplate(copy);
    return nullptr;
  }
  return copy;
}

// Frees the templates as well as the list, so the list must be their only owner. Null is accepted.
void CGUIAlbumCtrl::FreeTemplateList(CFilledTemplateList* list) {
  if (list == nullptr) return;
  while (!list->IsEmpty()) DeleteTemplate(list->RemoveHead());
  delete list;
}

// All or nothing: if one page cannot be copied, those already copied are freed and the answer is
// null. It reads stored pages only, so the shown page must have been written back before.
CFilledTemplateList* CGUIAlbumCtrl::CopyAlbumList() {
  auto* copy = new (std::nothrow) CFilledTemplateList;
  if (copy == nullptr) return nullptr;
  for (int i = 0; i < static_cast<int>(m_pageList.GetCount()); ++i) {
    QZVTemplate* page = CopyTemplate(m_pageList.GetTemplateAt(i), 0);
    if (page == nullptr || !copy->Add(page)) {
      DeleteTemplate(page);
      FreeTemplateList(copy);
      return nullptr;
    }
  }
  return copy;
}

// Empties the stored pages and the blank template but leaves the shown frames and
// m_pCurrentTemplate alone. The counters return to page 1 of 1 because the page on show still
// counts, even though it is not in the list until it is stored again.
void CGUIAlbumCtrl::FreeAlbumList(int notify) {
  while (!m_pageList.IsEmpty()) DeleteTemplate(m_pageList.RemoveHead());
  DeleteTemplate(m_pBlankTemplate);
  m_pBlankTemplate = nullptr;
  m_nTotalPages = 1;
  m_nCurrentPage = 1;
  if (notify) PostPageUpdateInfo();
}

// The album keeps ownership of the answer, which lives until the next call or the album's end; the
// caller must neither free it nor hold on to it. Null when the copy fails.
CFilledTemplateList* CGUIAlbumCtrl::GetFilledTemplateList() {
  UpdateCurrentTemplate(1);
  FreeTemplateList(m_pHandedOut);
  m_pHandedOut = CopyAlbumList();
  return m_pHandedOut;
}

// Answers the first page, not the shown one, and it lives no longer than the list from
// GetFilledTemplateList. Each call frees the list handed out before.
QZVTemplate* CGUIAlbumCtrl::GetFilledQZVTemplate() {
  CFilledTemplateList* list = GetFilledTemplateList();
  return list && !list->IsEmpty() ? list->GetHead() : nullptr;
}

// Writes the shown page back. A page already in the list is replaced; a new one is appended and
// m_pCurrentTemplate is dropped, the stored copy taking its place. With an empty list and page 1
// shown, index 0 is not valid, so the first call appends; a second call finds index 0 and copies
// from the stored entry.
void CGUIAlbumCtrl::UpdateCurrentTemplate(int fromFrames) {
  const int index = m_nCurrentPage - 1;
  if (m_pageList.IsValidIndex(index)) {
    QZVTemplate* old = m_pageList.GetTemplateAt(index);
    QZVTemplate* stored = CopyTemplate(m_pCurrentTemplate ? m_pCurrentTemplate : old, fromFrames);
    if (stored == nullptr) return;  // the page keeps its last stored state
    m_pageList.SetAt(stored, index);
    // The old entry may be the very source of the copy, so it can go only after the copy has been
    // made and put in its place.
    DeleteTemplate(old);
  } else if (m_pCurrentTemplate) {
    QZVTemplate* stored = CopyTemplate(m_pCurrentTemplate, fromFrames);
    if (stored == nullptr) return;
    m_pageList.Add(stored);
    DeleteTemplate(m_pCurrentTemplate);
    m_pCurrentTemplate = nullptr;
  }
}

// -------------------------------------------------------------- layout

void CGUIAlbumCtrl::SizeAlbumControl(float paperWidth, float paperHeight) {
  // Fits the paper's shape into the area measured at the first layout. For an area of 400 x 300
  // and paper of 8.5 x 11, the full width would need a height of 518, which is more than 300, so
  // the height stays 300 and the width becomes 232.
  SetButtonStyle(BS_OWNERDRAW, FALSE);
  // There is no area to fit into until CreateTemplateControls has measured it.
  if (!m_pInitialRect) return;
  const RECT& initial = *m_pInitialRect;
  const int W = initial.right - initial.left, H = initial.bottom - initial.top;
  int boxW = W, boxH = H;
  // A page without a size keeps the whole area.
  if (paperWidth > 0 && paperHeight > 0) {
    const int h = roundHalfUp(W * static_cast<double>(paperHeight) / paperWidth);
    const int w = roundHalfUp(H * static_cast<double>(paperWidth) / paperHeight);
    if (H >= h) {
      boxH = h;
    } else {
      boxW = w;
    }
  }
  // For orientation 1 the width stays and the height shrinks in the same proportion, centred in
  // the upright box. A box of 232 x 300 gives a height of 232 * 232 / 300 = 179 and a shift down
  // of 60.
  int width = boxW, height = boxH, shift = 0;
  if (m_pCurrentTemplate && m_pCurrentTemplate->iOrientation == 1 && boxH > 0) {
    height = static_cast<int>(static_cast<double>(boxW) * boxW / boxH);
    shift = static_cast<int>(boxH / 2.0 - height / 2.0);
  }
  // The stored rectangle is in the album's own client coordinates; taking off the offsets gives
  // the place in the parent, which a child window is positioned by.
  SetWindowPos(nullptr, initial.left - m_nParentOffsetX, initial.top - m_nParentOffsetY + shift, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Answers 0 for a null item, a full frame array or an unknown type, otherwise what the frame's
// Create answers.
int CGUIAlbumCtrl::AddControl(TemplateItem* item) {
  if (item == nullptr || m_nFrames >= kMaxFrames) return 0;
  CGUIFrameCtrl* frame = nullptr;
  if (item->dwType == kTemplateItemPicture) {
    auto* picture = new CGUIPicFrame;
    picture->SetDragDropEnabled(m_bFrameDragEnabled);
    frame = picture;
    ++m_nPicFrames;
  } else if (item->dwType == kTemplateItemText) {
    CClientDC dc(this);
    frame = new CGUITextFrame(&dc);
  } else {
    return 0;
  }
  // The frame takes its slot before its window is made, so a slot may hold a frame without a
  // window. That is why other loops test m_hWnd, and ClearTemplateControls frees such a frame too.
  m_frames[m_nFrames++] = frame;
  const QZVTemplate* page = m_pCurrentTemplate;
  return frame->Create(item, this, page ? page->iOrientation : 0, page ? page->fTemplateCx : 0,
                       page ? page->fTemplateCy : 0, m_bResizableFrames);
}

// Takes the album back to having no frames, no current template and default border and colours.
// Whoever calls it to change the page must set the border again afterwards.
void CGUIAlbumCtrl::ClearTemplateControls() {
  for (int i = 0; i < m_nFrames; ++i) {
    if (m_frames[i]) {
      // The window goes before its object, which must still be there to receive the messages of
      // its destruction.
      if (m_frames[i]->m_hWnd) m_frames[i]->DestroyWindow();
      delete m_frames[i];
    }
    m_frames[i] = nullptr;
  }
  // The paint order and the two remembered frames are plain pointers to the frames just deleted,
  // so they are dropped with them.
  m_paintOrder.reset();
  m_pRememberedFrame = m_pDragTargetFrame = nullptr;
  DeleteTemplate(m_pCurrentTemplate);
  m_pCurrentTemplate = nullptr;
  m_nFrames = 0;
  m_nPicFrames = 0;
  m_bBorder = 0;
  m_nBorderWidth = 5;
  m_rgbBorder = RGB(0, 0, 0);
  m_rgbBackground = RGB(255, 255, 255);
  m_bBorderColourRequest = m_bBackgroundColourRequest = 0;
}

// With restore set, the contents come from the template itself; without it, the template is a new
// layout and what the frames hold now is dealt out to the new ones. The template must not be
// m_pCurrentTemplate, nor m_pBlankTemplate when restore is 0, since those are deleted before the
// template is read for the last time.
int CGUIAlbumCtrl::CreateTemplateControls(QZVTemplate* tmpl, float paperWidth, float paperHeight, int restore) {
  if (tmpl == nullptr) return 0;
  // Measured once only. Each layout resizes the window, so measuring again would fit the next
  // paper into an already reduced area.
  if (!m_pInitialRect) {
    CRect window;
    GetWindowRect(&window);
    // Where the album stands in its parent's client area: it keeps that
    // place through every layout.
    CRect inParent = window;
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&inParent);
    ScreenToClient(&window);
    m_pInitialRect = std::make_unique<RECT>(window);
    // For an album without an edge of its own at 20, 30 in its parent, the client rectangle starts
    // at 0, 0 and the offsets are -20 and -30; SizeAlbumControl subtracts them and gets 20, 30
    // back.
    m_nParentOffsetX = window.left - inParent.left;
    m_nParentOffsetY = window.top - inParent.top;
  }
  // Read before ClearTemplateControls sets the frame count to 0.
  const int carried = restore ? tmpl->iNumTemplateItems : m_nFrames;
  // Restarts before the new frames are made, because OnFrameFilled raises it again as they report
  // their contents.
  m_nFilledFrames = 0;

  // The items of the frames shown now, in reading order, to deal out.
  std::vector<TemplateItem> kept;
  // Full copies are needed here: the frames that own the items are deleted a few lines below.
  if (!restore && m_nFrames > 0) {
    for (int f = FindNextControl(-1, -1); f >= 0 && static_cast<int>(kept.size()) < carried;
         f = FindNextControl(f, -1)) {
      TemplateItem copy{};
      if (CopyTemplateItem(m_frames[f]->GetTemplateItem(), copy)) kept.push_back(copy);
    }
  }
  const bool framesBefore = m_nFrames > 0;

  ClearTemplateControls();
  // The empty layout is kept for AddPage. Restoring a stored page leaves it as it is, or new pages
  // would start with that page's contents.
  if (!restore) {
    DeleteTemplate(m_pBlankTemplate);
    m_pBlankTemplate = CopyTemplate(tmpl, 0);
  }
  m_pCurrentTemplate = CopyTemplate(tmpl, 0);
  m_nFrames = m_nPicFrames = 0;
  // A new layout starts afresh, so the first drop on it is not taken for a repeat of the last one.
  m_strLastDropped.Empty();

  // Remembered for turning and adding pages, which rebuild the frames with the same paper.
  m_fPaperWidth = paperWidth;
  m_fPaperHeight = paperHeight;
  // Comes after m_pCurrentTemplate is set, because its orientation decides the shape.
  SizeAlbumControl(paperWidth, paperHeight);
  for (int i = 0; tmpl->lpTemplateItemArray && i < tmpl->iNumTemplateItems; ++i)
    AddControl(&tmpl->lpTemplateItemArray[i]);

  // A stored item has content when its path or text, by its type, has a length above 0; items of
  // other types never do.
  auto carriesContent = [](TemplateItem& item) {
    if (item.dwType == kTemplateItemPicture)
      return center::controls::itemTextLength(item.lpPathStr, item.iszPathStr) > 0;
    if (item.dwType == kTemplateItemText) return center::controls::itemTextLength(item.lpTextStr, item.iszTextSize) > 0;
    return false;
  };
  if (restore && carried >= 1 && m_nFrames > 0) {
    for (int f = FindNextControl(-1, -1); f >= 0; f = FindNextControl(f, -1)) {
      // The frame's index doubles as the item's index, so an index past the template's items is
      // passed over.
      if (f >= carried || f >= tmpl->iNumTemplateItems) continue;
      TemplateItem& item = tmpl->lpTemplateItemArray[f];
      if (!carriesContent(item)) continue;
      // A frame made from the item already shows it with its settings;
      // loading the same picture again would only decode it twice.
      CString shown;
      if (item.dwType == kTemplateItemPicture && m_frames[f]->GetFrameFileName(shown) &&
          shown == CString(item.lpPathStr, center::controls::itemTextLength(item.lpPathStr, item.iszPathStr)))
        continue;
      m_frames[f]->CreateBitmap(CString(), nullptr, &item, 0);
    }
    m_bBorder = tmpl->bBorder ? 1 : 0;
    m_rgbBorder = tmpl->rgbBorder;
    m_nBorderWidth = tmpl->iBorderWidth;
  } else if (!restore && framesBefore) {
    // Pictures and texts are dealt separately, each to the next frame of its own type in reading
    // order. With picture A, text T and picture B kept and a layout of one picture and two text
    // frames, A and T are placed and B is left out.
    int nextPicture = FindNextControl(-1, kTemplateItemPicture);
    int nextText = FindNextControl(-1, kTemplateItemText);
    for (TemplateItem& item : kept) {
      if (nextPicture < 0 && nextText < 0) break;
      int* next = item.dwType == kTemplateItemPicture ? &nextPicture
                  : item.dwType == kTemplateItemText  ? &nextText
                                                      : nullptr;
      if (next == nullptr || *next < 0) continue;
      // An empty item is not loaded but still uses up its frame, so gaps between the pictures stay
      // where they were.
      if (carriesContent(item)) m_frames[*next]->CreateBitmap(CString(), nullptr, &item, 0);
      *next = FindNextControl(*next, static_cast<int>(item.dwType));
    }
    // ClearTemplateControls has put the defaults back, so the border is taken from the new
    // template.
    m_bBorder = tmpl->bBorder ? 1 : 0;
    m_rgbBorder = tmpl->rgbBorder;
    m_nBorderWidth = tmpl->iBorderWidth;
  }
  // The kept items own their texts; they are freed only after the last one has been dealt.
  for (TemplateItem& item : kept) DeleteTemplateItem(&item);
  // Needs the complete set of frames, since it looks up each z-order among them.
  rebuildPaintOrder();
  UnActivateAllFrames();
  return 1;
}

// --------------------------------------------------------------- pages

void CGUIAlbumCtrl::PostPageUpdateInfo() {
  // Repaints the album's area in the parent and tells it the page numbers, the total in the low
  // word: page 2 of 5 sends 5 low and 2 high. The message is sent, not posted, so the parent has
  // handled it on return.
  if (CWnd* parent = GetParent()) {
    CRect rect;
    GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    parent->InvalidateRect(&rect, TRUE);
    parent->SendMessage(kPageInfoMessage, MAKEWPARAM(m_nTotalPages, m_nCurrentPage), 0);
  }
}

// Pages count from 1 and list entries from 0. With fromFrames 0 the page being left is stored from
// m_pCurrentTemplate alone, for a caller whose frames no longer match the current page number.
void CGUIAlbumCtrl::SetCurrentPage(int page, int fromFrames) {
  BeginWaitCursor();
  // Must run before the number changes, or the old page would be stored over the new one.
  UpdateCurrentTemplate(fromFrames);
  m_nCurrentPage = page;
  if (QZVTemplate* stored = m_pageList.GetTemplateAt(page - 1))
    CreateTemplateControls(stored, m_fPaperWidth, m_fPaperHeight, 1);
  PostPageUpdateInfo();
  EndWaitCursor();
}

// On the last page this adds a page, and does nothing once AddPage finds kMaxPages reached.
void CGUIAlbumCtrl::NextPage() {
  if (m_nCurrentPage >= m_nTotalPages) {
    AddPage();
  } else {
    SetCurrentPage(m_nCurrentPage + 1, 1);
  }
}

void CGUIAlbumCtrl::PreviousPage() {
  if (m_nCurrentPage > 1) SetCurrentPage(m_nCurrentPage - 1, 1);
}

// Expects the last page to be shown, as NextPage sees to, because both counters rise by one. The
// new page enters the list only when UpdateCurrentTemplate next runs and appends it.
void CGUIAlbumCtrl::AddPage() {
  if (m_nTotalPages >= kMaxPages) return;
  UpdateCurrentTemplate(1);
  ++m_nTotalPages;
  ++m_nCurrentPage;
  // Called with restore set so that the blank template, which is the source here, is not deleted
  // during the rebuild.
  if (m_pBlankTemplate) CreateTemplateControls(m_pBlankTemplate, m_fPaperWidth, m_fPaperHeight, 1);
  PostPageUpdateInfo();
}

// Deleting page 2 of 3 leaves the old pages 1 and 3: page 1 is made current for a moment, then
// SetCurrentPage(2) shows the old page 3. Deleting the last page shows the one before it; deleting
// the first shows the old second page as page 1.
void CGUIAlbumCtrl::DeletePage() {
  if (m_nTotalPages <= 1 || DisplayDeleteWarning() != IDYES) return;
  // A page just added may not be in the list yet; storing it first gives the removal an entry to
  // work on.
  UpdateCurrentTemplate(1);
  const int p = m_nCurrentPage;
  QZVTemplate* stored = m_pageList.GetTemplateAt(p - 1);
  if (stored == nullptr) return;
  POSITION at = m_pageList.FindIndex(p - 1);
  m_pageList.RemoveAt(at);
  DeleteTemplate(stored);
  const bool middle = p > 1 && p < m_nTotalPages;
  --m_nTotalPages;
  if (p > 1) m_nCurrentPage = p - 1;
  QZVTemplate* shown = m_pageList.GetTemplateAt(m_nCurrentPage - 1);
  if (shown == nullptr) return;
  // SetCurrentPage begins by storing m_pCurrentTemplate under the current number. Both it and the
  // frames still describe the deleted page, so the template is replaced first and the frames are
  // left out by the 0.
  DeleteTemplate(m_pCurrentTemplate);
  m_pCurrentTemplate = CopyTemplate(shown, 0);
  SetCurrentPage(middle ? p : m_nCurrentPage, 0);
}

// Answers 1 when the paper may change, at once if no page is stored, and 0 when the size is the
// same or the user declines. After a yes, the frames of page 1 stay on show while all stored pages
// are dropped.
int CGUIAlbumCtrl::SetPaperSize(DWORD paperSize) {
  if (m_pageList.IsEmpty()) return 1;
  if (static_cast<DWORD>(m_pageList.GetHead()->iPaperSize) == paperSize) return 0;
  if (DisplayPaperSizeWarning() != IDYES) return 0;
  SetCurrentPage(1, 1);
  FreeAlbumList(1);
  return 1;
}

// -------------------------------------------------------------- frames

unsigned long long CGUIAlbumCtrl::positionKey(int index) const {
  // The top goes above the low 16 bits and the left edge below, so keys sort by row, then from
  // left to right: top 2, left 300 gives 131372, which comes before top 3, left 0 with 196608.
  CRect rect;
  m_frames[index]->GetWindowRect(&rect);
  const_cast<CGUIAlbumCtrl*>(this)->ScreenToClient(&rect);
  return (static_cast<DWORD>(rect.top & 0xFFFF) << 16) + static_cast<DWORD>(rect.left);
}

// Finds the frame that follows `from` in reading order, with the z-order deciding between equal
// positions. It looks for the smallest key beyond the starting one, so the order follows where the
// frames stand now, not their index. Type -1 accepts every type, and -1 is the answer after the
// last frame.
int CGUIAlbumCtrl::FindNextControl(int from, int type) {
  unsigned long long startKey = 0;
  // Starting at -1 lets a frame at position 0, 0 with z-order 0 count as coming after the start.
  long long startZ = -1;
  if (from >= 0 && from < m_nFrames) {
    startKey = positionKey(from);
    startZ = m_frames[from]->GetZorder();
  }
  int best = -1;
  unsigned long long bestKey = 0;
  long long bestZ = 0;
  for (int i = 0; i < m_nFrames; ++i) {
    if (i == from || !m_frames[i]) continue;
    if (type != -1 && m_frames[i]->GetFrameType() != static_cast<DWORD>(type)) continue;
    const unsigned long long key = positionKey(i);
    const long long z = m_frames[i]->GetZorder();
    const bool after = key > startKey || (key == startKey && z > startZ);
    if (!after) continue;
    if (best < 0 || key < bestKey || (key == bestKey && z < bestZ)) {
      best = i;
      bestKey = key;
      bestZ = z;
    }
  }
  return best;
}

// Takes a point in the album's client coordinates. Of the frames under it, the one with the lowest
// z-order wins, as that one is painted last and lies on top. `type` is written only when a frame
// is found.
int CGUIAlbumCtrl::FindControl(CPoint point, DWORD* type) {
  int found = -1;
  int best = m_nFrames - 1;
  for (int i = m_nFrames - 1; i >= 0; --i) {
    if (!m_frames[i] || !m_frames[i]->m_hWnd) continue;
    CRect rect;
    m_frames[i]->GetWindowRect(&rect);
    ScreenToClient(&rect);
    if (!rect.PtInRect(point) || m_frames[i]->GetZorder() > best) continue;
    best = m_frames[i]->GetZorder();
    found = i;
  }
  if (found >= 0 && type) *type = m_frames[found]->GetFrameType();
  return found;
}

// Lists the frames from the highest z-order down to 0, so painting in this order puts z-order 0 on
// top; three frames are listed as 2, 1, 0. It has to be built again whenever frames or their
// z-orders change. A z-order that no frame has leaves a null slot, which drawing skips.
void CGUIAlbumCtrl::rebuildPaintOrder() {
  m_paintOrder.reset();
  if (m_nFrames <= 0) return;
  m_paintOrder = std::make_unique<CGUIFrameCtrl*[]>(static_cast<std::size_t>(m_nFrames));
  for (int i = 0; i < m_nFrames; ++i) {
    m_paintOrder[i] = nullptr;
    for (int f = 0; f < m_nFrames; ++f) {
      if (m_frames[f] && m_frames[f]->GetZorder() == m_nFrames - 1 - i) {
        m_paintOrder[i] = m_frames[f];
        break;
      }
    }
  }
}

// Type 9 counts empty picture and text frames together; another value counts that type only.
int CGUIAlbumCtrl::GetNumEmptyFrames(DWORD type) {
  int empty = 0;
  for (int i = 0; i < m_nFrames; ++i) {
    if (!m_frames[i]) continue;
    if (type != 9 && m_frames[i]->GetFrameType() != type) continue;
    const DWORD kind = m_frames[i]->GetFrameType();
    if ((kind == kTemplateItemPicture || kind == kTemplateItemText) && m_frames[i]->IsEmpty()) ++empty;
  }
  return empty;
}

int CGUIAlbumCtrl::GetActiveControl() {
  for (int i = 0; i < m_nFrames; ++i)
    if (m_frames[i] && m_frames[i]->IsActive() == 1) return i;
  return -1;
}

CGUIFrameCtrl* CGUIAlbumCtrl::GetActiveFrame() { return GetFrame(GetActiveControl()); }

int CGUIAlbumCtrl::WhoIsDoingDragDrop() {
  for (int i = 0; i < m_nFrames; ++i)
    if (m_frames[i] && m_frames[i]->IsDoingDragDrop() == 1) return i;
  return -1;
}

// Null just switches every frame off. The others are switched off first, so two frames are not
// active together.
void CGUIAlbumCtrl::activateOnly(CGUIFrameCtrl* frame, int repaint) {
  for (int i = 0; i < m_nFrames; ++i)
    if (m_frames[i] && m_frames[i] != frame && m_frames[i]->IsActive()) m_frames[i]->MakeActive(0, repaint);
  if (frame) frame->MakeActive(1, repaint);
}

// `notify` also decides whether the frames repaint.
void CGUIAlbumCtrl::MakeActiveFrame(CGUIFrameCtrl* frame, int notify) {
  activateOnly(frame, notify);
  if (notify) PostFrameSelected();
}

// Moves the highlight while a drag passes over the frames, and remembers which frame was active
// before it.
void CGUIAlbumCtrl::ChangeActiveFrame(int index) {
  CGUIFrameCtrl* frame = GetFrame(index);
  if (!frame) return;
  // Both pointers null marks the first call. Testing the drag target too matters when no frame was
  // active: otherwise the second call would remember a frame that was merely passed over.
  if (!m_pRememberedFrame && !m_pDragTargetFrame) m_pRememberedFrame = GetActiveFrame();
  if (m_pDragTargetFrame && m_pDragTargetFrame != frame) m_pDragTargetFrame->MakeActive(0, 1);
  m_pDragTargetFrame = frame;
  if (m_pRememberedFrame && m_pRememberedFrame != frame) m_pRememberedFrame->MakeActive(0, 1);
  frame->MakeActive(1, 1);
}

// Ends what ChangeActiveFrame began. The target keeps its highlight if it was the active frame all
// along.
void CGUIAlbumCtrl::RestoreActiveFrame() {
  if (m_pDragTargetFrame && m_pDragTargetFrame != m_pRememberedFrame) m_pDragTargetFrame->MakeActive(0, 1);
  if (m_pRememberedFrame) m_pRememberedFrame->MakeActive(1, 1);
  m_pRememberedFrame = m_pDragTargetFrame = nullptr;
}

// Only picture frames are switched off, so the selection then posted may still name an active text
// frame.
void CGUIAlbumCtrl::UnActivateAllFrames() {
  for (int i = 0; i < m_nFrames; ++i)
    if (m_frames[i] && m_frames[i]->GetFrameType() == kTemplateItemPicture) m_frames[i]->MakeActive(0, 1);
  PostFrameSelected();
}

// Moves the frame to the end of the array and closes the gap: A, B, C, D with B given becomes A,
// C, D, B. Frame indexes change by this, while z-orders and the paint order do not.
void CGUIAlbumCtrl::ArrangeControls(CGUIFrameCtrl* frame) {
  int at = -1;
  for (int i = 0; i < m_nFrames; ++i)
    if (m_frames[i] == frame) at = i;
  if (at < 0) return;
  for (int i = at; i + 1 < m_nFrames; ++i) m_frames[i] = m_frames[i + 1];
  m_frames[m_nFrames - 1] = frame;
}

// Shows or hides the frame windows; which frame is active does not change.
void CGUIAlbumCtrl::SetActive(int show) {
  for (int i = 0; i < m_nFrames; ++i)
    if (m_frames[i] && m_frames[i]->m_hWnd) m_frames[i]->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Without an active frame the parent gets 0xFFFF as index, 9 as type and a null frame. Being
// posted, the message arrives only after the current change is finished.
void CGUIAlbumCtrl::PostFrameSelected() {
  const int index = GetActiveControl();
  CGUIFrameCtrl* frame = GetFrame(index);
  const WORD low = index >= 0 ? static_cast<WORD>(index) : 0xFFFF;
  const WORD high = frame ? static_cast<WORD>(frame->GetFrameType()) : 9;
  if (CWnd* parent = GetParent())
    parent->PostMessage(kFrameSelectedMessage, MAKEWPARAM(low, high), reinterpret_cast<LPARAM>(frame));
}

LRESULT CGUIAlbumCtrl::OnFrameFilled(WPARAM, LPARAM) {
  CWnd* parent = GetParent();
  // The parent hears that the album is no longer empty only on the step from 0 to 1, before it
  // hears of the frame itself.
  if (m_nFilledFrames == 0 && parent) parent->SendMessage(kAlbumFilledMessage, 0, 0);
  ++m_nFilledFrames;
  if (parent) parent->SendMessage(CGUIFrameCtrl::kFrameFilledMessage, 0, 0);
  return 0;
}

LRESULT CGUIAlbumCtrl::OnFrameEmpty(WPARAM, LPARAM lParam) {
  const int before = m_nFilledFrames;
  if (m_nFilledFrames > 0) --m_nFilledFrames;
  // When the last filled frame is emptied, the parent is told that the album is empty, and no
  // other frame is looked for to activate.
  if (before == 1) {
    if (CWnd* parent = GetParent()) parent->SendMessage(kAlbumEmptyMessage, 0, 0);
    return 0;
  }
  auto* frame = reinterpret_cast<CGUIFrameCtrl*>(lParam);
  int index = -1;
  for (int i = 0; i < m_nFrames; ++i)
    if (m_frames[i] == frame) index = i;
  if (index < 0) return 0;
  // Picks the filled frame to activate instead: first downward from the emptied one, then from the
  // end. With five frames and index 2 emptied, the order tried is 1, 0, 4, 3.
  int next = -1;
  for (int i = index - 1; i >= 0 && next < 0; --i)
    if (holdsContent(i)) next = i;
  for (int i = m_nFrames - 1; i > index && next < 0; --i)
    if (holdsContent(i)) next = i;
  if (next >= 0) activateOnly(m_frames[next], 1);
  return 0;
}

// --------------------------------------------------------------- drops

void CGUIAlbumCtrl::DropFiles(CString files, int count, CPoint point, int internal) {
  // `files` holds the names separated by line feeds. A single file goes to the frame under the
  // point, or moves there from another frame when the drag is internal; several files are spread
  // over the picture frames in reading order, turning or adding pages as needed.
  CIPTKInterface toolkit;
  int target = FindControl(point);
  if (count == 1) {
    CString file = files;
    const int end = file.Find('\n');
    if (end >= 0) file = file.Left(end);
    CGUIFrameCtrl* frame = GetFrame(target);
    if (!toolkit.IsValidImageFile(file) || !frame) return;
    if (internal) {
      CGUIFrameCtrl* source = GetFrame(WhoIsDoingDragDrop());
      // A picture let go over its own frame stays as it is; going on would delete what had just
      // been placed.
      if (source && source != frame) {
        frame->CreateBitmap(file, source, nullptr, 0);
        // The source is emptied only after the target has taken its picture from it.
        source->DeleteBitmap();
        source->InvalidateFrame();
      }
    } else {
      const DWORD kind = frame->GetFrameType();
      const bool empty = (kind == kTemplateItemPicture || kind == kTemplateItemText) && frame->IsEmpty();
      if (empty || GetOverwriteConfirmation() == IDYES) {
        frame->CreateBitmap(file, nullptr, nullptr, 0);
      } else {
        // An emptied name marks the refusal: it also keeps the steps below from offering to fill
        // the other frames and from remembering the file.
        file.Empty();
      }
      // Dropping the same file twice in a row offers to fill the remaining empty picture frames
      // with it. The name is remembered only afterwards, or the first drop would already match.
      if (!file.IsEmpty() && file == m_strLastDropped && GetNumEmptyFrames(kTemplateItemPicture) != 0)
        FillAllPicFrames(file, 1);
      activateOnly(frame, 1);
      if (!file.IsEmpty()) m_strLastDropped = file;
    }
    m_pRememberedFrame = m_pDragTargetFrame = nullptr;
    PostFrameSelected();
    return;
  }
  if (internal || count < 1) return;
  // Over no frame nothing is placed: there is no first target to ask about.
  if (target < 0) return;
  // The first target is asked about here, once. After that the first filled frame met asks again:
  // a yes holds for all the rest, a no ends the whole drop.
  int overwrite = 1, askAgain = 1;
  if (holdsContent(target) && GetOverwriteConfirmation() == IDNO) overwrite = 0;
  bool first = true;
  int from = 0;
  for (int n = 0; n < count && overwrite; ++n) {
    int end = files.Find('\n', from);
    CString name = end >= 0 ? files.Mid(from, end - from) : files.Mid(from);
    // After the last name the start moves to the end of the text, so a count larger than the
    // number of names yields only empty ones.
    from = end >= 0 ? end + 1 : files.GetLength();
    if (toolkit.IsValidImageFile(name)) {
      bool skip = false;
      // -1 means that this page has no further picture frame. NextPage stores the page and
      // rebuilds the frames, so the target must be looked up afresh.
      if (target == -1) {
        if (m_nTotalPages >= kMaxPages) break;
        NextPage();
        target = FindNextControl(-1, kTemplateItemPicture);
        // A page without picture frames takes nothing: this file is passed over and the next one
        // tries the following page.
        if (target == -1) skip = true;
      }
      if (!skip) {
        CGUIFrameCtrl* frame = GetFrame(target);
        if (!frame) break;
        bool place = false;
        // The first file needs no question, as its frame was asked about before the loop.
        if (first || !askAgain || frame->IsEmpty()) {
          place = true;
        } else if (GetOverwriteConfirmation() == IDYES) {
          place = true;
          askAgain = 0;
        } else {
          overwrite = 0;
        }
        first = false;
        if (place) frame->CreateBitmap(name, nullptr, nullptr, 0);
        frame->MakeActive(0, 1);
        target = FindNextControl(target, kTemplateItemPicture);
      }
    }
    activateOnly(GetFrame(FindNextControl(-1, kTemplateItemPicture)), 1);
    m_pRememberedFrame = m_pDragTargetFrame = nullptr;
  }
  PostFrameSelected();
}

// Answers 0 only when a picture could not be placed; a refusal by the user counts as 1. The file
// is loaded into the first empty frame, and the others take their picture from that frame.
int CGUIAlbumCtrl::FillAllPicFrames(CString file, int ask) {
  if (ask && question(24075, 24076, MB_YESNO) != IDYES) return 1;
  CGUIFrameCtrl* first = nullptr;
  for (int i = 0; i < m_nFrames; ++i) {
    CGUIFrameCtrl* frame = m_frames[i];
    if (!frame || frame->GetFrameType() != kTemplateItemPicture || !frame->IsEmpty()) continue;
    if (first == nullptr) {
      if (!frame->CreateBitmap(file, nullptr, nullptr, 0)) return 0;
      first = frame;
    } else {
      if (!frame->CreateBitmap(CString(), first, nullptr, 1)) return 0;
      // A copy tells nobody that it filled the frame.
      ++m_nFilledFrames;
    }
    frame->MakeActive(0, 0);
  }
  return 1;
}

// ------------------------------------------------------------ questions

int CGUIAlbumCtrl::question(UINT text, UINT caption, UINT type) {
  return QzvMessageBox(m_hWnd, center::controls::chainText(text), center::controls::chainText(caption), type);
}

DWORD CGUIAlbumCtrl::GetOverwriteConfirmation() { return static_cast<DWORD>(question(24109, 24110, MB_YESNO)); }

int CGUIAlbumCtrl::DisplayPaperSizeWarning() { return question(24143, 24142, MB_YESNO | MB_ICONQUESTION); }

int CGUIAlbumCtrl::DisplayDeleteWarning() {
  // Unless the stored reminder setting is 1, the question is skipped and counts as answered with
  // yes.
  if (CAlbumDeleteWarningDlg::ReadRemind() != 1) return IDYES;
  CAlbumDeleteWarningDlg dialog(this);
  return static_cast<int>(dialog.DoModal());
}

// Only shows the message that belongs to the number. The answers are dropped, so a yes here
// deletes or changes nothing.
void CGUIAlbumCtrl::DisplayDlg(int which) {
  switch (which) {
    case 200:
      question(24075, 24076, MB_YESNO);
      break;
    case 201:
    case 202:
      QzvMessageBox(m_hWnd, center::controls::chainText(which == 201 ? 24003 : 24004), center::controls::chainText(kHostCaption), MB_OK);
      break;
    case 203:
      DisplayPaperSizeWarning();
      break;
    case 204:
      DisplayDeleteWarning();
      break;
    default:
      break;
  }
}

// ------------------------------------------------------------ painting

void CGUIAlbumCtrl::DrawAlbumControl(CDC* dc) {
  // The device context must use the parent's client coordinates, since the album's rectangle is
  // converted to them. The background comes first and the frames last, so frames cover the border
  // where they meet.
  if (dc == nullptr || !m_hWnd) return;
  CRect rect;
  GetWindowRect(&rect);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&rect);
  dc->FillSolidRect(&rect, m_rgbBackground);
  if (m_bDrawCtrlFrame) {
    CBrush black(RGB(0, 0, 0));
    dc->FrameRect(&rect, &black);
  }
  if (m_bBorder) DrawBorder(dc);
  if (m_paintOrder)
    for (int i = 0; i < m_nFrames; ++i)
      if (m_paintOrder[i]) m_paintOrder[i]->DrawFrame(dc);
}

void CGUIAlbumCtrl::DrawBorder(CDC* dc) {
  CRect rect;
  GetWindowRect(&rect);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&rect);
  // Set inward because a wide pen draws to both sides of its line.
  rect.DeflateRect(4, 4);
  CPen pen(PS_SOLID, GetBorderPenWidth(), m_rgbBorder);
  CPen* old = dc->SelectObject(&pen);
  dc->MoveTo(rect.left, rect.top);
  dc->LineTo(rect.right, rect.top);
  dc->LineTo(rect.right, rect.bottom);
  dc->LineTo(rect.left, rect.bottom);
  dc->LineTo(rect.left, rect.top);
  // The old pen goes back before `pen` is destroyed; a pen must not be deleted while it is
  // selected.
  dc->SelectObject(old);
}

// -------------------------------------------------------- context menu

void CGUIAlbumCtrl::DestroyPopupMenu() {
  // Destroying a menu destroys its submenus as well, so the border menu goes first, while its
  // handle is still valid.
  if (m_borderMenu.m_hMenu) m_borderMenu.DestroyMenu();
  if (m_menu.m_hMenu) m_menu.DestroyMenu();
}

void CGUIAlbumCtrl::CreatePopupMenu() {
  DestroyPopupMenu();
  // Each command has a fixed slot that holds its position in the menu, or -1 if the style leaves
  // it out. With only "clear all" and "background" chosen, slot 0 holds 0 and slot 8 holds 1.
  for (int& position : m_nMenuPositions) position = -1;
  if (!m_menu.CreatePopupMenu()) return;
  int at = 0;
  struct Entry {
    DWORD bit;
    UINT command, text;
    int slot;
  };
  const Entry entries[] = {{kMenuClearAll, kClearAllCommand, 24036, 0},
                           {kMenuShowWhole, kShowWholeCommand, 24035, 1},
                           {kMenuResizeAll, kResizeAllCommand, 24034, 4},
                           {kMenuOriginalSize, kOriginalSizeCommand, 24033, 2},
                           {kMenuCustomTemplate, kCustomTemplateCommand, 24032, 3},
                           {kMenuBackground, kBackgroundColourCommand, 24031, 8}};
  for (const Entry& entry : entries) {
    if (!(m_dwMenuStyle & entry.bit)) continue;
    m_menu.AppendMenu(MF_STRING, entry.command, center::controls::chainText(entry.text));
    m_nMenuPositions[entry.slot] = at++;
  }
  if (m_dwMenuStyle & kMenuBorder) {
    m_menu.AppendMenu(MF_STRING, kShowBorderCommand, center::controls::chainText(24025));
    m_nMenuPositions[5] = at++;
    // Colour and width start greyed; OnRButtonDown enables them by position when the border is on.
    // The width entry opens a submenu and has no command number, so its position is the only way
    // to reach it.
    m_menu.AppendMenu(MF_STRING | MF_GRAYED, kBorderColourCommand, center::controls::chainText(24026));
    m_nMenuPositions[6] = at++;
    if (m_borderMenu.CreatePopupMenu()) {
      m_borderMenu.AppendMenu(MF_STRING, kThinBorderItem, center::controls::chainText(24027));
      m_borderMenu.AppendMenu(MF_STRING, kMediumBorderItem, center::controls::chainText(24028));
      m_borderMenu.AppendMenu(MF_STRING, kThickBorderItem, center::controls::chainText(24029));
      m_menu.AppendMenu(MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(m_borderMenu.m_hMenu), center::controls::chainText(24030));
      m_nMenuPositions[7] = at++;
    }
  }
}

void CGUIAlbumCtrl::OnRButtonDown(UINT flags, CPoint point) {
  CButton::OnRButtonDown(flags, point);
  // Built anew for each click, so it follows the current style bits and border settings.
  CreatePopupMenu();
  if (!m_menu.m_hMenu) return;
  if (m_dwMenuStyle & kMenuBorder) {
    const UINT enable = MF_BYPOSITION | (m_bBorder ? MF_ENABLED : MF_GRAYED);
    m_menu.CheckMenuItem(kShowBorderCommand, MF_BYCOMMAND | (m_bBorder ? MF_CHECKED : MF_UNCHECKED));
    if (m_nMenuPositions[6] >= 0) m_menu.EnableMenuItem(static_cast<UINT>(m_nMenuPositions[6]), enable);
    if (m_nMenuPositions[7] >= 0) m_menu.EnableMenuItem(static_cast<UINT>(m_nMenuPositions[7]), enable);
    if (m_borderMenu.m_hMenu) {
      const UINT items[] = {kThinBorderItem, kMediumBorderItem, kThickBorderItem};
      // These widths must match those set by the three border commands, or the chosen width gets
      // no check mark.
      const int widths[] = {2, 5, 10};
      bool known = false;
      for (int width : widths) known = known || width == m_nBorderWidth;
      // Another width leaves the checks as they are.
      for (int i = 0; known && i < 3; ++i)
        m_borderMenu.CheckMenuItem(items[i], MF_BYCOMMAND | (widths[i] == m_nBorderWidth ? MF_CHECKED : MF_UNCHECKED));
    }
  }
  CPoint screen = point;
  ClientToScreen(&screen);
  m_menu.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

// 1 opens the album's own menu near its top left corner; 2 opens that of frame 0, provided it is a
// picture frame.
void CGUIAlbumCtrl::CTShowContextMenu(int which) {
  if (which == 1) {
    OnRButtonDown(0, CPoint(10, 10));
  } else if (which == 2) {
    if (auto* picture = dynamic_cast<CGUIPicFrame*>(GetFrame(0))) picture->CTShowContextMenu();
  }
}

void CGUIAlbumCtrl::CTActivateToolTips() {
  for (int i = 0; i < m_nFrames; ++i) {
    if (auto* picture = dynamic_cast<CGUIPicFrame*>(m_frames[i])) picture->CTActivateToolTip();
    if (auto* text = dynamic_cast<CGUITextFrame*>(m_frames[i])) text->CTActivateToolTip();
  }
}

// ------------------------------------------------------------ commands

void CGUIAlbumCtrl::OnClearAllFrames() {
  for (int i = 0; i < m_nFrames; ++i)
    if (holdsContent(i)) m_frames[i]->OnClear();
  DestroyPopupMenu();
}

void CGUIAlbumCtrl::fitAll(int fit) {
  // Taken before the loop, which switches every filled picture frame off; the frame is made active
  // again at the end.
  CGUIFrameCtrl* active = GetActiveFrame();
  for (int i = 0; i < m_nFrames; ++i) {
    auto* picture = dynamic_cast<CGUIPicFrame*>(m_frames[i]);
    if (!picture || picture->IsEmpty()) continue;
    if (fit == 0) {
      picture->OnShowFullImage();
    } else if (fit == 1) {
      picture->OnSlideImage();
    } else {
      // The original size is given the preview resolution first, so it follows the latest values.
      picture->SetPreviewRes(m_fPreviewResX, m_fPreviewResY);
      picture->OnOriginalSizeImage();
    }
    picture->MakeActive(0, 1);
  }
  // Original size is not kept as a default of its own: fits 1 and 2 are both stored as 1.
  m_nDefaultFit = fit == 0 ? 0 : 1;
  if (active) activateOnly(active, 1);
  DestroyPopupMenu();
}

void CGUIAlbumCtrl::OnShowWholeImages() { fitAll(0); }

void CGUIAlbumCtrl::OnResizeAllImages() { fitAll(1); }

void CGUIAlbumCtrl::OnShowOriginalSizeImages() { fitAll(2); }

void CGUIAlbumCtrl::OnCustomTemplate() { DestroyPopupMenu(); }

void CGUIAlbumCtrl::openColourPopup(COLORREF current, UINT title) {
  center::controls::openColourPopupUnder(this, current, title);
  DestroyPopupMenu();
}

void CGUIAlbumCtrl::OnBackgroundColor() {
  // The choice comes back later as a message that carries only a colour, so this flag records what
  // it is for. OnBorderColor does the same with its own flag.
  m_bBackgroundColourRequest = 1;
  openColourPopup(m_rgbBackground, 24074);
}

void CGUIAlbumCtrl::OnBorderColor() {
  m_bBorderColourRequest = 1;
  openColourPopup(m_rgbBorder, 24072);
}

LRESULT CGUIAlbumCtrl::OnColorChangedMsg(WPARAM colour, LPARAM) {
  center::controls::takeChosenColour(static_cast<COLORREF>(colour), m_bBorderColourRequest, m_rgbBorder,
                                     m_bBackgroundColourRequest, m_rgbBackground);
  invalidateAlbum();
  return 0;
}

// The parent's area is invalidated, since the album is drawn in the parent's coordinates.
void CGUIAlbumCtrl::invalidateAlbum() {
  if (CWnd* parent = GetParent()) {
    CRect rect;
    GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    parent->InvalidateRect(&rect, TRUE);
  }
}

void CGUIAlbumCtrl::OnShowBorder() {
  m_bBorder = m_bBorder ? 0 : 1;
  // Each switch also resets the width: a border of 10 that is turned off and on again comes back
  // as 5.
  m_nBorderWidth = 5;
  invalidateAlbum();
  DestroyPopupMenu();
}

void CGUIAlbumCtrl::setBorderWidth(int width) {
  m_nBorderWidth = width;
  invalidateAlbum();
  DestroyPopupMenu();
}

void CGUIAlbumCtrl::OnThinBorder() { setBorderWidth(2); }

void CGUIAlbumCtrl::OnMediumBorder() { setBorderWidth(5); }

void CGUIAlbumCtrl::OnThickBorder() { setBorderWidth(10); }
