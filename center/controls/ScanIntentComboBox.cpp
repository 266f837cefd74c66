/*
 * Binds each row of a combo box to a scan intent, so selections are read and set by item data
 * instead of by text or position. Subclassing fills the list for the current mode, and m_bAdvanced
 * tells whether an extra last row follows the regular ones. A person's choice arrives at
 * OnSelChanged, which can drop that row and updates the last colour intent; selections made by
 * code send no such notification and leave it alone.
 */
#include "center/controls/ScanIntentComboBox.h"

#include "center/util/UtilFunc.h"

namespace {

constexpr UINT kAdvancedIntentText = 24089;

}  // namespace

BEGIN_MESSAGE_MAP(CScanIntentComboBox, CAIOComboBox)
ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, OnSelChanged)
END_MESSAGE_MAP()

void CScanIntentComboBox::PreSubclassWindow() {
  InitComboBox();
  ModifyStyle(CBS_SORT, 0);
  CAIOComboBox::PreSubclassWindow();
}

void CScanIntentComboBox::InitComboBox() {
  struct Item {
    UINT id;
    AIO_SCAN_INTENT intent;
  };
  static constexpr Item kNormal[] = {{24085, AIO_SCAN_COLOR_DOCUMENT},
                                     {24087, AIO_SCAN_COLOR_PHOTO},
                                     {24086, AIO_SCAN_BW_DOCUMENT},
                                     {24088, AIO_SCAN_BW_PHOTO}};
  static constexpr Item kColorOnly[] = {
      {24106, AIO_SCAN_COLOR_PHOTO}, {24107, AIO_SCAN_BW_PHOTO}, {24108, AIO_SCAN_BW_DOCUMENT}};
  ResetContent();
  // The advanced entry went with the old items: a later switch-off must not
  // take an intent's item for it.
  m_bAdvanced = 0;
  auto insert = [this](const Item& item) {
    const int inserted = InsertResourceString(-1, item.id, TRUE, TRUE);
    if (inserted >= 0) SetItemData(inserted, static_cast<DWORD_PTR>(item.intent));
  };
  if (m_bColorOnlyMode) {
    for (const Item& item : kColorOnly) insert(item);
  } else {
    for (const Item& item : kNormal) insert(item);
  }
  SetCurIntent(AIO_SCAN_COLOR_PHOTO);
}

// The missing selection is tested first, because GetItemData(-1) would give CB_ERR, which is no
// intent.
AIO_SCAN_INTENT CScanIntentComboBox::GetScanIntent() {
  const int selected = GetCurSel();
  return selected == CB_ERR ? AIO_SCAN_NO_SELECTION : static_cast<AIO_SCAN_INTENT>(GetItemData(selected));
}

AIO_COLOR_INTENT CScanIntentComboBox::GetColorIntent() {
  return CUtilFunc::ConvertScanIntentToColorIntent(GetScanIntent());
}

int CScanIntentComboBox::SetCurIntent(AIO_SCAN_INTENT intent) {
  for (int item = 0; item < GetCount(); ++item)
    if (static_cast<AIO_SCAN_INTENT>(GetItemData(item)) == intent) {
      SetCurSel(item);
      return 1;
    }
  SetCurSel(-1);
  return 0;
}

void CScanIntentComboBox::SetAdvancedSettings(int on) {
  if (on) {
    if (m_bAdvanced) return;
    CString text;
    text.LoadString(kAdvancedIntentText);
    const int added = InsertString(-1, text);
    if (added < 0) return;
    SetItemData(added, AIO_SCAN_ADVANCED);
    m_bAdvanced = 1;
    SetCurIntent(AIO_SCAN_ADVANCED);
    return;
  }
  if (!m_bAdvanced) return;
  // The entry was appended, so it is the last row: with four kinds it is row 4 of 5.
  DeleteString(static_cast<UINT>(GetCount() - 1));
  m_bAdvanced = 0;
  // Deleting the selected row leaves no selection, while a selected kind, sitting above it, keeps
  // both its index and its selection.
  if (GetCurSel() == CB_ERR) SetCurIntent(AIO_SCAN_COLOR_PHOTO);
}

void CScanIntentComboBox::SetColorOnlyMode(int colorOnly) {
  m_bColorOnlyMode = colorOnly;
  InitComboBox();
}

// Returning FALSE from the reflected handler lets the parent page receive CBN_SELCHANGE as well.
BOOL CScanIntentComboBox::OnSelChanged() {
  if (GetScanIntent() == AIO_SCAN_ADVANCED) return FALSE;
  if (m_bAdvanced) SetAdvancedSettings(0);
  m_LastColorIntent = GetColorIntent();
  return FALSE;
}
