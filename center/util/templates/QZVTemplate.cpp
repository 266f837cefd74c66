/*
 * Works on page templates: finds a template's text, scales its layout down to an icon, shows its
 * fields in message boxes and keeps the name of the last used template in the registry. For the
 * icon, CreateIconFromTemplate has SimplifyTemplate turn the page and its items into pixel
 * rectangles and then paints them. The rectangle arrays come from calloc, and the caller of
 * SimplifyTemplate frees them. The string library loaded last stays open between lookups, so
 * asking the same file again needs no new load.
 */
#include "center/util/templates/QZVTemplate.h"

#include "center/util/PathRules.h"
#include "platform/modules/modules.h"
#include "platform/resources/resources.h"
#include "platform/user/user.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kLastTemplate = "LastTemplate";
// Size of the stored value with its closing zero, so at most 259 characters of a name are kept.
constexpr DWORD kLastTemplateBytes = 260;
constexpr COLORREF kPictureGrey = RGB(207, 207, 207);

// Windows file names ignore case, so another spelling of the same path does not cause a reload.
bool sameLibrary(const CString& a, const char* b) { return a.CompareNoCase(b) == 0; }

}  // namespace

CQZVTemplate::CQZVTemplate() = default;

CQZVTemplate::~CQZVTemplate() {
  if (m_hNameLibrary != nullptr) ::FreeLibrary(m_hNameLibrary);
}

