/*
 * Supplies the base dialog with its control ids and rules, shows the record on opening, and
 * derives the short name from the display name at OK.
 */
#include "center/app/settings/AppTypeDlg2009.h"

#include "center/app/settings/AppDialogTexts.h"
#include "center/util/LaunchUtil.h"

#include <cstring>

CAppTypeDlg2009::CAppTypeDlg2009()
    : CAppTypeListDlg(kTemplate, Rules{kName, kPath, kTypeList, 56, true, true, false}) {}

BOOL CAppTypeDlg2009::OnInitDialog() {
  CAppTypeListDlg::OnInitDialog();
  ShowRecord();
  return TRUE;
}

void CAppTypeDlg2009::WriteBeforeCheck(tagVIEWAPPINFO& record) {
  // "Notepad" gives 7 letters and 7 blanks; a longer name is cut at 14 bytes without a terminator
  // being added here.
  const std::size_t length = strnlen(record.szDisplayName, kShortNameLength);
  std::memset(record.szShortName, 0, sizeof record.szShortName);
  std::memcpy(record.szShortName, record.szDisplayName, length);
  std::memset(record.szShortName + length, ' ', kShortNameLength - length);
}

void CAppTypeDlg2009::ShowHelp() { CLaunchUtil::LaunchHelp(kHelpTopic, CString(center::settings::kCenterHelpFile)); }
