/*
 * Runs a small popup window that offers a fixed grid of colours, an optional default box above it
 * and an optional custom box below it. Mouse moves and arrow keys go through ChangeSelection,
 * which redraws and sends the owner a preview. Clicks, Enter, Space, Escape and loss of activation
 * go through EndSelection, which sends one final message and destroys the window.
 * m_chosenColourSel marks the opening colour, m_currentSel the box under mouse or keyboard. The
 * object deletes itself with its window, so it has to be made with new.
 */
#include "ui/util/CColourPopup.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

struct NamedColour {
  COLORREF colour;
  const char* name;
};

// Entries lie row by row, eight to a row, so entry 9 is row 1, column 1. FindCellFromColour takes
// the first match, so of two equal colours only the earlier could be marked.
constexpr NamedColour kTable[CColourPopup::kColours] = {
    {RGB(0, 0, 0), "Black"},
    {RGB(165, 42, 0), "Brown"},
    {RGB(0, 64, 64), "Dark Olive Green"},
    {RGB(0, 85, 0), "Dark Green"},
    {RGB(0, 0, 94), "Dark Teal"},
    {RGB(0, 0, 139), "Dark blue"},
    {RGB(75, 0, 130), "Indigo"},
    {RGB(40, 40, 40), "Dark grey"},
    {RGB(139, 0, 0), "Dark red"},
    {RGB(255, 104, 32), "Orange"},
    {RGB(139, 139, 0), "Dark yellow"},
    {RGB(0, 147, 0), "Green"},
    {RGB(56, 142, 142), "Teal"},
    {RGB(0, 0, 255), "Blue"},
    {RGB(123, 123, 192), "Blue-grey"},
    {RGB(102, 102, 102), "Grey - 40"},
    {RGB(255, 0, 0), "Red"},
    {RGB(255, 173, 91), "Light orange"},
    {RGB(50, 205, 50), "Lime"},
    {RGB(60, 179, 113), "Sea green"},
    {RGB(127, 255, 212), "Aqua"},
    {RGB(125, 158, 192), "Light blue"},
    {RGB(128, 0, 128), "Violet"},
    {RGB(127, 127, 127), "Grey - 50"},
    {RGB(255, 192, 203), "Pink"},
    {RGB(255, 215, 0), "Gold"},
    {RGB(255, 255, 0), "Yellow"},
    {RGB(0, 255, 0), "Bright green"},
    {RGB(64, 224, 208), "Turquoise"},
    {RGB(192, 255, 255), "Skyblue"},
    {RGB(72, 0, 72), "Plum"},
    {RGB(192, 192, 192), "Light grey"},
    {RGB(255, 228, 225), "Rose"},
    {RGB(210, 180, 140), "Tan"},
    {RGB(255, 255, 224), "Light yellow"},
    {RGB(152, 251, 152), "Pale green "},
    {RGB(175, 238, 238), "Pale turquoise"},
    {RGB(104, 131, 139), "Pale blue"},
    {RGB(230, 230, 250), "Lavender"},
    {RGB(255, 255, 255), "White"},
};

constexpr int kLastCell = CColourPopup::kColours - 1;

}  // namespace

// The same string gives the same number throughout the session, so an owner can compare against
// this function. Known only at run time, it cannot be a case label.
UINT ColourSelectedMessage() {
  static const UINT message = RegisterWindowMessageA("ColorSelected");
  return message;
}

BEGIN_MESSAGE_MAP(CColourPopup, CWnd)
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_KEYDOWN()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_WM_KILLFOCUS()
ON_MESSAGE(WM_ACTIVATEAPP, OnActivateApp)
END_MESSAGE_MAP()

CColourPopup::CColourPopup() { Initialise(); }

CColourPopup::CColourPopup(CPoint topLeft, COLORREF colour, CWnd* owner, const char* defaultText,
                           const char* customText) {
  Initialise();
  m_initialColour = m_colour = colour;
  Create(topLeft, colour, owner, defaultText, customText);
}

CColourPopup::~CColourPopup() = default;