CString CQZVTemplate::GetTemplateInfoStr(QZVTemplate* t) {
  if (t == nullptr) return CString();
  // Only when dwReserve1 is 1 does lpTempString name a library; otherwise it is the text itself.
  if (t->dwReserve1 != 1) return CString(t->lpTempString);
  if (m_hNameLibrary == nullptr || !sameLibrary(m_strNameLibrary, t->lpTempString)) {
    if (m_hNameLibrary != nullptr) ::FreeLibrary(m_hNameLibrary);
    // Emptied before the load, so that a failure does not leave the old name beside a null handle.
    m_strNameLibrary.Empty();
    // Only its strings are wanted: none of its code runs.
    m_hNameLibrary = ::LoadLibraryExA(t->lpTempString, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (m_hNameLibrary == nullptr) {
      ::MessageBoxA(nullptr, CString(t->lpTempString) + " not loaded!", nullptr, MB_OK);
      return CString();
    }
    m_strNameLibrary = t->lpTempString;
  }
  char name[256] = {};
  // LoadStringA returns the length, or 0 when the string does not exist; a text longer than 255
  // characters is cut.
  if (::LoadStringA(m_hNameLibrary, static_cast<UINT>(t->iTemplateStringID), name, sizeof name) <= 0) return CString();
  return CString(name);
}

int CQZVTemplate::RoundFloat(double value) {
  char text[64];
  // NaN is not below 0, so it becomes 1000000000 just like positive infinity. The limit keeps the
  // result within an int and the text within its buffer.
  if (!std::isfinite(value) || std::fabs(value) > 1e9) return value < 0 ? -1000000000 : 1000000000;
  // Rounds to one decimal first and then to a whole number, with halves going up: 2.46 becomes
  // "2.5" and then 3, where rounding once would give 2; -2.5 becomes -2.
  std::snprintf(text, sizeof text, "%.1f", value);
  return static_cast<int>(std::floor(std::atof(text) + 0.5));
}

int CQZVTemplate::SimplifyTemplate(QZVTemplate* t, TemplateIconInfo* info, int size) {
  if (t == nullptr || info == nullptr) return 0;
  // Other sizes are not refused but replaced by 64.
  if (size != 32 && size != 64 && size != 96) size = 64;
  const float longest = std::max(t->fTemplateCx, t->fTemplateCy);
  // A page without a size has nothing to draw in proportion.
  if (!(longest > 0) || !std::isfinite(longest)) return 0;
  // The longer side fills the icon. A page of 8 x 10 at size 64 gives e = 6.4 and a frame of 51 x
  // 64; the spare 13 pixels put its left edge at 6.5, rounded to 7, and its right edge at 58.
  const float e = static_cast<float>(size) / longest;
  // Arrays left in `info` by an earlier call are forgotten here, not freed, so the caller has to
  // release them first.
  std::memset(info, 0, sizeof *info);
  info->iIconSize = size;
  const int w = RoundFloat(t->fTemplateCx * e);
  const int h = RoundFloat(t->fTemplateCy * e);
  info->left = RoundFloat((size - w) * 0.5);
  info->top = RoundFloat((size - h) * 0.5);
  info->right = info->left + w;
  info->bottom = info->top + h;
  // A null array or a negative count is treated as no items: the result is the bare page and still
  // a success.
  const int count = t->lpTemplateItemArray != nullptr ? std::max(t->iNumTemplateItems, 0) : 0;
  if (count == 0) return 1;
  // Each array has room for all items, since they may all be of one kind; the two counts tell how
  // much is used.
  info->lpPictureRects = static_cast<RECT*>(std::calloc(static_cast<std::size_t>(count), sizeof(RECT)));
  info->lpTextRects = static_cast<RECT*>(std::calloc(static_cast<std::size_t>(count), sizeof(RECT)));
  if (info->lpPictureRects == nullptr || info->lpTextRects == nullptr) {
    std::free(info->lpPictureRects);
    std::free(info->lpTextRects);
    info->lpPictureRects = info->lpTextRects = nullptr;
    return 0;
  }
  // From the back to the front: what lies behind is drawn first.
  for (int z = count - 1; z >= 0; --z) {
    for (int i = 0; i < count; ++i) {
      const TemplateItem& item = t->lpTemplateItemArray[i];
      if (item.iZorder != z) continue;
      // These rectangles count from the page's corner and do not include info->left and info->top;
      // the painting code shifts its origin instead.
      const RECT scaled{RoundFloat(item.outFRect.left * e), RoundFloat(item.outFRect.top * e),
                        RoundFloat(item.outFRect.right * e), RoundFloat(item.outFRect.bottom * e)};
      if (item.dwType == kTemplateItemPicture)
        info->lpPictureRects[info->iNumPictureRects++] = scaled;
      else
        info->lpTextRects[info->iNumTextRects++] = scaled;
      // One item is taken per depth. Depths therefore have to be distinct and run from 0 to count
      // - 1; an item outside that range, or one sharing a depth with an earlier item, is left out.
      break;
    }
  }
  return 1;
}

int CQZVTemplate::CreateIconFromTemplate(HBITMAP* out, QZVTemplate* t, int size) {
  if (out == nullptr) return 0;
  TemplateIconInfo info{};
  if (!SimplifyTemplate(t, &info, size)) return 0;
  // The bitmap is two pixels larger than the icon each way: 64 gives 66 x 66.
  const int side = info.iIconSize + 2;
  HDC screen = ::GetDC(nullptr);
  // Made from the screen's context, because a new memory context holds a monochrome bitmap and
  // would yield another one.
  HBITMAP bitmap = screen ? ::CreateCompatibleBitmap(screen, side, side) : nullptr;
  HDC dc = screen ? ::CreateCompatibleDC(screen) : nullptr;
  if (screen) ::ReleaseDC(nullptr, screen);
  int made = 0;
  if (bitmap != nullptr && dc != nullptr) {
    // The previous objects are remembered so that the bitmap and the grey brush can be deselected
    // before one is handed out and the other deleted.
    const HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    const RECT all{0, 0, side, side};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
    ::Rectangle(dc, info.left, info.top, info.right, info.bottom);
    ::SetWindowOrgEx(dc, -info.left, -info.top, nullptr);
    // The negative window origin set above moves point 0,0 to the page's corner, which the item
    // rectangles below rely on.
    HBRUSH grey = ::CreateSolidBrush(kPictureGrey);
    ::SelectObject(dc, grey);
    for (int i = 0; i < info.iNumPictureRects; ++i) {
      const RECT& r = info.lpPictureRects[i];
      ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
    }
    // Text bars come after all pictures, so the depth order holds only among items of the same
    // kind.
    for (int i = 0; i < info.iNumTextRects; ++i)
      ::FillRect(dc, &info.lpTextRects[i], static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::SetWindowOrgEx(dc, 0, 0, nullptr);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(grey);
    ::SelectObject(dc, oldBitmap);
    *out = bitmap;
    // Null now marks the bitmap as the caller's, and the cleanup below leaves it alone.
    bitmap = nullptr;
    made = 1;
  }
  if (bitmap != nullptr) ::DeleteObject(bitmap);
  if (dc != nullptr) ::DeleteDC(dc);
  std::free(info.lpPictureRects);
  std::free(info.lpTextRects);
  return made;
}

CString CQZVTemplate::ColorRefToStr(unsigned long colour) {
  CString text;
  // A COLORREF has red in its lowest byte, so 0x0000FF prints as RGB( 255, 0, 0 ).
  text.Format("RGB( %d, %d, %d )", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return text;
}

CString CQZVTemplate::FRectToStr(FRECT rect) {
  CString text;
  text.Format("%.2f, %.2f, %.2f, %.2f", rect.left, rect.top, rect.right, rect.bottom);
  return text;
}

CString CQZVTemplate::LogFontToStr(LOGFONTA font) {
  CString text;
  // The %.32s stops at the end of the 32-byte face name even if it has no closing zero.
  text.Format(
      " lfHeight\t\t%ld\n lfWidth\t\t%ld\n lfEscapement\t\t%ld\n lfOrientation\t\t%ld\n lfWeight\t\t%ld\n"
      " lfItalic\t\t%d\n lfUnderline\t\t%d\n lfStrikeOut\t\t%d\n lfCharSet\t\t%d\n lfOutPrecision\t\t%d\n"
      " lfClipPrecision\t\t%d\n lfQuality\t\t%d\n lfPitchAndFamily\t%d\n lfFaceName\t\t%.32s",
      static_cast<long>(font.lfHeight), static_cast<long>(font.lfWidth), static_cast<long>(font.lfEscapement),
      static_cast<long>(font.lfOrientation), static_cast<long>(font.lfWeight), font.lfItalic, font.lfUnderline,
      font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision, font.lfClipPrecision, font.lfQuality,
      font.lfPitchAndFamily, font.lfFaceName);
  return text;
}

namespace {

void line(CString& text, const char* name, const CString& value) { text += " " + CString(name) + "\t\t" + value + "\n"; }

CString number(long value) {
  CString text;
  text.Format("%ld", value);
  return text;
}

CString real(double value) {
  CString text;
  text.Format("%.2f", value);
  return text;
}

// Lets a null string show up as a blank value in the dump.
CString orEmpty(const char* text) { return CString(text != nullptr ? text : ""); }

}  // namespace

void CQZVTemplate::DumpQZVTemplate(QZVTemplate* t) {
  if (t == nullptr) return;
  CString text;
  line(text, "iNumTemplateItems", number(t->iNumTemplateItems));
  line(text, "dwTemplateID", number(static_cast<long>(t->dwTemplateID)));
  line(text, "dwTemplateType", number(static_cast<long>(t->dwTemplateType)));
  line(text, "fTemplateCx", real(t->fTemplateCx));
  line(text, "fTemplateCy", real(t->fTemplateCy));
  line(text, "iPaperSize", number(t->iPaperSize));
  line(text, "iBorderless", number(t->iBorderless));
  line(text, "iOrientation", number(t->iOrientation));
  line(text, "iResolution", number(t->iResolution));
  line(text, "iTemplateStringID", number(t->iTemplateStringID));
  line(text, "lpTempString", orEmpty(t->lpTempString));
  line(text, "lpSumBmpStr", orEmpty(t->lpSumBmpStr));
  line(text, "rgbBkgnd", ColorRefToStr(t->rgbBkgnd));
  line(text, "lpBkgndBmpStr", orEmpty(t->lpBkgndBmpStr));
  line(text, "dwBkBmpStyle", number(static_cast<long>(t->dwBkBmpStyle)));
  line(text, "bBorder", number(t->bBorder));
  line(text, "rgbBorder", ColorRefToStr(t->rgbBorder));
  line(text, "iBorderWidth", number(t->iBorderWidth));
  text += "Yes to see TemplateItems of this QZVTemplate";
  // The call blocks until the box is answered; only Yes goes on to the items.
  if (::MessageBoxA(nullptr, text, "DumpQZVTemplate", MB_YESNO) != IDYES) return;
  for (int i = 0; t->lpTemplateItemArray != nullptr && i < t->iNumTemplateItems; ++i)
    if (DumpTemplateItem(&t->lpTemplateItemArray[i]) != IDYES) break;
}

// Returns the button pressed, by which the caller's loop goes on or stops. The 0 for a null item
// differs from IDYES and so stops it too.
int CQZVTemplate::DumpTemplateItem(TemplateItem* item) {
  if (item == nullptr) return 0;
  CString text;
  line(text, "dwType", number(static_cast<long>(item->dwType)));
  line(text, "iShowImage", number(item->iShowImage));
  line(text, "cropFRect", FRectToStr(item->cropFRect));
  line(text, "outFRect", FRectToStr(item->outFRect));
  line(text, "lpPathStr", orEmpty(item->lpPathStr));
  line(text, "lpBkgndPathStr", orEmpty(item->lpBkgndPathStr));
  line(text, "rgbTransImage", ColorRefToStr(item->rgbTransImage));
  line(text, "dwBkgndBmpStyle", number(static_cast<long>(item->dwBkgndBmpStyle)));
  line(text, "lpTextStr", orEmpty(item->lpTextStr));
  line(text, "iRotation", number(item->iRotation));
  line(text, "iRotationImageText", number(item->iRotationImageText));
  line(text, "bBorder", number(item->bBorder));
  line(text, "rgbBorder", ColorRefToStr(item->rgbBorder));
  line(text, "iBorderWidth", number(item->iBorderWidth));
  text += LogFontToStr(item->LogFont) + "\n";
  line(text, "rgbFont", ColorRefToStr(item->rgbFont));
  line(text, "rgbBkgnd", ColorRefToStr(item->rgbBkgnd));
  line(text, "bkMode", number(item->bkMode));
  line(text, "iZorder", number(item->iZorder));
  text += "Yes to see next TemplateItem";
  return ::MessageBoxA(nullptr, text, "DumpTemplateItem", MB_YESNO);
}

CString CQZVTemplate::GetLastUsedTemplate() {
  try {
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    if (!registry.Open(nullptr, center::util::kCenterKeyName, 0, KEY_READ)) return CString();
    char name[kLastTemplateBytes + 1] = {};
    DWORD size = kLastTemplateBytes;
    registry.Read(reinterpret_cast<BYTE*>(name), &size, nullptr, kLastTemplate);
    // The value is stored padded with zeros, so the name ends at the first zero, or at `size` if
    // there is none.
    return CString(name, static_cast<int>(strnlen(name, size)));
  } catch (CRegistryException* error) {
    // The exception arrives as a pointer and is released through Delete; the caller just gets an
    // empty name.
    error->Delete();
  }
  return CString();
}

void CQZVTemplate::UpdateLastUsedTemplate(const CString& name) {
  // The zeros are needed: strncpy does not terminate a name of 259 characters or more, and all 260
  // bytes are written to the registry.
  char value[kLastTemplateBytes] = {};
  std::strncpy(value, name, kLastTemplateBytes - 1);
  try {
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, center::util::kCenterKeyName, 0, KEY_ALL_ACCESS);
    registry.Write(kLastTemplate, reinterpret_cast<const BYTE*>(value), kLastTemplateBytes, REG_SZ);
  } catch (CRegistryException* error) {
    // The caller is not told that storing the name failed.
    error->Delete();
  }
}
