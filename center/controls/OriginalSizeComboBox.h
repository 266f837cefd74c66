// The size of the document on the glass, chosen from the scan size table:
// the center's scan pages, its advanced settings and the TWAIN user
// interface's settings page subclass a combo of theirs with it and read the
// chosen area when they build a scan task. The item data is the row's index
// in the table.
#pragma once

#include "center/controls/AIOComboBox.h"
#include "center/util/AIOTypes.h"
#include "center/util/imaging/IntArray.h"

// One row of the scan size table: its text and its area in inches.
struct ScanSize {
  UINT id;
  AIO_SCAN_AREA area;
};

class COriginalSizeComboBox : public CAIOComboBox {
 public:
  // The table's rows: 0 and 1 find the document (1 is the auto-crop entry),
  // 2 Legal (only where legal-size scanning is supported), then Letter, A4,
  // 8 x 10, 5 x 7, 4 x 6, 3.5 x 5, Wallet, B5, A5, A6, L and 2L.
  static constexpr int kSizeCount = 15;
  static const ScanSize kScanSizes[kSizeCount];

  COriginalSizeComboBox();

  int ShowAutoCrop() const { return m_bShowAutoCrop; }
  void SetShowAutoCrop(int show) { m_bShowAutoCrop = show; }

  // Lists the available sizes and selects the default; the number listed.
  int SetScanSizes();
  int SetAvailableSizes(CIntArray& sizes);

  // The selected row; with none, Letter where the locale measures in
  // inches, else A4.
  int GetCurSelScanSize() const;
  int IsSelAutoCrop();
  AIO_SCAN_AREA GetCurSelScanArea() const;
  // Selects the item of a row and answers its place; -1 (and the default
  // selected) when the row is not listed.
  int SetCurSelScanSize(UINT index);
  // Selects the first item whose area has exactly these four values; -1,
  // the selection kept, when none has.
  int SetCurSelScanSize(const AIO_SCAN_AREA& area);
  int SetDefSel();
  int SetLocaleDefaultScanSize();
  int GetScanSize(ScanSize& size, int autoCrop) const;

 protected:
  void Init();
  void AddSizeIndex(int id, int index);
  BOOL SupportLegalScan() const;
  int GetDefaultScanSize(ScanSize& size) const;

 private:
  // The item that holds a row, -1 when none does.
  int itemOf(int index) const;

  int m_bShowAutoCrop = 0;
  CIntArray m_AvailableSizes;
};
