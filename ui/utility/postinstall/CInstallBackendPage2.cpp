#include "ui/utility/postinstall/CInstallBackendPage2.h"

#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

IMPLEMENT_DYNAMIC(CInstallBackendPage2, CInstallBackendValuePage)

CInstallBackendPage2::CInstallBackendPage2()
    : CInstallBackendValuePage({kTemplate, true, true, 0x738C00}, {{1096, 1132, 0, 30, 15, &ALIGNINFO::iAlign7},
                                                                   {1099, 1135, 0, 30, 15, &ALIGNINFO::iAlign8},
                                                                   {1098, 1134, 0, 30, 15, &ALIGNINFO::iAlign9},
                                                                   {1097, 1133, 0, 30, 15, &ALIGNINFO::iAlign10},
                                                                   {6038, 6039, 0, 30, 15, &ALIGNINFO::iAlign11}}) {}

CInstallBackendPage2::~CInstallBackendPage2() = default;

UINT CInstallBackendPage2::Picture() { return 6105; }

void CInstallBackendPage2::Store(CXKUTabDlg& window) {
  // Only the five values of this printer stand in the record.
  const DWORD type = window.m_AlignInfo.iAlignmentType;
  window.m_AlignInfo = ALIGNINFO{};
  window.m_AlignInfo.iAlignmentType = type;
  StoreValues(window.m_AlignInfo);
  window.m_InkInfo.InkStyle = 1;
}
