// The format bar's font name box: the font families of a device, each with
// a mark of its kind (TrueType, device font), sorted by name; a face listed
// in several scripts carries its script's name.
#pragma once

#include "center/controls/FontDesc.h"
#include "center/controls/LocalComboBox.h"

#include <memory>
#include <vector>

class CFontComboBox : public CLocalComboBox {
 public:
  // The kind marks: 16 x 15 pixels each, TrueType at x 16.
  static constexpr UINT kKindBitmap = 24008;

  CFontComboBox() = default;
  ~CFontComboBox() override;

  // Lists the families of `dc` (the screen when it has none), with the
  // extended enumeration when `extended` is set.
  void EnumFontFamiliesExA(CDC& dc, int extended, BYTE charSet);
  void AddFont(const LOGFONTA* font, DWORD kind, LPCSTR script);
  // Selects `face` in `charSet` (any with DEFAULT_CHARSET) or shows it.
  void MatchFont(LPCSTR face, BYTE charSet);
  void EmptyContents();

  void DrawItem(LPDRAWITEMSTRUCT item) override;
  void MeasureItem(LPMEASUREITEMSTRUCT item) override;
  // The order of the listed names (the box keeps its texts and sorts them
  // itself; this answers the same for an owner that asks).
  int CompareItem(COMPAREITEMSTRUCT* item);

  static int EnumFamScreenCallBack(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD fontType, LPARAM box);
  static int EnumFamPrinterCallBack(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD fontType, LPARAM box);
  static int EnumFamScreenCallBackEx(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD fontType, LPARAM box);
  static int EnumFamPrinterCallBackEx(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD fontType, LPARAM box);

  BOOL createIn(CWnd* bar, UINT id, int width);
  // The description of an item (null for none).
  const CFontDesc* description(int index) const;

 private:
  std::vector<std::unique_ptr<CFontDesc>> m_arrayFontDesc;
  // The descriptions the items point at, kept while the box lists them.
  std::vector<std::unique_ptr<CFontDesc>> m_listed;
  CBitmap m_bmFontType;
};
