/*
 * Enumerates a device's font families into an owner-drawn combo box and finds, describes and draws
 * them. The enumeration callbacks only collect descriptions in m_arrayFontDesc; once the
 * enumeration is over, EnumFontFamiliesExA builds the item texts, adds the items and moves the
 * descriptions to m_listed. Each item's data is a raw pointer to a description there, so the items
 * must go before the descriptions do. MatchFont and DrawItem reach a description through
 * description(), which checks the pointer against m_listed.
 */
#include "center/controls/FontComboBox.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr int kMarkWidth = 16;
constexpr int kMarkHeight = 15;
// Leaves 6 pixels between the 16 pixel mark and the name; names without a mark are indented too,
// so all line up.
constexpr int kNameIndent = 22;
// The dropped list, in pixels.
constexpr int kListHeight = 200;

bool skipped(const LOGFONTA* font) {
  // Macintosh faces, and the vertical "@" faces of double-byte systems.
  if (font->lfCharSet == MAC_CHARSET) return true;
  // The code pages of Japanese, simplified Chinese, Korean and traditional Chinese. On any other,
  // a face starting with "@" is listed.
  const UINT page = ::GetACP();
  const bool doubleByte = page == 932 || page == 936 || page == 949 || page == 950;
  return doubleByte && font->lfFaceName[0] == '@';
}

// Only for fonts handed to an EnumFontFamiliesEx callback: there the LOGFONT is the first member
// of an ENUMLOGFONTEX. A plain LOGFONT has no script behind it.
LPCSTR scriptOf(const LOGFONTA* font) {
  return reinterpret_cast<LPCSTR>(reinterpret_cast<const ENUMLOGFONTEXA*>(font)->elfScript);
}

}  // namespace

CFontComboBox::~CFontComboBox() = default;

BOOL CFontComboBox::createIn(CWnd* bar, UINT id, int width) {
  // With CBS_HASSTRINGS the box keeps the texts itself, which leaves the item data free for the
  // description pointer.
  if (!Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_OWNERDRAWFIXED | CBS_SORT |
                  CBS_HASSTRINGS | CBS_AUTOHSCROLL,
              CRect(0, 0, width, kListHeight), bar, id))
    return FALSE;
  takeStockFont();
  LimitText(32);
  m_bmFontType.LoadBitmap(kKindBitmap);
  return TRUE;
}

// Raster fonts are left out on the screen. The answer 1 keeps the enumeration going, for a skipped
// font too.
int CFontComboBox::EnumFamScreenCallBack(const LOGFONTA* font, const TEXTMETRICA*, DWORD fontType, LPARAM box) {
  if (fontType & RASTER_FONTTYPE) return 1;
  reinterpret_cast<CFontComboBox*>(box)->AddFont(font, (fontType & TRUETYPE_FONTTYPE) ? CFontDesc::kTrueTypeFont : 0,
                                                 nullptr);
  return 1;
}

// Unlike on the screen, raster fonts stay in. TrueType is tested first, so a font reported as both
// TrueType and device gets the TrueType kind.
int CFontComboBox::EnumFamPrinterCallBack(const LOGFONTA* font, const TEXTMETRICA*, DWORD fontType, LPARAM box) {
  DWORD kind = CFontDesc::kPrinterFont;
  if (fontType & TRUETYPE_FONTTYPE) kind |= CFontDesc::kTrueTypeFont;
  else if (fontType & DEVICE_FONTTYPE) kind |= CFontDesc::kDeviceFont;
  reinterpret_cast<CFontComboBox*>(box)->AddFont(font, kind, nullptr);
  return 1;
}

int CFontComboBox::EnumFamScreenCallBackEx(const LOGFONTA* font, const TEXTMETRICA*, DWORD fontType, LPARAM box) {
  if (fontType & RASTER_FONTTYPE) return 1;
  reinterpret_cast<CFontComboBox*>(box)->AddFont(font, (fontType & TRUETYPE_FONTTYPE) ? CFontDesc::kTrueTypeFont : 0,
                                                 scriptOf(font));
  return 1;
}

int CFontComboBox::EnumFamPrinterCallBackEx(const LOGFONTA* font, const TEXTMETRICA*, DWORD fontType, LPARAM box) {
  DWORD kind = CFontDesc::kPrinterFont;
  if (fontType & TRUETYPE_FONTTYPE) kind |= CFontDesc::kTrueTypeFont;
  else if (fontType & DEVICE_FONTTYPE) kind |= CFontDesc::kDeviceFont;
  reinterpret_cast<CFontComboBox*>(box)->AddFont(font, kind, scriptOf(font));
  return 1;
}

void CFontComboBox::AddFont(const LOGFONTA* font, DWORD kind, LPCSTR script) {
  if (font == nullptr || skipped(font)) return;
  // One byte longer than strncpy can fill, so the name is terminated even when all LF_FACESIZE
  // bytes are used.
  char face[LF_FACESIZE + 1] = {};
  std::strncpy(face, font->lfFaceName, LF_FACESIZE);
  m_arrayFontDesc.push_back(
      std::make_unique<CFontDesc>(face, script ? script : "", font->lfCharSet, font->lfPitchAndFamily, kind));
}

void CFontComboBox::EmptyContents() {
  // The items go first, so that none is left pointing at a freed description.
  ResetContent();
  m_listed.clear();
}