void CColourPopup::Initialise() {
  // Rounds up for a part-filled last row: 40 colours in 8 columns make 5 rows, 41 would make 6.
  m_rows = kColours / kColumns + (kColours % kColumns ? 1 : 0);
  m_margin = GetSystemMetrics(SM_CXEDGE);
  // DrawCell takes m_margin + 1 off each side, so 2 * m_margin + 7 leaves a swatch of at least 5
  // pixels however wide the edge. With an edge of 2 the 18 wins and the swatch is 12 wide.
  m_boxSize = std::max(18, 2 * m_margin + 7);
  // The message font of the system: the layer keeps no non-client metrics,
  // so the stock interface font stands for it.
  LOGFONTA font{};
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  m_font.CreateFontIndirect(&font);

  std::vector<std::byte> storage(sizeof(LOGPALETTE) + (kColours - 1) * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = kColours;
  for (int i = 0; i < kColours; ++i) {
    palette->palPalEntry[i].peRed = GetRValue(kTable[i].colour);
    palette->palPalEntry[i].peGreen = GetGValue(kTable[i].colour);
    palette->palPalEntry[i].peBlue = GetBValue(kTable[i].colour);
    palette->palPalEntry[i].peFlags = 0;
  }
  m_palette.CreatePalette(palette);
}

COLORREF CColourPopup::GetColour(int index) {
  return index >= 0 && index < kColours ? kTable[index].colour : CLR_DEFAULT;
}

const char* CColourPopup::GetColourName(int index) { return index >= 0 && index < kColours ? kTable[index].name : ""; }

// The order matters: SetWindowSize needs the window and both texts, the tool tips need the final
// cell positions, and FindCellFromColour asks which boxes exist. A null text leaves its box out.
BOOL CColourPopup::Create(CPoint topLeft, COLORREF colour, CWnd* owner, const char* defaultText,
                          const char* customText) {
  m_owner = owner;
  m_initialColour = m_colour = colour;
  if (!CreateEx(0, nullptr, "", WS_VISIBLE | WS_POPUP, CRect(topLeft.x, topLeft.y, topLeft.x + 100, topLeft.y + 100),
                owner, 0))
    return FALSE;
  m_defaultText = defaultText ? defaultText : "";
  m_customText = customText ? customText : "";
  SetWindowSize();
  CreateToolTips();
  FindCellFromColour(colour);
  SetCapture();
  return TRUE;
}

// The last call a window object gets, so nothing may touch the popup after its window is
// destroyed.
void CColourPopup::PostNcDestroy() { delete this; }

BOOL CColourPopup::PreTranslateMessage(MSG* message) {
  if (m_toolTip.m_hWnd) m_toolTip.RelayEvent(message);
  // Another window took the mouse (a tip, a scroll): the popup needs every
  // click to tell a click outside it.
  if (m_hWnd && !m_childWindowVisible && ::GetCapture() != m_hWnd) SetCapture();
  return CWnd::PreTranslateMessage(message);
}

// Sizes the grid, adds the boxes, then moves the result onto the screen. With an edge of 2, cells
// of 18 and text 13 high, the grid is 94 high; the default box runs from 2 to 27 and makes that
// 123; the custom box runs from 123 to 148 and makes it 152.
void CColourPopup::SetWindowSize() {
  CSize textSize(0, 0);
  if (!m_customText.IsEmpty() || !m_defaultText.IsEmpty()) {
    CClientDC dc(this);
    // Measured in the font DrawTextBox uses, or the boxes would not fit their text.
    CFont* oldFont = dc.SelectObject(&m_font);
    for (const CString* text : {&m_customText, &m_defaultText}) {
      if (text->IsEmpty()) continue;
      const CSize size = dc.GetTextExtent(*text);
      textSize.cx = std::max(textSize.cx, size.cx);
      textSize.cy = std::max(textSize.cy, size.cy);
    }
    dc.SelectObject(oldFont);
    textSize.cx += 2 * m_margin;
    textSize.cy += 4 * m_margin + 2;
  }

  CRect window;
  GetWindowRect(&window);
  m_windowRect = CRect(window.left, window.top, window.left + m_boxSize * kColumns + 2 * m_margin,
                       window.top + m_boxSize * m_rows + 2 * m_margin);
  if (!m_defaultText.IsEmpty()) {
    if (textSize.cx > m_windowRect.Width()) m_windowRect.right = m_windowRect.left + textSize.cx;
    m_defaultBoxRect = CRect(m_margin, m_margin, m_windowRect.Width() - m_margin, textSize.cy + 2 * m_margin);
    m_windowRect.bottom += 2 * m_margin + m_defaultBoxRect.Height();
  }
  if (!m_customText.IsEmpty()) {
    if (textSize.cx > m_windowRect.Width()) m_windowRect.right = m_windowRect.left + textSize.cx;
    const int height = m_windowRect.Height();
    m_customBoxRect = CRect(m_margin, height, m_windowRect.Width() - m_margin, height + m_margin + textSize.cy);
    m_windowRect.bottom += 2 * m_margin + m_customBoxRect.Height();
  }

  // Stay on the screen; near the bottom open above the owner instead.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  if (m_windowRect.right > screenWidth) m_windowRect.OffsetRect(-(m_windowRect.right - screenWidth), 0);
  if (m_windowRect.left < 0) m_windowRect.OffsetRect(-m_windowRect.left, 0);
  if (m_windowRect.bottom > screenHeight) {
    CRect ownerRect;
    if (m_owner) m_owner->GetWindowRect(&ownerRect);
    // Moves up by both heights, which puts the lower edge one owner height above the requested
    // top: top 1070 and an owner 200 tall give a lower edge of 870.
    m_windowRect.OffsetRect(0, -(ownerRect.Height() + m_windowRect.Height()));
  }
  MoveWindow(&m_windowRect, TRUE);
}

void CColourPopup::CreateToolTips() {
  if (!m_toolTip.Create(this)) return;
  for (int i = 0; i < kColours; ++i) {
    const CRect cell = GetCellRect(i);
    m_toolTip.AddTool(this, GetColourName(i), &cell, 1);
  }
}

// Gives client coordinates. With an edge of 2 and cells of 18, cell 9 spans (20, 20) to (38, 38);
// a default box 25 high moves it down by 27.
CRect CColourPopup::GetCellRect(int index) const {
  if (index == kCustomBox) return m_customBoxRect;
  if (index == kDefaultBox) return m_defaultBoxRect;
  if (index < 0 || index >= kColours) return CRect(0, 0, 0, 0);
  const int left = GetColumn(index) * m_boxSize + m_margin;
  int top = GetRow(index) * m_boxSize + m_margin;
  if (!m_defaultText.IsEmpty()) top += m_defaultBoxRect.Height() + m_margin;
  return CRect(left, top, left + m_boxSize, top + m_boxSize);
}

// Marks the opening colour and leaves m_currentSel alone. Without a default box CLR_DEFAULT is
// treated like an unlisted colour: it marks the custom box if there is one, else nothing.
void CColourPopup::FindCellFromColour(COLORREF colour) {
  if (colour == CLR_DEFAULT && !m_defaultText.IsEmpty()) {
    m_chosenColourSel = kDefaultBox;
    return;
  }
  for (int i = 0; i < kColours; ++i)
    if (kTable[i].colour == colour) {
      m_chosenColourSel = i;
      return;
    }
  m_chosenColourSel = m_customText.IsEmpty() ? kNone : kCustomBox;
}

// Either coordinate may carry a box constant, because GetRow and GetColumn return the constant
// itself for a box. A place off the grid gives kNone, which tells OnKeyDown that a step left the
// grid.
int CColourPopup::GetIndex(int row, int column) const {
  if ((row == kCustomBox || column == kCustomBox) && !m_customText.IsEmpty()) return kCustomBox;
  if ((row == kDefaultBox || column == kDefaultBox) && !m_defaultText.IsEmpty()) return kDefaultBox;
  if (row < 0 || column < 0 || row >= m_rows || column >= kColumns) return kNone;
  const int index = row * kColumns + column;
  return index < kColours ? index : kNone;
}

int CColourPopup::GetRow(int index) const {
  if (index == kCustomBox || index == kDefaultBox) return index;
  return index >= 0 && index < kColours ? index / kColumns : kNone;
}

int CColourPopup::GetColumn(int index) const {
  if (index == kCustomBox || index == kDefaultBox) return index;
  return index >= 0 && index < kColours ? index % kColumns : kNone;
}

void CColourPopup::OnMouseMove(UINT flags, CPoint point) {
  point.x -= m_margin;
  point.y -= m_margin;
  int index = kNone;
  if (!m_customText.IsEmpty() && m_customBoxRect.PtInRect(point)) {
    index = kCustomBox;
  } else if (!m_defaultText.IsEmpty() && m_defaultBoxRect.PtInRect(point)) {
    index = kDefaultBox;
  } else {
    if (!m_defaultText.IsEmpty()) point.y -= m_defaultBoxRect.Height();
    // Integer division rounds towards zero, so without the sign test a point at -5 would count as
    // row or column 0.
    if (point.x >= 0 && point.y >= 0) index = GetIndex(point.y / m_boxSize, point.x / m_boxSize);
    if (index < 0) {
      CWnd::OnMouseMove(flags, point);
      return;
    }
  }
  // Moves within one box are ignored; otherwise each would send another CPN_SELCHANGE.
  if (index != m_currentSel) ChangeSelection(index);
  CWnd::OnMouseMove(flags, point);
}

void CColourPopup::OnLButtonUp(UINT flags, CPoint point) {
  // The base handler runs first because EndSelection may delete this object.
  CWnd::OnLButtonUp(flags, point);
  CRect client;
  GetClientRect(&client);
  if (client.PtInRect(point)) EndSelection(CPN_SELENDOK);
}

void CColourPopup::OnLButtonDown(UINT flags, CPoint point) {
  CRect client;
  GetClientRect(&client);
  // The capture brings presses from outside here as well. The return skips the base call, as the
  // object may be gone by then.
  if (!client.PtInRect(point)) {
    EndSelection(CPN_SELENDCANCEL);
    return;
  }
  CWnd::OnLButtonDown(flags, point);
}

// Works out the next box from the current one and hands it to ChangeSelection. With no selection
// yet, Down and Right enter at belowGrid, Up and Left at aboveGrid.
void CColourPopup::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  const bool hasDefault = !m_defaultText.IsEmpty();
  const bool hasCustom = !m_customText.IsEmpty();
  // Where a key lands when the move leaves the grid downwards or upwards.
  const int belowGrid = hasCustom ? kCustomBox : hasDefault ? kDefaultBox : 0;
  // The two orders make a ring: downwards it runs grid, custom box, default box, grid, and a
  // missing box is skipped.
  const int aboveGrid = hasDefault ? kDefaultBox : hasCustom ? kCustomBox : kLastCell;
  int row = GetRow(m_currentSel);
  int column = GetColumn(m_currentSel);
  int next = kNone;
  switch (key) {
    case VK_DOWN:
      if (m_currentSel == kDefaultBox) next = 0;
      else if (m_currentSel == kCustomBox) next = hasDefault ? kDefaultBox : 0;
      else next = GetIndex(row + 1, column) >= 0 ? GetIndex(row + 1, column) : belowGrid;
      break;
    case VK_UP:
      if (m_currentSel == kDefaultBox) next = hasCustom ? kCustomBox : kLastCell;
      else if (m_currentSel == kCustomBox) next = kLastCell;
      else if (row > 0) next = GetIndex(row - 1, column) >= 0 ? GetIndex(row - 1, column) : aboveGrid;
      else next = aboveGrid;
      break;
    case VK_RIGHT:
      if (m_currentSel == kDefaultBox) next = 0;
      else if (m_currentSel == kCustomBox) next = hasDefault ? kDefaultBox : 0;
      else {
        ++column;
        if (column >= kColumns) {
          column = 0;
          ++row;
        }
        next = GetIndex(row, column) >= 0 ? GetIndex(row, column) : belowGrid;
      }
      break;
    case VK_LEFT:
      if (m_currentSel == kDefaultBox) next = hasCustom ? kCustomBox : kLastCell;
      else if (m_currentSel == kCustomBox) next = kLastCell;
      else if (m_currentSel > 0) next = m_currentSel - 1;
      else next = aboveGrid;
      break;
    case VK_ESCAPE:
      m_colour = m_initialColour;
      EndSelection(CPN_SELENDCANCEL);
      return;
    case VK_RETURN:
    case VK_SPACE:
      EndSelection(CPN_SELENDOK);
      return;
    default:
      CWnd::OnKeyDown(key, repeat, flags);
      return;
  }
  ChangeSelection(next);
}

