/*
 * Runs a toolbar with a font name box, a size box, three style buttons and two colour buttons, and
 * keeps the current font in m_lf. User choices end in sendFormat, which sends the owner a
 * WM_NOTIFY with a CHARFORMAT whose mask names what changed. In the other direction SyncToView
 * asks the owner for its format and sets the controls from it. Sizes travel in twips (1440 to the
 * inch) and become negative pixel heights in m_lf. CreateBar must build the boxes before
 * placeBoxes can fit them into the bar's separators.
 */
#include "center/controls/FormatBar.h"

#include "center/controls/ChainText.h"
#include "ui/util/CColourPopup.h"
#include "ui/util/UtilityExports.h"

#include <cstring>

namespace {

const UINT kColourSelected = ColourSelectedMessage();

constexpr int kButtonWidth = 23, kButtonHeight = 22, kImageSize = 16;
constexpr int kNameBoxChars = 48, kSizeBoxChars = 10;
constexpr int kDefaultPoints = 36;
// One less than the field, so that copying into a zeroed LOGFONT or CHARFORMAT leaves the
// terminator in place.
constexpr int kFaceChars = LF_FACESIZE - 1;
// The host's own text that captions the size messages.
constexpr UINT kMessageCaption = 65;
constexpr UINT kInvalidNumber = 24003;
constexpr UINT kSizeOutOfRange = 24004;
constexpr UINT kDefaultFace = 24011;

// The size box lost the focus: checked once the focus has moved on, so
// that a refusal's message box does not come between the press and the
// release of the click that moved it.
constexpr UINT kSizeLeftMessage = WM_APP + 1;

// Answers the first match, so ID_SEPARATOR gives 0 and an unknown id -1. OnChildNotify relies on
// this: only slots from 4 on count as buttons.
int slotOf(UINT id) {
  for (int slot = 0; slot < CFormatBar::kSlots; ++slot)
    if (CFormatBar::m_nFormat[slot] == id) return slot;
  return -1;
}

}  // namespace

// Slots 0 and 2 are separators that placeBoxes turns into the places of the two boxes; other code
// uses these numbers directly, so the order must not change.
const UINT CFormatBar::m_nFormat[kSlots] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR,
                                            kBold,        kItalic,      kUnderline,   ID_SEPARATOR,
                                            kTextColour,  kBackgroundColour, ID_SEPARATOR};
// The low byte of GetVersion is the major version of Windows.
int CFormatBar::m_nDefFont = ((::GetVersion() & 0xFF) >= 4) ? DEFAULT_GUI_FONT : SYSTEM_FONT;

BEGIN_MESSAGE_MAP(CFormatBar, CToolBar)
ON_CBN_CLOSEUP(CFormatBar::kFontNameBox, OnFontNameChosen)
ON_CONTROL(CBN_KILLFOCUS, CFormatBar::kFontNameBox, OnFontNameChosen)
ON_CBN_SELENDOK(CFormatBar::kFontNameBox, OnFontNameEnded)
ON_CBN_CLOSEUP(CFormatBar::kFontSizeBox, OnFontSizeChosen)
ON_CONTROL(CBN_KILLFOCUS, CFormatBar::kFontSizeBox, OnFontSizeLeft)
ON_CBN_SELENDOK(CFormatBar::kFontSizeBox, OnFontSizeEnded)
ON_CBN_DROPDOWN(CFormatBar::kFontSizeBox, OnFontSizeDropDown)
ON_CONTROL(CBN_SETFOCUS, CFormatBar::kFontNameBox, OnBoxFocus)
ON_CONTROL(CBN_SETFOCUS, CFormatBar::kFontSizeBox, OnBoxFocus)
ON_REGISTERED_MESSAGE(kColourSelected, OnColorSelected)
ON_MESSAGE(kSizeLeftMessage, OnSizeLeft)
END_MESSAGE_MAP()

