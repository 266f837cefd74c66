#include "ui/util/TransparentText.h"

#include "ui/util/UtilityExports.h"

#include <cstring>

namespace ui::util {
namespace {

bool rightToLeftLocale() {
  static const char* const kLocales[] = {"00000401", "00000801", "00000C01", "00001001", "00001401", "00001801",
                                         "00001C01", "00002001", "00002401", "00002801", "00002C01", "00003001",
                                         "00003401", "00003801", "00003C01", "00004001", "0000040D"};
  char locale[9] = {};
  Get32CountryLanguage(locale, nullptr);
  for (const char* each : kLocales)
    if (std::strcmp(locale, each) == 0) return true;
  return false;
}

}  // namespace

void paintTransparentText(CWnd& control, CGUIFont& font, TransparentText& text) {
  CPaintDC dc(&control);
  dc.SetBkMode(TRANSPARENT);
  CRect rect;
  control.GetClientRect(&rect);
  if (text.fillBackground) dc.FillSolidRect(&rect, text.backgroundColour);
  if (text.cellColour) {
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(*text.cellColour);
  }
  control.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetFont()->m_hObject), FALSE);
  dc.SelectObject(font.GetFont());
  dc.SetTextColor(text.textColour);
  const DWORD exStyle = control.GetExStyle();
  if (exStyle & WS_EX_RIGHT) text.alignment |= DT_RIGHT;
  if (exStyle & WS_EX_RTLREADING) text.alignment |= DT_RTLREADING;
  if (text.staticRules) {
    if (rightToLeftLocale()) text.alignment |= DT_RTLREADING;
    if (control.GetStyle() & 0xC) text.alignment |= DT_SINGLELINE | DT_BOTTOM;
  }
  CString shown;
  if (text.replaced) shown = text.replacement;
  else control.GetWindowText(shown);
  ::DrawTextA(dc.m_hDC, shown, -1, &rect, text.alignment | DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS);
  dc.SelectStockObject(DEFAULT_GUI_FONT);
}

}  // namespace ui::util