void CColourPopup::ChangeSelection(int index) {
  CClientDC dc(this);
  if (index > kColours) index = kCustomBox;
  const int old = m_currentSel;
  // Set before the redraw, since DrawCell and DrawTextBox compare with m_currentSel: the old box
  // then loses its highlight and the new one gets it.
  m_currentSel = index;
  if (old != kNone) {
    if (old >= 0) DrawCell(&dc, old);
    else DrawTextBox(&dc, old);
  }
  if (index >= 0) DrawCell(&dc, index);
  else if (index != kNone) DrawTextBox(&dc, index);

  if (!m_owner) return;
  if (index == kCustomBox) {
    // The custom box has no colour yet, so the preview is the opening colour, and m_colour keeps
    // its value until the dialog answers.
    m_owner->SendMessage(CPN_SELCHANGE, m_initialColour, 0);
  } else if (index == kDefaultBox) {
    m_colour = CLR_DEFAULT;
    m_owner->SendMessage(CPN_SELCHANGE, CLR_DEFAULT, 0);
  } else if (index >= 0) {
    m_colour = GetColour(index);
    m_owner->SendMessage(CPN_SELCHANGE, m_colour, 0);
  }
}

void CColourPopup::EndSelection(UINT endCode) {
  // Ending can set off further messages, such as a loss of activation while the dialog is open.
  // The flag lets the first end win, so the owner gets one final message.
  if (m_ended) return;
  m_ended = true;
  ReleaseCapture();
  if (endCode == CPN_SELENDOK && m_currentSel == kCustomBox) {
    // The custom box asks the colour dialog; while it shows, the popup
    // stays and nothing else ends it.
    m_childWindowVisible = TRUE;
    CColorDialog dialog(m_initialColour, CC_FULLOPEN | CC_ANYCOLOR, this);
    if (dialog.DoModal() == IDOK) m_colour = dialog.GetColor();
    else endCode = CPN_SELENDCANCEL;
    m_childWindowVisible = FALSE;
  }
  if (endCode == CPN_SELENDCANCEL) m_colour = m_initialColour;
  // Copied because the object may be deleted during SendMessage. IsWindow on the copy comes first
  // in the test below, so no member is read once the window is gone.
  HWND self = m_hWnd;
  if (m_owner) m_owner->SendMessage(ColourSelectedMessage(), m_colour, 0);
  // The owner may have destroyed the popup while it heard the report.
  if (::IsWindow(self) && !m_childWindowVisible) DestroyWindow();
}

