/*
 * Asks for confirmation and records whether to ask again. ReadRemind is static, so a caller can
 * consult the stored choice without creating the dialog. Each way of closing handled here stores
 * the check box first and then ends with IDYES or IDNO.
 */
#include "center/controls/AlbumDeleteWarningDlg.h"

#include "center/util/PathRules.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

namespace {

constexpr char kRemindValue[] = "AlbumDeletePageRemind";

}  // namespace

BEGIN_MESSAGE_MAP(CAlbumDeleteWarningDlg, CDialog)
ON_COMMAND(CAlbumDeleteWarningDlg::kYesButton, OnYes)
ON_COMMAND(CAlbumDeleteWarningDlg::kNoButton, OnNo)
END_MESSAGE_MAP()

CAlbumDeleteWarningDlg::CAlbumDeleteWarningDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

DWORD CAlbumDeleteWarningDlg::ReadRemind() {
  // Stays 1 unless a well-formed value replaces it, so a failure leads to asking.
  DWORD remind = 1;
  try {
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    // Read for reading only: a user without administrator rights still
    // gets the stored choice.
    if (registry.Open(nullptr, center::util::kCenterKeyName, 0, KEY_READ)) {
      DWORD value = 1, size = sizeof value, type = 0;
      registry.Read(reinterpret_cast<BYTE*>(&value), &size, &type, kRemindValue);
      // Any other type or size is ignored; type starts at 0, so a read that fills in nothing is
      // not taken for a stored value.
      if (type == REG_DWORD && size == sizeof value) remind = value;
    } else {
      DWORD disposition = 0;
      registry.Create(disposition, nullptr, center::util::kCenterKeyName, 0, KEY_READ | KEY_WRITE);
    }
  } catch (CRegistryException* error) {
    error->Delete();
  }
  return remind;
}

BOOL CAlbumDeleteWarningDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The box starts ticked whatever is stored, so leaving it alone keeps the question coming.
  CheckDlgButton(kRemindBox, BST_CHECKED);
  return TRUE;
}

// An unticked box stores 0. A registry exception ends here, so the dialog still closes with its
// answer.
void CAlbumDeleteWarningDlg::storeRemind() {
  const DWORD remind = IsDlgButtonChecked(kRemindBox) == BST_CHECKED ? 1 : 0;
  try {
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, center::util::kCenterKeyName, 0, KEY_READ | KEY_WRITE);
    registry.Write(kRemindValue, reinterpret_cast<const BYTE*>(&remind), sizeof remind, REG_DWORD);
  } catch (CRegistryException* error) {
    error->Delete();
  }
}

void CAlbumDeleteWarningDlg::OnYes() {
  storeRemind();
  EndDialog(IDYES);
}

void CAlbumDeleteWarningDlg::OnNo() {
  storeRemind();
  EndDialog(IDNO);
}

// Ends with IDNO rather than the base's IDCANCEL, so cancelling counts as a no.
void CAlbumDeleteWarningDlg::OnCancel() {
  storeRemind();
  EndDialog(IDNO);
}
