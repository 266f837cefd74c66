/*
 * Turns a template item into an owner-drawn button window and handles the painting, menu and
 * change messages that its derived classes share. Creation runs in a fixed order: the item is
 * copied, its rectangle is scaled to pixels, the window is made, and only then does the derived
 * class's CreateBitmap load the content. Painting goes through an off-screen surface filled by
 * DrawControl and DrawBorder, which read the display bitmap, rectangles, colours and flags held as
 * members. Menu commands change those members, drop the popup menu and then tell the parent.
 * Loading, scaling and deleting the content are pure virtual calls, so this code relies on derived
 * classes to keep m_hDisplay and the two rectangles in step.
 */
#include "center/controls/GUIFrameCtrl.h"

#include "center/controls/ChainText.h"
#include "center/controls/ColourChoice.h"
#include "center/controls/ItemTexts.h"
#include "ui/util/CColourPopup.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Fetched by a call at start-up, so it cannot be a constexpr like the values below.
const UINT kColourSelected = ColourSelectedMessage();

// BS_OWNERDRAW together with the empty DrawItem override keeps the button from drawing a face of
// its own over what DrawControl paints.
constexpr DWORD kFrameStyle = WS_CHILD | WS_VISIBLE | BS_FLAT | BS_OWNERDRAW;
constexpr COLORREF kPictureGrey = 0xCFCFCF;
constexpr COLORREF kActiveColour = RGB(98, 122, 182);
constexpr int kActivePen = 6;

// The closed outline top-left, top-right, bottom-right, bottom-left.
void frameOutline(CDC* dc, const CRect& r) {
  // A CRect's right and bottom lie just outside it, hence the -1: for (0, 0, 100, 50) the corners
  // are (0, 0), (99, 0), (99, 49) and (0, 49).
  dc->MoveTo(r.left, r.top);
  dc->LineTo(r.right - 1, r.top);
  dc->LineTo(r.right - 1, r.bottom - 1);
  dc->LineTo(r.left, r.bottom - 1);
  dc->LineTo(r.left, r.top);
}

// A pen wider than one pixel is centred on the line, so part of it falls outside r and is cut off
// where r fills the surface. The old pen goes back before the local one is destroyed, because GDI
// does not delete a pen that is still selected.
void frameOutlineWithPen(CDC* dc, const CRect& r, int width, COLORREF colour) {
  CPen pen(PS_SOLID, width, colour);
  CPen* old = dc->SelectObject(&pen);
  frameOutline(dc, r);
  dc->SelectObject(old);
}

}  // namespace

// The show-whole, fill, original-size and background-colour commands have no entry here, so a
// derived class that offers those menu bits has to map them itself. OnClear is virtual, so the
// delete command reaches an override.
BEGIN_MESSAGE_MAP(CGUIFrameCtrl, CButton)
ON_WM_ERASEBKGND()
ON_COMMAND(CGUIFrameCtrl::kRotateCommand, OnRotate)
ON_COMMAND(CGUIFrameCtrl::kDeleteCommand, OnClear)
ON_COMMAND(CGUIFrameCtrl::kShowBorderCommand, OnShowBorder)
ON_COMMAND(CGUIFrameCtrl::kBorderColourCommand, OnBorderColor)
ON_COMMAND(CGUIFrameCtrl::kThinBorderCommand, OnThinBorder)
ON_COMMAND(CGUIFrameCtrl::kMediumBorderCommand, OnMediumBorder)
ON_COMMAND(CGUIFrameCtrl::kThickBorderCommand, OnThickBorder)
ON_REGISTERED_MESSAGE(kColourSelected, OnColorChangedMsg)
END_MESSAGE_MAP()

CGUIFrameCtrl::CGUIFrameCtrl() = default;

CGUIFrameCtrl::~CGUIFrameCtrl() {
  freeItemTexts();
  DestroyPopupMenu();
  if (m_toolTip.m_hWnd) m_toolTip.DestroyWindow();
}