void CColourPopup::OnKillFocus(CWnd* newWindow) {
  CWnd::OnKillFocus(newWindow);
  ReleaseCapture();
}

LRESULT CColourPopup::OnActivateApp(WPARAM active, LPARAM) {
  // Switching to another application cancels. While the colour dialog is open this has no effect,
  // as m_ended is already set.
  if (!active) EndSelection(CPN_SELENDCANCEL);
  return 0;
}

BOOL CColourPopup::OnQueryNewPalette() {
  Invalidate();
  return CWnd::OnQueryNewPalette();
}

void CColourPopup::OnPaletteChanged(CWnd* focusWindow) {
  CWnd::OnPaletteChanged(focusWindow);
  // Realising a palette brings this message to its own window too; repainting for it would realise
  // again and might not come to rest.
  if (focusWindow && focusWindow->m_hWnd != m_hWnd) Invalidate();
}

void CColourPopup::OnPaint() {
  CPaintDC dc(this);
  if (!m_defaultText.IsEmpty()) DrawTextBox(&dc, kDefaultBox);
  for (int i = 0; i < kColours; ++i) DrawCell(&dc, i);
  if (!m_customText.IsEmpty()) DrawTextBox(&dc, kCustomBox);
  CRect client;
  GetClientRect(&client);
  dc.DrawEdge(&client, EDGE_RAISED, BF_RECT);
}

