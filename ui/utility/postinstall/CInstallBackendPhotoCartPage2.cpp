#include "ui/utility/postinstall/CInstallBackendPhotoCartPage2.h"

#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/AlignmentPageSupport.h"

IMPLEMENT_DYNAMIC(CInstallBackendPhotoCartPage2, CInstallBackendValuePage)

CInstallBackendPhotoCartPage2::CInstallBackendPhotoCartPage2()
    : CInstallBackendValuePage({kTemplate, false, false, 0x848484}, {{1096, 1132, 0, 30, 15, &ALIGNINFO::iAlign7},
                                                                     {1099, 1135, 0, 15, 8, &ALIGNINFO::iAlign8},
                                                                     {1098, 1134, 0, 30, 15, &ALIGNINFO::iAlign9},
                                                                     {1097, 1133, 0, 30, 15, &ALIGNINFO::iAlign10}}) {}

CInstallBackendPhotoCartPage2::~CInstallBackendPhotoCartPage2() = default;

UINT CInstallBackendPhotoCartPage2::Picture() { return 6244; }

void CInstallBackendPhotoCartPage2::Store(CXKUTabDlg& window) { StoreValues(window.m_AlignInfo); }

void CInstallBackendPhotoCartPage2::ShowHelp() {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(kAlignmentHelpContext, HELP_CONTEXT);
}