void CGUIFrameCtrl::freeItemTexts() { CQZVTemplate().DeleteTemplateItem(&m_item); }

// Replaces m_item with a copy of the given item. The item must not be m_item itself, which is
// cleaned out before the argument is read.
void CGUIFrameCtrl::InitializeTemplateItem(TemplateItem* item) {
  freeItemTexts();
  // Every text is copied as far as it really reaches: a stored length
  // beyond a text's end would copy what lies after it.
  TemplateItem checked = *item;
  checked.iszTextSize = center::controls::itemTextLength(item->lpTextStr, item->iszTextSize);
  checked.iszReserved = center::controls::itemTextLength(item->szReserved, item->iszReserved);
  // The local "checked" is a member-by-member copy, so its text pointers are still the caller's.
  // If copying fails, the frame keeps just the type and rectangle, enough to be placed and painted
  // without content.
  if (!CQZVTemplate().CopyTemplateItem(&m_item, &checked)) {
    m_item = TemplateItem{};
    m_item.dwType = item->dwType;
    m_item.outFRect = item->outFRect;
  }
  // -1 is the marker for automatic rotation, not an angle, so it is kept out of m_nRotation.
  if (m_item.iRotationImageText == -1) {
    m_bAutoRotate = 1;
  } else {
    m_nRotation = m_item.iRotationImageText;
  }
}

// Shared by both Create methods. The item is copied before the window exists, so a 0 returned
// after the null checks still leaves m_item and the pixel ratio changed.
int CGUIFrameCtrl::createIn(TemplateItem* item, CWnd* parent, CWnd* scaleOwner, float templateCx, float templateCy,
                            bool offset, UINT id) {
  if (item == nullptr || parent == nullptr || scaleOwner == nullptr) return 0;
  InitializeTemplateItem(item);
  m_fTemplateCx = templateCx;
  m_fTemplateCy = templateCy;
  CRect rc;
  scaleOwner->GetWindowRect(&rc);
  scaleOwner->ScreenToClient(&rc);
  // Only the widths set the scale, and it serves both axes, which keeps the item's proportions. An
  // owner 500 pixels wide for a template 250 units wide gives 2.0, so a left edge at 10 lands on
  // pixel 20. A template width of zero or less falls back to one pixel per unit.
  m_fPixelRatio = templateCx > 0 ? static_cast<float>(rc.Width()) / templateCx : 1.0f;
  CRect place(RoundFloat(item->outFRect.left * m_fPixelRatio), RoundFloat(item->outFRect.top * m_fPixelRatio),
              RoundFloat(item->outFRect.right * m_fPixelRatio), RoundFloat(item->outFRect.bottom * m_fPixelRatio));
  // The rectangle is the owner's whole window in its own client coordinates, so left and top are
  // zero or negative by the thickness of any border or caption.
  if (offset) place.OffsetRect(rc.left, rc.top);
  if (!CButton::Create("", kFrameStyle, place, parent, id)) return 0;
  InitializeFrameToolTip();
  return 1;
}

int CGUIFrameCtrl::Create(TemplateItem* item, CWnd* owner, int orientation, float templateCx, float templateCy,
                          int resizable) {
  m_nOrientation = orientation;
  if (!createIn(item, owner, owner, templateCx, templateCy, true, 1)) return 0;
  m_pOwner = owner;
  m_bResizable = resizable;
  // Comes last so that CreateBitmap already finds the window, owner and flags in place. Its result
  // is not looked at: a frame whose content fails to load still counts as created.
  fillFromItem(item);
  return 1;
}

int CGUIFrameCtrl::Create1(TemplateItem* item, CWnd* parent, CWnd* owner, int orientation, int rotation,
                           float templateCx, float templateCy, int resizable) {
  m_nOrientation = orientation;
  if (!createIn(item, parent, owner, templateCx, templateCy, false, 0)) return 0;
  // Must follow createIn, which may have set m_nRotation from the item; the caller's angle wins
  // here.
  m_nRotation = rotation;
  m_bEditable = 0;
  m_pOwner = owner;
  m_bResizable = resizable;
  fillFromItem(item);
  return 1;
}