// The current look takes precedence over the chosen one: raised while under mouse or keyboard,
// otherwise sunken on a lighter ground if the cell holds the opening colour.
void CColourPopup::DrawCell(CDC* dc, int index) {
  CPalette* oldPalette = nullptr;
  if (dc->GetDeviceCaps(RASTERCAPS) & RC_PALETTE) {
    oldPalette = dc->SelectPalette(&m_palette, FALSE);
    dc->RealizePalette();
  }
  CRect rect = GetCellRect(index);
  const bool current = index == m_currentSel;
  const bool chosen = index == m_chosenColourSel;
  dc->FillSolidRect(&rect, GetSysColor(chosen && !current ? COLOR_3DHILIGHT : COLOR_3DFACE));
  if (current) dc->DrawEdge(&rect, BDR_RAISEDINNER, BF_RECT);
  else if (chosen) dc->DrawEdge(&rect, BDR_SUNKENOUTER, BF_RECT);

  CBrush brush(PALETTERGB(GetRValue(GetColour(index)), GetGValue(GetColour(index)), GetBValue(GetColour(index))));
  CPen pen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
  CBrush* oldBrush = dc->SelectObject(&brush);
  CPen* oldPen = dc->SelectObject(&pen);
  rect.DeflateRect(m_margin + 1, m_margin + 1);
  dc->Rectangle(&rect);
  // The old objects go back before brush and pen are destroyed at the end of the scope; GDI
  // objects must not be deleted while selected.
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
  if (oldPalette) dc->SelectPalette(oldPalette, FALSE);
}

