/*
 * Offers scan resolutions as rows whose item data is a small use code or, for a custom row, the
 * resolution itself. fill() builds the fixed rows when the control is subclassed, and
 * m_nFixedItems marks where they end. At most one extra row follows them, either the advanced
 * entry or a custom resolution, so the adding and removing methods work on the end of the list.
 */
#include "center/controls/ScanQualityCombo.h"

#include "center/util/AIOLocale.h"

#include <cstdio>

namespace {

constexpr UINT kDpiText = 516, kAdvancedUseText = 517;

bool inJapan() {
  char japan[] = "00000411";
  return CAIOLocale::IsCurrCountry(japan) != 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CScanQualityCombo, CComboBox)
ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, OnSelChanged)
END_MESSAGE_MAP()

void CScanQualityCombo::PreSubclassWindow() {
  fill();
  CComboBox::PreSubclassWindow();
}

// The country picks which uses are offered: the 200 row carries use 4 in Japan and use 2
// elsewhere.
void CScanQualityCombo::fill() {
  struct Item {
    UINT id;
    int use;
  };
  static constexpr Item kJapan[] = {{510, 5}, {512, 4}, {514, 1}, {515, 6}};
  static constexpr Item kElsewhere[] = {{510, 5}, {511, 1}, {513, 2}, {515, 6}};
  ResetContent();
  for (const Item& item : inJapan() ? kJapan : kElsewhere) {
    CString text;
    text.LoadString(item.id);
    const int added = AddString(text);
    if (added >= 0) SetItemData(added, static_cast<DWORD_PTR>(item.use));
  }
  m_nFixedItems = 4;
}

int CScanQualityCombo::GetScanUse() {
  const int selected = GetCurSel();
  return selected == CB_ERR ? -1 : static_cast<int>(GetItemData(selected));
}

int CScanQualityCombo::GetResolution(int position) {
  if (position == -1) return -1;
  const int use = static_cast<int>(GetItemData(position));
  switch (use) {
    case 0:
      return 0;
    case 1:
      return 150;
    case 2:
    case 4:
      return 200;
    case 3:
      return 100;
    case 5:
      return 72;
    case 6:
      return 300;
    default:
      // A custom row holds its resolution directly, so 600 comes back as 600.
      return use;
  }
}

int CScanQualityCombo::GetCurResolution() {
  const int selected = GetCurSel();
  return selected == CB_ERR ? -1 : GetResolution(selected);
}

void CScanQualityCombo::SetCurResolution(int resolution, int addCustom) {
  int found = -1;
  // The search covers the extra row too, so asking again for a custom 600 selects the existing row
  // and adds no second one.
  for (int item = 0; item < GetCount() && found < 0; ++item)
    if (GetResolution(item) == resolution) found = item;
  if (found >= 0 || !addCustom) {
    // With nothing found this passes -1, which clears the selection.
    SetCurSel(found);
    return;
  }
  while (GetCount() > m_nFixedItems) DeleteString(static_cast<UINT>(GetCount() - 1));
  CString unit;
  unit.LoadString(kDpiText);
  char number[16];
  std::snprintf(number, sizeof number, "%d ", resolution);
  const int added = AddString(CString(number) + unit);
  if (added < 0) return;
  SetItemData(added, static_cast<DWORD_PTR>(resolution));
  SetCurSel(added);
}

int CScanQualityCombo::itemOfUse(int use) const {
  for (int item = 0; item < GetCount(); ++item)
    if (static_cast<int>(GetItemData(item)) == use) return item;
  return -1;
}

int CScanQualityCombo::SetCurSelection(AIO_SCAN_USE use) {
  removeAdvancedEntry();
  int wanted = use;
  // The Japanese list has no uses 2 and 3, so 2 goes to the 150 row and 3 to the 200 row (use 4).
  // Elsewhere use 4 has no row, and asking for it returns 0.
  if (inJapan()) {
    if (wanted == 2) wanted = 1;
    else if (wanted == 3) wanted = 4;
  } else if (wanted == 3) {
    // Settings stored while the 150 item carried use 3 still find it.
    wanted = 1;
  }
  const int item = itemOfUse(wanted);
  if (item < 0) return 0;
  SetCurSel(item);
  return 1;
}

void CScanQualityCombo::AddAdvancedScan() {
  // An extra row of either kind blocks the entry, so a custom resolution is never joined by an
  // advanced one.
  if (GetCount() != m_nFixedItems) return;
  CString text;
  text.LoadString(kAdvancedUseText);
  const int added = AddString(text);
  if (added < 0) return;
  SetItemData(added, AIO_SCAN_USE_ADVANCED);
  SetCurSel(added);
}

void CScanQualityCombo::removeAdvancedEntry() {
  const int count = GetCount();
  // The count alone can't tell the two extra rows apart; the data check spares a custom resolution
  // such as 600.
  if (count > m_nFixedItems && GetItemData(count - 1) == AIO_SCAN_USE_ADVANCED)
    DeleteString(static_cast<UINT>(count - 1));
}

void CScanQualityCombo::DeleteAdvancedScan(AIO_SCAN_USE use) {
  removeAdvancedEntry();
  SetCurSelection(use);
}

BOOL CScanQualityCombo::IsAdvancedSelected() { return GetCount() > m_nFixedItems; }

BOOL CScanQualityCombo::OnSelChanged() {
  const int selected = GetCurSel();
  // The advanced row lies below the fixed ones, so removing it doesn't shift the row just chosen.
  // Choosing the advanced row itself changes nothing.
  if (selected != CB_ERR && GetItemData(selected) != AIO_SCAN_USE_ADVANCED) removeAdvancedEntry();
  return FALSE;
}