void CGUIFrameCtrl::fillFromItem(TemplateItem* item) {
  // A stored picture keeps its crop, fit and rotation, a stored text its
  // font and colours.
  const int path = center::controls::itemTextLength(item->lpPathStr, item->iszPathStr);
  const int text = center::controls::itemTextLength(item->lpTextStr, item->iszTextSize);
  // Any other type, or a text of no length, loads nothing and the frame stays empty. The strings
  // are built from pointer and length, so the stored texts need no terminator.
  if (item->dwType == kTemplateItemPicture && path > 0) {
    CreateBitmap(CString(item->lpPathStr, path), nullptr, item, 0);
  } else if (item->dwType == kTemplateItemText && text > 0) {
    CreateBitmap(CString(item->lpTextStr, text), nullptr, item, 0);
  }
}

void CGUIFrameCtrl::InitializeFrameToolTip() {
  // Calling this again replaces the old tip window. If the new one cannot be made, the frame
  // simply works without a tip.
  if (m_toolTip.m_hWnd) m_toolTip.DestroyWindow();
  if (!m_toolTip.Create(this)) return;
  m_toolTip.SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, 50);
  m_toolTip.SendMessage(TTM_SETDELAYTIME, TTDT_RESHOW, 50);
  m_toolTip.SendMessage(TTM_SETDELAYTIME, TTDT_AUTOPOP, 7000);
  m_toolTip.AddTool(this, center::controls::chainText(24071).GetString(), nullptr, 0);
  // Setting a maximum width also lets the tip wrap onto several lines; without it the text stays
  // on one.
  m_toolTip.SendMessage(TTM_SETMAXTIPWIDTH, 0, 256);
  m_toolTip.Activate(TRUE);
}

// Null before a Create call has succeeded, and also when the owner window does not implement
// CGUIFrameOwner, so callers must check.
CGUIFrameOwner* CGUIFrameCtrl::ownerSide() const { return dynamic_cast<CGUIFrameOwner*>(m_pOwner); }

CWnd* CGUIFrameCtrl::GetFrameOwner() {
  CWnd* parent = GetParent();
  // m_bInsideAlbum starts at 1, so a stand-alone frame needs SetInsideAlbum(0); otherwise its
  // grandparent window, if there is one, is taken as the painter.
  if (m_bInsideAlbum && parent) {
    if (CWnd* host = parent->GetParent()) return host;
  }
  return parent;
}

CWnd* CGUIFrameCtrl::paintingWindow() { return GetFrameOwner(); }

CRect CGUIFrameCtrl::rectInPaintingWindow() {
  CRect rect;
  GetWindowRect(&rect);
  if (CWnd* painter = paintingWindow()) painter->ScreenToClient(&rect);
  return rect;
}

void CGUIFrameCtrl::MakeActive(int active, int repaint) {
  if (m_bActive == active) return;
  m_bActive = active;
  if (repaint) InvalidateFrame();
}

// Invalidates the frame's area in the painting window, not in the frame itself, since that window
// does the drawing.
void CGUIFrameCtrl::InvalidateFrame() {
  if (!m_hWnd) return;
  if (CWnd* painter = paintingWindow()) {
    const CRect rect = rectInPaintingWindow();
    painter->InvalidateRect(&rect, TRUE);
  }
}

// Only pictures and texts can be empty; a frame of any other type reports 0 even with nothing
// loaded.
int CGUIFrameCtrl::IsEmpty() const {
  if (m_item.dwType == kTemplateItemPicture) return m_strPath.IsEmpty() ? 1 : 0;
  if (m_item.dwType == kTemplateItemText) return m_strText.IsEmpty() ? 1 : 0;
  return 0;
}

int CGUIFrameCtrl::GetFrameFileName(CString& name) const {
  if (IsEmpty()) return 0;
  name = m_strPath;
  return 1;
}

