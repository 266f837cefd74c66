/*
 * Fills a combo with rows of a fixed size table and turns the selection back into a scan area. The
 * constructor makes rows 1 to 14 available; SetAvailableSizes can replace that set, and
 * SetScanSizes filters it and builds the list. Each item carries its table row as item data, so an
 * item's place and its row number are different things. SetShowAutoCrop belongs before the
 * filling, since its flag decides whether row 1 is listed and which default is chosen.
 */
#include "center/controls/OriginalSizeComboBox.h"

#include "center/util/AIOLocale.h"
#include "ui/util/QzvProduct.h"

namespace {

constexpr int kLetterRow = 3, kA4Row = 4;

int localeDefaultRow() { return CAIOLocale::GetDefaultUnits() == 1 ? kLetterRow : kA4Row; }

}  // namespace

// A row's place must equal its id minus 5000, because AddSizeIndex drops a pair that disagrees.
// Metric sizes are held in inches: 210 mm / 25.4 gives 8.2677.
const ScanSize COriginalSizeComboBox::kScanSizes[kSizeCount] = {
    {5000, {-1.0f, -1.0f, -1.0f, -1.0f, 0}},    {5001, {-1.0f, -1.0f, -1.0f, -1.0f, 0}},
    {5002, {0.0f, 0.0f, 8.5f, 14.0f, 0}},       {5003, {0.0f, 0.0f, 8.5f, 11.0f, 0}},
    {5004, {0.0f, 0.0f, 8.2677f, 11.6929f, 0}}, {5005, {0.0f, 0.0f, 8.0f, 10.0f, 0}},
    {5006, {0.0f, 0.0f, 5.0f, 7.0f, 0}},        {5007, {0.0f, 0.0f, 4.0f, 6.0f, 0}},
    {5008, {0.0f, 0.0f, 3.5f, 5.0f, 0}},        {5009, {0.0f, 0.0f, 2.5f, 3.5f, 0}},
    {5010, {0.0f, 0.0f, 7.1653f, 10.1181f, 0}}, {5011, {0.0f, 0.0f, 5.8268f, 8.2677f, 0}},
    {5012, {0.0f, 0.0f, 4.1338f, 5.8267f, 0}},  {5013, {0.0f, 0.0f, 3.5039f, 5.0f, 0}},
    {5014, {0.0f, 0.0f, 5.0f, 7.0078f, 0}},
};

COriginalSizeComboBox::COriginalSizeComboBox() { Init(); }

void COriginalSizeComboBox::Init() {
  for (int index = 1; index < kSizeCount; ++index) AddSizeIndex(5000 + index, index);
}

void COriginalSizeComboBox::AddSizeIndex(int id, int index) {
  if (index < 0 || index >= kSizeCount || kScanSizes[index].id != static_cast<UINT>(id)) return;
  m_AvailableSizes.GetArray()->Add(index);
}

BOOL COriginalSizeComboBox::SupportLegalScan() const {
  QzvProduct product;
  return product.CompareSetting("IDO_AIOREVERSEORDERSUPPORT", DWORD{1});
}

int COriginalSizeComboBox::SetScanSizes() {
  const BOOL legal = SupportLegalScan();
  ResetContent();
  int position = 0;
  for (int index = 0; index < kSizeCount; ++index) {
    // Row 0 is never listed. An offer of 13, 7, 3, 0, 2 and 99 without legal support lists rows 3,
    // 7 and 13, since the walk follows the table and not the offer.
    if (index == 0 || (index == 1 && !m_bShowAutoCrop) || (index == 2 && !legal) || m_AvailableSizes.Find(index) < 0)
      continue;
    const int inserted = InsertResourceString(position, kScanSizes[index].id, TRUE, TRUE);
    // A failed insertion leaves `position` alone, so the next row takes that place and the count
    // stays right.
    if (inserted == -1 || inserted == -2) continue;
    SetItemData(inserted, static_cast<DWORD_PTR>(index));
    ++position;
  }
  if (position > 0) SetDefSel();
  return position;
}

int COriginalSizeComboBox::SetAvailableSizes(CIntArray& sizes) {
  m_AvailableSizes = sizes;
  return SetScanSizes();
}

int COriginalSizeComboBox::itemOf(int index) const {
  for (int item = 0; item < GetCount(); ++item)
    if (static_cast<int>(GetItemData(item)) == index) return item;
  return -1;
}

int COriginalSizeComboBox::GetCurSelScanSize() const {
  const int selected = GetCurSel();
  if (selected == CB_ERR) return localeDefaultRow();
  return static_cast<int>(GetItemData(selected));
}

int COriginalSizeComboBox::IsSelAutoCrop() { return GetCurSelScanSize() == 1 ? 1 : 0; }

AIO_SCAN_AREA COriginalSizeComboBox::GetCurSelScanArea() const {
  const int index = GetCurSelScanSize();
  if (index < 0 || index >= kSizeCount) return AIO_SCAN_AREA{0.0f, 0.0f, 0.0f, 0.0f, 0};
  return kScanSizes[index].area;
}

int COriginalSizeComboBox::SetCurSelScanSize(UINT index) {
  const int item = itemOf(static_cast<int>(index));
  // The answer is a place, not a row: with rows 1 to 14 listed, row 7 is item 6.
  if (item < 0 || SetCurSel(item) == CB_ERR) {
    SetDefSel();
    return -1;
  }
  return item;
}

int COriginalSizeComboBox::SetCurSelScanSize(const AIO_SCAN_AREA& area) {
  for (int item = 0; item < GetCount(); ++item) {
    const int index = static_cast<int>(GetItemData(item));
    if (index < 0 || index >= kSizeCount) continue;
    const AIO_SCAN_AREA& row = kScanSizes[index].area;
    // The floats are compared exactly: a height of 5.8268 does not match the 5.8267 of row 12, so
    // callers need the table's own values.
    if (row.left == area.left && row.top == area.top && row.width == area.width && row.height == area.height)
      return SetCurSel(item) == CB_ERR ? SetDefSel() : item;
  }
  return -1;
}

int COriginalSizeComboBox::SetDefSel() {
  if (!m_bShowAutoCrop) return SetLocaleDefaultScanSize();
  const int item = itemOf(1);
  SetCurSel(item < 0 ? 0 : item);
  return 1;
}

int COriginalSizeComboBox::SetLocaleDefaultScanSize() {
  const int index = localeDefaultRow();
  const int item = itemOf(index);
  if (item < 0) {
    SetCurSel(0);
    // Row 0 is never an item, so 0 tells the caller that the first item was taken instead.
    return 0;
  }
  SetCurSel(item);
  return index;
}

int COriginalSizeComboBox::GetDefaultScanSize(ScanSize& size) const {
  const int index = localeDefaultRow();
  size = kScanSizes[index];
  return index;
}

int COriginalSizeComboBox::GetScanSize(ScanSize& size, int autoCrop) const {
  // Filled first, so a caller that gets 0 for want of a selection still holds the locale's size.
  GetDefaultScanSize(size);
  const int selected = GetCurSel();
  if (selected == CB_ERR) return 0;
  const int index = static_cast<int>(GetItemData(selected));
  if (index < 0 || index >= kSizeCount) return 0;
  if (!autoCrop) {
    size = kScanSizes[index];
    return 1;
  }
  // Row 0 is given whichever item is selected; the result tells whether the auto-crop entry is on.
  size = kScanSizes[0];
  return m_bShowAutoCrop ? 1 : 0;
}