CFormatBar::CFormatBar() {
  m_bUseExtendedFonts = (::GetVersion() & 0xFF) >= 4;
  // A negative height means the character height without internal leading. At 96 dpi the 36 points
  // give -48.
  m_lf.lfHeight = -MulDiv(kDefaultPoints, screenPixelsY(), 72);
  m_lf.lfWeight = FW_NORMAL;
  SetFaceName(center::controls::chainText(kDefaultFace));
  // The boxes' font and its measures.
  CClientDC screen(nullptr);
  HGDIOBJ old = ::SelectObject(screen.GetSafeHdc(), ::GetStockObject(m_nDefFont));
  TEXTMETRICA metrics{};
  if (screen.GetTextMetrics(&metrics)) {
    // CreateBar sizes the boxes from this width: at 5 pixels a character the name box is 240 wide.
    m_nAvgCharWidth = metrics.tmAveCharWidth;
    m_nAvgCharHeight = metrics.tmHeight;
    // Shared by the boxes and read when they measure their items, so it has to be set before they
    // are created.
    CLocalComboBox::m_nFontHeight = metrics.tmHeight;
  }
  ::SelectObject(screen.GetSafeHdc(), old);
}

CFormatBar::~CFormatBar() = default;

// Other methods divide by this value, so a device that reports nothing counts as 96 dpi.
int CFormatBar::screenPixelsY() {
  CClientDC screen(nullptr);
  const int dpi = screen.GetDeviceCaps(LOGPIXELSY);
  return dpi > 0 ? dpi : 96;
}

// The bar's window comes first, as the boxes are its children. Any failure ends with FALSE before
// the buttons are set.
BOOL CFormatBar::CreateBar(CWnd* parent, DWORD style) {
  if (!Create(parent, style | CBRS_SIZE_DYNAMIC)) return FALSE;
  if (!m_comboFontName.createIn(this, kFontNameBox, m_nAvgCharWidth * kNameBoxChars)) return FALSE;
  if (!m_comboFontSize.createIn(this, kFontSizeBox, m_nAvgCharWidth * kSizeBoxChars)) return FALSE;
  CClientDC screen(nullptr);
  m_comboFontName.EnumFontFamiliesExA(screen, m_bUseExtendedFonts, DEFAULT_CHARSET);
  LoadBitmap(kButtonsBitmap);
  SetButtons(m_nFormat, kSlots);
  SetSizes(CSize(kButtonWidth, kButtonHeight), CSize(kImageSize, kImageSize));
  // Images 0 to 2 belong to the style buttons, 3 and 4 to the colours.
  SetButtonInfo(slotOf(kTextColour), kTextColour, TBBS_BUTTON, 3);
  SetButtonInfo(slotOf(kBackgroundColour), kBackgroundColour, TBBS_BUTTON, 4);
  placeBoxes();
  m_comboFontName.MatchFont(m_lf.lfFaceName, ANSI_CHARSET);
  // The height is negative here; the cast to UINT keeps its bits, and SetFontSize turns it back to
  // int.
  SetFontSize(static_cast<UINT>(m_lf.lfHeight));
  return TRUE;
}