void CGUIFrameCtrl::ResetRotation() {
  // OnRotate adds 90, so starting from -90 ends at 0 and still runs the recalculation, the scaling
  // and the message to the parent.
  m_nRotation = -90;
  OnRotate();
}

int CGUIFrameCtrl::RoundFloat(double value) { return CQZVTemplate().RoundFloat(value); }

int CGUIFrameCtrl::RoundFloatFixed(double value) { return RoundFloat(value); }

void CGUIFrameCtrl::ModifyFrameStyle(DWORD add, DWORD remove) {
  // Bits are added before they are removed, so a bit given in both ends up off. An open menu is
  // not changed; the style is read when the menu is next built.
  if (add) m_dwMenuStyle |= add;
  if (remove) m_dwMenuStyle &= ~remove;
}

BOOL CGUIFrameCtrl::PreTranslateMessage(MSG* message) {
  if (m_toolTip.m_hWnd) m_toolTip.RelayEvent(message);
  return CButton::PreTranslateMessage(message);
}

void CGUIFrameCtrl::PostFrameEmpty(WPARAM wParam, LPARAM lParam) {
  // Despite the method's name this is SendMessage: the parent has finished handling it when the
  // call returns. The parent must not delete the frame in that handler, because OnClear goes on
  // using it.
  if (CWnd* parent = GetParent()) parent->SendMessage(kFrameEmptiedMessage, wParam, lParam);
}

void CGUIFrameCtrl::PostFrameFilled() {
  if (CWnd* parent = GetParent()) parent->SendMessage(kFrameFilledMessage, 0, 0);
}

void CGUIFrameCtrl::PostFrameModified() {
  if (CWnd* parent = GetParent()) parent->SendMessage(kFrameModifiedMessage, 0, 0);
}

// ------------------------------------------------------------- painting

void CGUIFrameCtrl::DrawFrame(CDC* dc) {
  if (!m_hWnd || dc == nullptr) return;
  // The surface has the frame's size and its own origin, so DrawControl always draws from (0, 0);
  // only the final copy uses the place in the painting window. Copying in one step avoids flicker.
  const CRect place = rectInPaintingWindow();
  CDC memory;
  if (!memory.CreateCompatibleDC(dc)) return;
  CBitmap surface;
  if (!surface.CreateCompatibleBitmap(dc, place.Width(), place.Height())) return;
  CBitmap* old = memory.SelectObject(&surface);
  memory.FillSolidRect(0, 0, place.Width(), place.Height(), RGB(255, 255, 255));
  DrawControl(&memory);
  dc->BitBlt(place.left, place.top, place.Width(), place.Height(), &memory, 0, 0, SRCCOPY);
  // The surface is destroyed before the memory context, being declared later, so it has to be
  // deselected here to be freed.
  memory.SelectObject(old);
}

void CGUIFrameCtrl::DrawFrame() {
  if (!m_hWnd) return;
  CClientDC own(this);
  CRect client;
  GetClientRect(&client);
  CDC memory;
  if (!memory.CreateCompatibleDC(&own)) return;
  CBitmap surface;
  if (!surface.CreateCompatibleBitmap(&own, client.Width(), client.Height())) return;
  CBitmap* old = memory.SelectObject(&surface);
  memory.FillSolidRect(0, 0, client.Width(), client.Height(), RGB(255, 255, 255));
  DrawControl(&memory);
  own.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  memory.SelectObject(old);
}