void CFontComboBox::EnumFontFamiliesExA(CDC& dc, int extended, BYTE charSet) {
  CString shown;
  GetTheText(shown);
  EmptyContents();
  // Anything but a raster printer counts as a screen, including a dc without a handle, for which
  // the screen's own is used below.
  const bool screen = dc.GetSafeHdc() == nullptr || dc.GetDeviceCaps(TECHNOLOGY) != DT_RASPRINTER;
  CClientDC screenDc(nullptr);
  HDC device = dc.GetSafeHdc() ? dc.GetSafeHdc() : screenDc.GetSafeHdc();
  LOGFONTA wanted{};
  wanted.lfCharSet = charSet;
  FONTENUMPROCA callback = extended ? (screen ? EnumFamScreenCallBackEx : EnumFamPrinterCallBackEx)
                                    : (screen ? EnumFamScreenCallBack : EnumFamPrinterCallBack);
  ::EnumFontFamiliesExA(device, &wanted, callback, reinterpret_cast<LPARAM>(this), 0);
  // A face listed in several scripts is told apart by its script's name.
  std::map<std::string, int> counts;
  // A pass of its own, because the first item of a face must already know whether others follow. A
  // face found as Western and Greek gives "Arial (Western)" and "Arial (Greek)"; found once it
  // stays "Arial".
  for (const auto& desc : m_arrayFontDesc) ++counts[static_cast<const char*>(desc->m_strName)];
  for (auto& desc : m_arrayFontDesc) {
    CString text = desc->m_strName;
    if (counts[static_cast<const char*>(desc->m_strName)] > 1 && !desc->m_strScript.IsEmpty())
      text += " (" + desc->m_strScript + ")";
    // The box sorts, so the index holds only until the next AddString and the data is set at once.
    const int index = AddString(text);
    if (index >= 0) SetItemData(index, reinterpret_cast<DWORD_PTR>(desc.get()));
    // Moving the unique_ptr does not move the description, so the pointer just stored in the item
    // stays valid.
    m_listed.push_back(std::move(desc));
  }
  m_arrayFontDesc.clear();
  if (!shown.IsEmpty()) SetTheText(shown, 1);
}

const CFontDesc* CFontComboBox::description(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  const auto* desc = reinterpret_cast<const CFontDesc*>(GetItemData(index));
  // The item's pointer is compared, not followed, until it is found among the descriptions still
  // held.
  for (const auto& listed : m_listed)
    if (listed.get() == desc) return desc;
  return nullptr;
}

void CFontComboBox::MatchFont(LPCSTR face, BYTE charSet) {
  if (face == nullptr) return;
  const std::size_t length = std::strlen(face);
  for (int index = 0, count = GetCount(); index < count; ++index) {
    CString text;
    GetLBText(index, text);
    // A cheap test on the start of the text, since a script name may follow the face. "Arial" also
    // passes for "Arial Black"; the full comparison with m_strName below turns that down.
    if (static_cast<std::size_t>(text.GetLength()) < length || text.Left(static_cast<int>(length)).CompareNoCase(face) != 0)
      continue;
    const CFontDesc* desc = description(index);
    if (desc && desc->m_strName.CompareNoCase(face) == 0 &&
        (charSet == DEFAULT_CHARSET || desc->m_nCharSet == charSet)) {
      SetCurSel(index);
      return;
    }
  }
  SetTheText(face, 1);
}

void CFontComboBox::MeasureItem(LPMEASUREITEMSTRUCT item) {
  item->itemHeight = static_cast<UINT>(std::max(m_nFontHeight, kMarkHeight));
}

int CFontComboBox::CompareItem(COMPAREITEMSTRUCT* item) {
  const auto* left = reinterpret_cast<const CFontDesc*>(item->itemData1);
  const auto* right = reinterpret_cast<const CFontDesc*>(item->itemData2);
  // An item without a description sorts before one that has it, and two without are equal.
  if (left == nullptr || right == nullptr) return left == right ? 0 : (left ? 1 : -1);
  return left->m_strName.CollateNoCase(right->m_strName);
}

void CFontComboBox::DrawItem(LPDRAWITEMSTRUCT item) {
  if (item->itemID == static_cast<UINT>(-1)) return;
  CDC* dc = CDC::FromHandle(item->hDC);
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  const COLORREF back = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  const COLORREF fore = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  CRect rect(item->rcItem);
  dc->FillSolidRect(&rect, back);
  const CFontDesc* desc = description(static_cast<int>(item->itemID));
  if (desc && (desc->m_dwFlags & (CFontDesc::kTrueTypeFont | CFontDesc::kDeviceFont)) && m_bmFontType.m_hObject) {
    CDC marks;
    if (marks.CreateCompatibleDC(dc)) {
      CBitmap* old = marks.SelectObject(&m_bmFontType);
      // Device fonts use the left mark, TrueType the right one at x 16.
      const int source = (desc->m_dwFlags & CFontDesc::kTrueTypeFont) ? kMarkWidth : 0;
      // Centred in height: in an item 21 pixels high the mark starts 3 below the top. SRCAND
      // leaves the background as it is wherever the mark is white.
      dc->BitBlt(rect.left, rect.top + (rect.Height() - kMarkHeight) / 2, kMarkWidth, kMarkHeight, &marks, source, 0,
                 SRCAND);
      // The bitmap must be out of the memory dc before that dc goes, or it could not be selected
      // for the next item.
      marks.SelectObject(old);
    }
  }
  CString text;
  GetLBText(static_cast<int>(item->itemID), text);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColour = dc->SetTextColor(fore);
  CRect place = rect;
  place.left += kNameIndent;
  dc->DrawText(text, &place, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc->SetTextColor(oldColour);
  dc->SetBkMode(oldMode);
}