// Widens the two separators to the boxes' widths first, since the item rectangles read afterwards
// depend on them. Runs again at each change of options, when the bar's layout may have moved.
void CFormatBar::placeBoxes() {
  CRect nameBox, sizeBox;
  m_comboFontName.GetWindowRect(&nameBox);
  m_comboFontSize.GetWindowRect(&sizeBox);
  SetButtonInfo(0, kFontNameBox, TBBS_SEPARATOR, nameBox.Width());
  SetButtonInfo(2, kFontSizeBox, TBBS_SEPARATOR, sizeBox.Width());
  // The name box's items as high as the size box's.
  const LRESULT itemHeight = m_comboFontSize.SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1));
  if (itemHeight > 0) m_comboFontName.SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), itemHeight);
  for (int slot : {0, 2}) {
    CLocalComboBox& box = slot == 0 ? static_cast<CLocalComboBox&>(m_comboFontName) : m_comboFontSize;
    CRect place;
    GetItemRect(slot, &place);
    CRect own;
    box.GetWindowRect(&own);
    // Centres the box in its slot: a box 21 high in a slot of 27 starts 3 pixels down.
    const int top = place.top + (place.Height() - own.Height()) / 2;
    // The box is as high as its field; its list took its height at creation.
    box.SetWindowPos(nullptr, place.left, top, place.Width(), own.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Created once, though this method runs repeatedly; otherwise each call would add the tools
  // again.
  if (m_tooltip.m_hWnd == nullptr && m_tooltip.Create(this)) {
    m_tooltip.AddTool(&m_comboFontName, center::controls::chainText(kFontNameBox).GetString());
    m_tooltip.AddTool(&m_comboFontSize, center::controls::chainText(kFontSizeBox).GetString());
    m_tooltip.Activate(TRUE);
  }
}

// Answers the options held before. Without a window the new ones are only stored, and nothing is
// laid out.
DWORD CFormatBar::SetBarOptions(DWORD options) {
  const DWORD before = m_dwOptions;
  m_dwOptions = options;
  if (!m_hWnd) return before;
  CWnd* parent = GetParent();
  const CSize size = CalcFixedLayout(TRUE, TRUE);
  if (parent && !m_bLaidOut) {
    // Room for the bar above what the dialog holds; once, however often the
    // options change.
    m_bLaidOut = true;
    for (CWnd* child = parent->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
      // The bar is itself a child of the dialog and has to stay at the top.
      if (child->m_hWnd == m_hWnd) continue;
      CRect place;
      child->GetWindowRect(&place);
      parent->ScreenToClient(&place);
      child->SetWindowPos(nullptr, place.left, place.top + size.cy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CRect window;
    parent->GetWindowRect(&window);
    // Grows by the same height the controls moved down, so the lowest ones stay in view.
    parent->SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + size.cy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (parent) {
    CRect client;
    parent->GetClientRect(&client);
    SetWindowPos(nullptr, 0, 0, client.Width(), size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  for (int slot = 0; slot < kSlots; ++slot) {
    const UINT id = m_nFormat[slot];
    if (id == kBold || id == kItalic || id == kUnderline) {
      const bool on = id == kBold ? GetBold() : id == kItalic ? GetItalics() : GetUnderline();
      // As check boxes the buttons keep their own pressed state, which onButton reads after a
      // click.
      SetButtonStyle(slot, TBBS_CHECKBOX | (on ? TBBS_CHECKED : 0));
    } else if (id == kTextColour) {
      GetToolBarCtrl().HideButton(static_cast<int>(id), !(options & kShowTextColour));
    } else if (id == kBackgroundColour) {
      GetToolBarCtrl().HideButton(static_cast<int>(id), !(options & kShowBackgroundColour));
    }
  }
  // Last, because resizing the bar and hiding buttons can change where the slots lie.
  placeBoxes();
  return before;
}

// The face is stored even without a window, and CreateBar shows it later.
void CFormatBar::SetFontType(LPCSTR face) {
  SetFaceName(face);
  if (m_comboFontName.m_hWnd) m_comboFontName.MatchFont(m_lf.lfFaceName, ANSI_CHARSET);
}

// Takes a height of either sign in pixels. At 96 dpi 48 pixels are 720 twips, or 36 points. Only
// the box changes; m_lf is left to the caller.
void CFormatBar::SetFontSize(UINT height) {
  const int pixels = static_cast<int>(height) < 0 ? -static_cast<int>(height) : static_cast<int>(height);
  const int twips = MulDiv(pixels, 1440, screenPixelsY());
  if (!m_comboFontSize.m_hWnd) return;
  m_comboFontSize.InsertSize(twips);
  m_comboFontSize.SetCurSel(0);
  m_comboFontSize.SetTwipSize(twips);
}

void CFormatBar::NotifyOwner(UINT code) {
  NMHDR header{m_hWnd, AFX_IDW_TOOLBAR, code};
  if (CWnd* owner = GetParent()) owner->SendMessage(WM_NOTIFY, AFX_IDW_TOOLBAR, reinterpret_cast<LPARAM>(&header));
}

// The caller fills the format and its dwMask; the size field is set here. SendMessage returns only
// when the owner is done, so the notification can live on the stack.
void CFormatBar::sendFormat(CHARFORMAT& format) {
  CHARHDR notification{};
  notification.hdr = NMHDR{m_hWnd, AFX_IDW_TOOLBAR, kSetCharFormat};
  format.cbSize = sizeof format;
  notification.cf = format;
  if (CWnd* owner = GetParent())
    owner->SendMessage(WM_NOTIFY, AFX_IDW_TOOLBAR, reinterpret_cast<LPARAM>(&notification));
}

// The owner writes its answer into the same structure. The mask starts at 0, so without an answer
// nothing changes, and attributes the owner leaves out of the mask keep their state. A height of
// 240 twips becomes -16 at 96 dpi.
void CFormatBar::SyncToView() {
  CHARHDR notification{};
  notification.hdr = NMHDR{m_hWnd, AFX_IDW_TOOLBAR, kGetCharFormat};
  notification.cf.cbSize = sizeof(CHARFORMAT);
  if (CWnd* owner = GetParent())
    owner->SendMessage(WM_NOTIFY, AFX_IDW_TOOLBAR, reinterpret_cast<LPARAM>(&notification));
  const CHARFORMAT& format = notification.cf;
  if (format.dwMask & CFM_FACE) SetFontType(format.szFaceName);
  if ((format.dwMask & CFM_SIZE) && format.yHeight > 0) {
    m_lf.lfHeight = -MulDiv(format.yHeight, screenPixelsY(), 1440);
    m_comboFontSize.SetTwipSize(format.yHeight);
  }
  if (format.dwMask & CFM_BOLD) SetBold(format.dwEffects & CFE_BOLD);
  if (format.dwMask & CFM_ITALIC) SetItalics(format.dwEffects & CFE_ITALIC);
  if (format.dwMask & CFM_UNDERLINE) SetUnderline(format.dwEffects & CFE_UNDERLINE);
  if (m_hWnd) {
    GetToolBarCtrl().CheckButton(static_cast<int>(kBold), GetBold());
    GetToolBarCtrl().CheckButton(static_cast<int>(kItalic), GetItalics());
    GetToolBarCtrl().CheckButton(static_cast<int>(kUnderline), GetUnderline());
  }
}

void CFormatBar::SetLogFont(const LOGFONT* font) {
  if (font == nullptr) return;
  m_lf = *font;
  m_lf.lfFaceName[LF_FACESIZE - 1] = '\0';
  // The bar knows only bold and not bold: a weight of 600 becomes FW_NORMAL.
  m_lf.lfWeight = font->lfWeight == FW_BOLD ? FW_BOLD : FW_NORMAL;
}

void CFormatBar::SetFaceName(LPCSTR face) {
  // The field is cleared before the copy, so `face` must not point into m_lf. Null leaves an empty
  // name.
  std::memset(m_lf.lfFaceName, 0, sizeof m_lf.lfFaceName);
  if (face) std::strncpy(m_lf.lfFaceName, face, kFaceChars);
}

void CFormatBar::SetHFont(HFONT font) {
  LOGFONT taken{};
  // GetObject answers the bytes it wrote; a null handle or a handle of another kind fails the
  // comparison and leaves m_lf alone.
  if (font && ::GetObjectA(font, sizeof taken, &taken) == sizeof taken) SetLogFont(&taken);
}

// ------------------------------------------------------------- buttons

BOOL CFormatBar::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The bar's buttons tell their click to the bar's parent, which hands
  // it back here.
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && slotOf(LOWORD(wParam)) >= 4) {
    onButton(LOWORD(wParam));
    *result = 0;
    // TRUE marks the click as handled, so it is not passed on as a command.
    return TRUE;
  }
  return CToolBar::OnChildNotify(message, wParam, lParam, result);
}

void CFormatBar::onButton(UINT id) {
  if (id == kTextColour || id == kBackgroundColour) {
    chooseColour(id);
    return;
  }
  // The style buttons: each a mask and the effect it turns on or off.
  const struct {
    UINT id;
    DWORD mask;
    void (CFormatBar::*set)(int);
  } styles[] = {{kBold, CFM_BOLD, &CFormatBar::SetBold},
                {kItalic, CFM_ITALIC, &CFormatBar::SetItalics},
                {kUnderline, CFM_UNDERLINE, &CFormatBar::SetUnderline}};
  // The button's state after the click is the wanted one. Switching bold off sends the mask
  // CFM_BOLD with no effects, which tells the owner to clear it.
  const BOOL on = GetToolBarCtrl().IsButtonChecked(static_cast<int>(id));
  for (const auto& style : styles) {
    if (style.id != id) continue;
    (this->*style.set)(on);
    CHARFORMAT format{};
    format.dwMask = style.mask;
    // CFE_BOLD, CFE_ITALIC and CFE_UNDERLINE are their masks' bits.
    format.dwEffects = on ? style.mask : 0;
    sendFormat(format);
  }
}

void CFormatBar::chooseColour(UINT id) {
  // Kept for applyColour, which is also reached by the colour message, and that carries a colour
  // but no button.
  m_nLastColourButton = id;
  // The dialog's colours are those its text box shows; it answers them.
  CHARHDR notification{};
  notification.hdr = NMHDR{m_hWnd, AFX_IDW_TOOLBAR, kGetCharFormat};
  notification.cf.cbSize = sizeof(CHARFORMAT);
  notification.cf.dwMask = CFM_COLOR;
  // Starts from the colour the bar holds, so an owner that does not answer leaves it unchanged.
  notification.cf.crTextColor = m_crText;
  if (CWnd* owner = GetParent())
    owner->SendMessage(WM_NOTIFY, AFX_IDW_TOOLBAR, reinterpret_cast<LPARAM>(&notification));
  m_crText = notification.cf.crTextColor;
  notification.cf.dwMask = CFM_BACKCOLOR;
  // The background travels in crTextColor too; only the mask tells the owner which colour is
  // meant.
  notification.cf.crTextColor = m_crBack;
  if (CWnd* owner = GetParent())
    owner->SendMessage(WM_NOTIFY, AFX_IDW_TOOLBAR, reinterpret_cast<LPARAM>(&notification));
  m_crBack = notification.cf.crTextColor;
  CColorDialog dialog(id == kTextColour ? m_crText : m_crBack, CC_FULLOPEN | CC_RGBINIT, GetParent());
  if (dialog.DoModal() == IDOK) applyColour(dialog.GetColor());
}

LRESULT CFormatBar::OnColorSelected(WPARAM colour, LPARAM) { return applyColour(static_cast<COLORREF>(colour)); }

// Answers 0 and sends nothing as long as neither colour button was pressed, since it could not
// tell which colour to set.
int CFormatBar::applyColour(COLORREF colour) {
  if (m_nLastColourButton != kTextColour && m_nLastColourButton != kBackgroundColour) return 0;
  CHARFORMAT format{};
  format.dwMask = m_nLastColourButton == kTextColour ? CFM_COLOR : CFM_BACKCOLOR;
  format.crTextColor = colour;
  if (m_nLastColourButton == kTextColour) m_crText = colour;
  else m_crBack = colour;
  sendFormat(format);
  return 1;
}

// --------------------------------------------------------------- boxes

void CFormatBar::OnBoxFocus() { NotifyOwner(static_cast<UINT>(NM_SETFOCUS)); }

// A choice made with the keys in a closed box ends without a close-up.
void CFormatBar::OnFontNameEnded() {
  // With the list dropped the close-up follows and reports the choice, so acting here as well
  // would send it twice.
  if (!m_comboFontName.GetDroppedState()) OnFontNameChosen();
}

void CFormatBar::OnFontSizeEnded() {
  if (!m_comboFontSize.GetDroppedState()) OnFontSizeChosen();
}

void CFormatBar::OnFontNameChosen() {
  NotifyOwner(static_cast<UINT>(NM_KILLFOCUS));
  CString text;
  m_comboFontName.GetTheText(text);
  // Matches the typed text with the list, so "arial" selects the item "Arial". The text is read
  // again afterwards to get the list's spelling.
  m_comboFontName.MatchFont(text, DEFAULT_CHARSET);
  m_comboFontName.GetTheText(text);
  if (text.IsEmpty()) return;
  CHARFORMAT format{};
  format.dwMask = CFM_FACE | CFM_CHARSET;
  // The full item text is looked up, so "Arial (Greek)" finds the Greek description. Its plain
  // face name and character set are sent, not the text with the script.
  const int index = m_comboFontName.FindStringExact(-1, text);
  const CFontDesc* desc = m_comboFontName.description(index);
  if (desc) {
    std::strncpy(format.szFaceName, desc->m_strName, kFaceChars);
    format.bCharSet = desc->m_nCharSet;
    format.bPitchAndFamily = desc->m_nPitchAndFamily;
  } else {
    // A face the list does not hold: any character set.
    std::strncpy(format.szFaceName, text, kFaceChars);
    format.bCharSet = DEFAULT_CHARSET;
    format.bPitchAndFamily = 0;
  }
  // m_lf is brought up to date before the owner hears of it, so an owner that asks the bar while
  // handling the notification finds the new font.
  SetFaceName(format.szFaceName);
  m_lf.lfCharSet = format.bCharSet;
  m_lf.lfPitchAndFamily = format.bPitchAndFamily;
  sendFormat(format);
}

// Answers the size in twips, or -1 after a refusal. Accepted are 20 twips (1 point) to 32760 (1638
// points): 12 points are 240 and pass, half a point is 10 and is refused. Negative values other
// than kNotANumber pass through, so callers that need a size must check for it.
int CFormatBar::checkedSize() {
  const int twips = m_comboFontSize.GetTwipSize();
  UINT message = 0;
  if (twips == CSizeComboBox::kNotANumber) message = kInvalidNumber;
  else if ((twips >= 0 && twips < 20) || twips > 32760) message = kSizeOutOfRange;
  if (message == 0) return twips;
  // The box keeps the last size it took, so that the next focus loss does
  // not ask again.
  m_bChecking = true;
  QzvMessageBox(GetParent() ? GetParent()->m_hWnd : nullptr, center::controls::chainText(message), center::controls::chainText(kMessageCaption), MB_OK);
  m_comboFontSize.SetTwipSize(m_comboFontSize.lastTwipSize());
  char shown[16];
  CSizeComboBox::TwipsToPointString(shown, m_comboFontSize.lastTwipSize());
  m_comboFontSize.SetTheText(shown, 1);
  // Cleared only when the box shows its last accepted size again.
  m_bChecking = false;
  return -1;
}

void CFormatBar::OnFontSizeLeft() { PostMessage(kSizeLeftMessage); }

LRESULT CFormatBar::OnSizeLeft(WPARAM, LPARAM) {
  OnFontSizeChosen();
  return 0;
}

void CFormatBar::OnFontSizeChosen() {
  // The message box takes the focus from the size box, and that loss ends up here; without this
  // test a refusal could call for another one.
  if (m_bChecking) return;
  // Sent before the size is checked, so the owner hears that the box is done even when the entry
  // is refused.
  NotifyOwner(static_cast<UINT>(NM_KILLFOCUS));
  const int twips = checkedSize();
  if (twips <= 0) return;
  m_comboFontSize.SetTwipSize(twips);
  // Twips to pixels: 240 at 96 dpi give -16.
  m_lf.lfHeight = -MulDiv(twips, screenPixelsY(), 1440);
  CHARFORMAT format{};
  format.dwMask = CFM_SIZE;
  format.yHeight = twips;
  sendFormat(format);
}

// Refills the list for the face now shown, since which sizes exist depends on the font and the
// device. An invalid entry is refused first and replaced by the last size.
void CFormatBar::OnFontSizeDropDown() {
  if (m_bChecking) return;
  checkedSize();
  CString face;
  m_comboFontName.GetTheText(face);
  const CFontDesc* desc = m_comboFontName.description(m_comboFontName.FindStringExact(-1, face));
  // Read before the list is refilled and written back at the end, so opening the list does not
  // change the size shown.
  const int shown = m_comboFontSize.lastTwipSize();
  // Printer sizes need both a printer face and a printer dc; without either the screen is asked. A
  // typed face that the list lacks is looked up there by its text.
  if (desc && (desc->m_dwFlags & CFontDesc::kPrinterFont) && m_dcPrinter.GetSafeHdc()) {
    m_comboFontSize.EnumFontSizes(m_dcPrinter, desc->m_strName);
  } else {
    CClientDC screen(nullptr);
    m_comboFontSize.EnumFontSizes(screen, desc ? static_cast<LPCSTR>(desc->m_strName) : static_cast<LPCSTR>(face));
  }
  char text[16];
  CSizeComboBox::TwipsToPointString(text, shown);
  m_comboFontSize.SetTheText(text, 1);
}