void CGUIFrameCtrl::DrawControl(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // These fills show when there is no bitmap. A text frame gets none, as the surface arrives
  // already white.
  if (m_item.dwType == kTemplateItemPicture) {
    dc->FillSolidRect(&client, kPictureGrey);
  } else if (m_item.dwType != kTemplateItemText) {
    dc->FillSolidRect(&client, RGB(255, 255, 255));
  }
  if (m_hDisplay) {
    dc->FillSolidRect(&client, m_rgbBackground);
    CDC picture;
    if (picture.CreateCompatibleDC(dc)) {
      // A bitmap can be selected into only one context at a time, so m_hDisplay is put back out
      // below, ready for other uses.
      HGDIOBJ old = ::SelectObject(picture.GetSafeHdc(), m_hDisplay);
      const int x = std::abs(client.Width() - m_rcVisible.Width()) / 2;
      const int y = std::abs(client.Height() - m_rcVisible.Height()) / 2;
      // Only what the bitmap holds is copied: a visible part larger than
      // the picture (original size, small picture) shows the background
      // around it.
      CRect shown;
      shown.IntersectRect(&m_rcVisible, &m_rcPicture);
      if (!shown.IsRectEmpty()) {
        // Centres the visible part and skips what the picture lacks. With a client width of 200, a
        // visible part from -30 to 130 and a picture from 0 to 100, x is 20 and the copy starts at
        // 20 + 0 + 30 = 50, leaving 50 pixels of background on each side.
        dc->BitBlt(x + shown.left - m_rcVisible.left, y + shown.top - m_rcVisible.top, shown.Width(), shown.Height(),
                   &picture, shown.left, shown.top, SRCCOPY);
      }
      ::SelectObject(picture.GetSafeHdc(), old);
    }
  }
  DrawBorder(dc);
}

void CGUIFrameCtrl::DrawBorder(CDC* dc) {
  CRect frame;
  GetWindowRect(&frame);
  ScreenToClient(&frame);
  dc->Draw3dRect(&frame, RGB(255, 255, 255), RGB(255, 255, 255));
  if (m_bActive) {
    frameOutlineWithPen(dc, frame, kActivePen, kActiveColour);
  } else {
    dc->Draw3dRect(&frame, RGB(0, 0, 0), RGB(0, 0, 0));
  }
  if (m_bBorder) {
    CRect inner = frame;
    inner.DeflateRect(2, 2);
    // The integer division maps the menu's widths 2, 5 and 10 to pens of 1, 2 and 3 pixels. Drawn
    // last, the border lies over the active highlight.
    frameOutlineWithPen(dc, inner, m_nBorderWidth / 5 + 1, m_rgbBorder);
  }
}

// ----------------------------------------------------------------- menu

void CGUIFrameCtrl::DestroyPopupMenu() {
  // Detaching empties the wrapper, so it neither destroys a dead handle later nor blocks the next
  // CreatePopupMenu. With no menu open the whole method does nothing, which lets every command
  // call it freely.
  if (m_borderMenu.m_hMenu) {
    // The submenu dies with the menu that holds it.
    if (m_menu.m_hMenu) m_borderMenu.Detach();
    else m_borderMenu.DestroyMenu();
  }
  if (m_menu.m_hMenu) m_menu.DestroyMenu();
}

void CGUIFrameCtrl::CreateFramePopupMenu() {
  DestroyPopupMenu();
  std::fill(std::begin(m_nMenuPositions), std::end(m_nMenuPositions), -1);
  if (!m_menu.CreatePopupMenu()) return;
  int position = 0;
  auto append = [&](DWORD bit, UINT id, UINT text, int slot) {
    if (!(m_dwMenuStyle & bit)) return;
    m_menu.AppendMenu(MF_STRING, id, center::controls::chainText(text));
    // The slot is fixed per entry, while the value is its place in this particular menu. With the
    // default style, rotate gets position 0 and delete 1, and the other slots stay -1.
    m_nMenuPositions[slot] = position++;
  };
  append(kMenuShowWhole, kShowWholeCommand, 24020, 2);
  append(kMenuFill, kFillCommand, 24021, 4);
  append(kMenuOriginalSize, kOriginalSizeCommand, 24024, 3);
  append(kMenuRotate, kRotateCommand, 24022, 0);
  append(kMenuDelete, kDeleteCommand, 24023, 1);
  if (m_dwMenuStyle & kMenuBorder) {
    m_menu.AppendMenu(MF_STRING, kShowBorderCommand, center::controls::chainText(24025));
    m_nMenuPositions[5] = position++;
    m_menu.AppendMenu(MF_STRING | MF_GRAYED, kBorderColourCommand, center::controls::chainText(24026));
    m_nMenuPositions[6] = position++;
    if (m_borderMenu.CreatePopupMenu()) {
      m_borderMenu.AppendMenu(MF_STRING, kThinBorderItem, center::controls::chainText(24027));
      m_borderMenu.AppendMenu(MF_STRING, kMediumBorderItem, center::controls::chainText(24028));
      m_borderMenu.AppendMenu(MF_STRING, kThickBorderItem, center::controls::chainText(24029));
      // A submenu entry carries a menu handle in place of a command id, so it is reached through
      // the position stored in slot 7.
      m_menu.AppendMenu(MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(m_borderMenu.m_hMenu), center::controls::chainText(24030));
      m_nMenuPositions[7] = position++;
    }
  }
  if (m_dwMenuStyle & kMenuBackground) m_menu.AppendMenu(MF_STRING, kBackgroundColourCommand, center::controls::chainText(24031));
}