// The default box (above the grid) and the custom box (below it).
void CColourPopup::DrawTextBox(CDC* dc, int index) {
  const bool isDefault = index == kDefaultBox;
  const CString& text = isDefault ? m_defaultText : m_customText;
  if (text.IsEmpty()) return;
  CRect rect = isDefault ? m_defaultBoxRect : m_customBoxRect;
  if (isDefault) {
    dc->FillSolidRect(&rect, GetSysColor(COLOR_3DFACE));
  } else {
    // The separator line sits above the box.
    dc->FillSolidRect(rect.left + 2 * m_margin, rect.top, rect.Width() - 4 * m_margin, 1, GetSysColor(COLOR_3DSHADOW));
    dc->FillSolidRect(rect.left + 2 * m_margin, rect.top + 1, rect.Width() - 4 * m_margin, 1,
                      GetSysColor(COLOR_3DHILIGHT));
    rect.top += 2 * m_margin;
    dc->FillSolidRect(&rect, GetSysColor(COLOR_3DFACE));
  }
  const bool current = index == m_currentSel;
  const bool chosen = index == m_chosenColourSel;
  CRect inner = rect;
  inner.DeflateRect(1, 1);
  dc->FillSolidRect(&inner, GetSysColor(chosen && !current ? COLOR_3DLIGHT : COLOR_3DFACE));
  if (isDefault) {
    CRect frame = rect;
    frame.DeflateRect(2 * m_margin, 2 * m_margin);
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
    CPen* oldPen = dc->SelectObject(&pen);
    // Without a fill brush, Rectangle draws the outline alone and keeps the ground just painted.
    HGDIOBJ oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(&frame);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
  }
  if (current) dc->DrawEdge(&rect, BDR_RAISEDINNER, BF_RECT);
  else if (chosen) dc->DrawEdge(&rect, BDR_SUNKENOUTER, BF_RECT);

  CFont* oldFont = dc->SelectObject(&m_font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
  dc->DrawText(text, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc->SelectObject(oldFont);
}
