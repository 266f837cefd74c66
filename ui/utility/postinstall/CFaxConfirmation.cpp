#include "ui/utility/postinstall/CFaxConfirmation.h"

#include "platform/files/files.h"
#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"
#include "ui/utility/postinstall/Options.h"
#include "ui/utility/window/UtilityLibrary.h"

int g_nFaxConfirmationResult = 0;

BEGIN_MESSAGE_MAP(CFaxConfirmation, CMediaPrompt)
ON_COMMAND(6036, OnContinueButton)
END_MESSAGE_MAP()

int CFaxConfirmation::RunModal() {
  m_nEnded = DoModal();
  return g_nFaxConfirmationResult;
}

void CFaxConfirmation::OnContinueButton() {
  int result = 0;
  if (GetDriveTypeA(g_szMediaRootPath) == DRIVE_CDROM) {
    if (postinstall::DiscReadable(g_szMediaRootPath)) {
      // Application 1's installer folder on the media: the disc that holds
      // the application holds its installer there.
      CString name, folder;
      g_XkuProduct.GetSetting("IDO_BUNDLED_APPS1_NAME", name);
      g_XkuProduct.GetSetting("IDO_BUNDLED_APP1_PATH", folder);
      result = CInstallBackendWizardSheet::SearchDirectory(name, CString(g_szMediaRootPath) + folder);
    }
  }
  g_nFaxConfirmationResult = result;
  EndDialog(1);
}
