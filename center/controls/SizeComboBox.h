// The format bar's font size box: point sizes, read and shown in twips
// (twentieths of a point), listed for a raster face as the device offers
// them and for any other face from a fixed list.
#pragma once

#include "center/controls/LocalComboBox.h"

class CSizeComboBox : public CLocalComboBox {
 public:
  // GetTwipSize's answers for texts that are no size.
  static constexpr int kEmptySize = -1;
  static constexpr int kNotANumber = -2;

  // Lists the sizes of `face` on `dc`.
  void EnumFontSizes(CDC& dc, LPCSTR face);
  // Inserts a size in ascending order; a size already listed is skipped.
  void InsertSize(int twips);
  void SetTwipSize(int twips);
  int GetTwipSize();
  // "10" for 200 twips, "10.5" for 210; nothing for negative twips.
  static void TwipsToPointString(char* text, int twips);
  static int EnumSizeCallBack(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD fontType, LPARAM box);

  // Makes the box as a child of the bar.
  BOOL createIn(CWnd* bar, UINT id, int width);
  int lastTwipSize() const { return m_nTwipsLast; }

 private:
  int m_nLogVert = 96;
  int m_nTwipsLast = 0;
};