// ------------------------------------------------------------- commands

void CGUIFrameCtrl::OnRotate() {
  m_nRotation += 90;
  // The angle runs 0, 90, 180, 270 and back to 0.
  if (m_nRotation >= 360) m_nRotation = 0;
  CalculateDefaultPictureRect();
  ScaleBitmap();
  DestroyPopupMenu();
  // The parent is told last, so it finds the rectangles and bitmap already updated if it queries
  // the frame from its handler.
  PostFrameModified();
}

void CGUIFrameCtrl::OnShowBorder() {
  m_bBorder = !m_bBorder;
  // Each toggle, on or off, returns the border to black, dropping a colour chosen earlier.
  m_rgbBorder = RGB(0, 0, 0);
  InvalidateFrame();
  DestroyPopupMenu();
  PostFrameModified();
}

// Only stores the width; a hidden border stays hidden and uses it once shown.
void CGUIFrameCtrl::setBorderWidth(int width) {
  m_nBorderWidth = width;
  InvalidateFrame();
  DestroyPopupMenu();
  PostFrameModified();
}

void CGUIFrameCtrl::OnThinBorder() { setBorderWidth(2); }

void CGUIFrameCtrl::OnMediumBorder() { setBorderWidth(5); }

void CGUIFrameCtrl::OnThickBorder() { setBorderWidth(10); }

void CGUIFrameCtrl::openColourPopup(COLORREF current, UINT title) {
  center::controls::openColourPopupUnder(this, current, title);
  DestroyPopupMenu();
}

void CGUIFrameCtrl::OnBorderColor() {
  // Set before the popup opens, because the answer arrives later in OnColorChangedMsg and the
  // message carries just a colour, not what it was chosen for.
  m_bBorderColourRequest = 1;
  openColourPopup(m_rgbBorder, 24072);
}

void CGUIFrameCtrl::OnBackgroundColor() {
  m_bBackgroundColourRequest = 1;
  openColourPopup(m_rgbBackground, 24074);
}

LRESULT CGUIFrameCtrl::OnColorChangedMsg(WPARAM colour, LPARAM) {
  // The border request starts set, so the first colour chosen in a frame
  // also becomes its border's.
  center::controls::takeChosenColour(static_cast<COLORREF>(colour), m_bBorderColourRequest, m_rgbBorder,
                                     m_bBackgroundColourRequest, m_rgbBackground);
  InvalidateFrame();
  DestroyPopupMenu();
  PostFrameModified();
  return 0;
}

void CGUIFrameCtrl::OnClear() {
  // The content goes first, so the parent already sees an emptied frame when it handles the
  // message.
  DeleteBitmap();
  PostFrameEmpty(0, reinterpret_cast<LPARAM>(this));
  if (CGUIFrameOwner* owner = ownerSide()) {
    owner->PostFrameSelected();
    DestroyPopupMenu();
    owner->ClearLastFileDropStr();
  } else {
    DestroyPopupMenu();
  }
}
