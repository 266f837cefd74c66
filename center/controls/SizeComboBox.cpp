#include "center/controls/SizeComboBox.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

namespace {

// Sizes offered for faces that scale.
constexpr int kScalablePoints[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

bool blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

BOOL CSizeComboBox::createIn(CWnd* bar, UINT id, int width) {
  // Editable, so that a person can type a size the list does not offer.
  if (!Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL,
              CRect(0, 0, width, 200), bar, id))
    return FALSE;
  takeStockFont();
  LimitText(4);
  return TRUE;
}

void CSizeComboBox::EnumFontSizes(CDC& dc, LPCSTR face) {
  ResetContent();
  m_nLogVert = dc.GetDeviceCaps(LOGPIXELSY);
  if (m_nLogVert <= 0) m_nLogVert = 96;
  LOGFONTA wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  std::strncpy(wanted.lfFaceName, face ? face : "", LF_FACESIZE - 1);
  ::EnumFontFamiliesExA(dc.GetSafeHdc(), &wanted, EnumSizeCallBack, reinterpret_cast<LPARAM>(this), 0);
}

int CSizeComboBox::EnumSizeCallBack(const LOGFONTA*, const TEXTMETRICA* metrics, DWORD fontType, LPARAM box) {
  auto* self = reinterpret_cast<CSizeComboBox*>(box);
  if ((fontType & RASTER_FONTTYPE) && metrics) {
    self->InsertSize(MulDiv(metrics->tmHeight - metrics->tmInternalLeading, 1440, self->m_nLogVert));
    return 1;
  }
  // A face that scales: the fixed list, once.
  self->ResetContent();
  for (int points : kScalablePoints) self->InsertSize(points * 20);
  return 0;
}

void CSizeComboBox::InsertSize(int twips) {
  char text[16];
  TwipsToPointString(text, twips);
  int index = 0;
  for (const int count = GetCount(); index < count; ++index) {
    const int listed = static_cast<int>(GetItemData(index));
    if (listed == twips) return;
    if (listed > twips) break;
  }
  index = InsertString(index, text);
  if (index >= 0) SetItemData(index, static_cast<DWORD_PTR>(twips));
}

void CSizeComboBox::TwipsToPointString(char* text, int twips) {
  text[0] = '\0';
  if (twips < 0) return;
  const int halfPoints = (twips + 5) / 10;
  if (halfPoints % 2 == 0) {
    std::snprintf(text, 16, "%d", (twips + 5) / 20);
  } else {
    std::snprintf(text, 16, "%.1f", static_cast<float>(halfPoints) / 2.0f);
  }
}

void CSizeComboBox::SetTwipSize(int twips) {
  if (twips != GetTwipSize()) {
    char text[16];
    TwipsToPointString(text, twips);
    SetTheText(text, 1);
  }
  m_nTwipsLast = twips;
}

int CSizeComboBox::GetTwipSize() {
  CString shown;
  GetTheText(shown);
  const char* text = shown;
  while (blank(*text)) ++text;
  if (*text == '\0') return kEmptySize;
  // A plain decimal number: digits with at most one point, a sign before.
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long long tenths = 0;
  int digits = 0, decimals = -1;
  for (; (*text >= '0' && *text <= '9') || (*text == '.' && decimals < 0); ++text) {
    if (*text == '.') {
      decimals = 0;
      continue;
    }
    if (decimals >= 1) {
      ++digits;
      continue;  // finer than a tenth of a point is dropped
    }
    if (tenths < 100000000) tenths = tenths * 10 + (*text - '0');
    ++digits;
    if (decimals >= 0) ++decimals;
  }
  if (digits == 0) return kNotANumber;
  while (blank(*text)) ++text;
  if (*text != '\0') return kNotANumber;
  if (negative) return 0;
  if (decimals <= 0) tenths *= 10;
  // Sizes past what the box takes are refused by the caller, never overflow.
  return static_cast<int>(std::min<long long>(tenths * 2, 2000000));
}
