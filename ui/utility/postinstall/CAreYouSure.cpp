/*
 * Runs the wizard's closing page, where the user chooses whether to be reminded of registration
 * and then finishes or goes back. Initialisation binds the controls, dresses them in the skin and
 * may preset the reminder box from a preloaded value. Finish stores the choice for the current
 * printer through the shared utility window and then has the sheet end the wizard. Back only
 * changes the sheet's position and stores nothing.
 */
#include "ui/utility/postinstall/CAreYouSure.h"

#include "ui/util/CRegistryException.h"
#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"
#include "ui/utility/postinstall/Options.h"
#include "ui/utility/postinstall/PostInstallPageSupport.h"
#include "ui/utility/settings/CReminderChoiceDlg.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace {

using postinstall::Option;

// The registration page's position without the language page.
constexpr int kRegistrationPosition = 3;

// A text control takes its template's words again, so that the
// transparent text shows them.
void KeepTemplateText(CWnd& control) {
  CString text;
  control.GetWindowText(text);
  control.SetWindowText(text);
}

}  // namespace

IMPLEMENT_DYNCREATE(CAreYouSure, CSkinnedWizardPage)

BEGIN_MESSAGE_MAP(CAreYouSure, CSkinnedWizardPage)
ON_COMMAND(6000, OnFinishButton)
ON_COMMAND(6002, OnBackButton)
END_MESSAGE_MAP()

CAreYouSure::CAreYouSure() : CSkinnedWizardPage(kTemplate, Painting::Buffered, kEnterFilter) {}

CAreYouSure::~CAreYouSure() = default;

// Ties each member to its control by number. The members have no window until this has run, so
// nothing may draw on or change them earlier.
void CAreYouSure::DoDataExchange(CDataExchange* pDX) {
  CSkinnedWizardPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6000, m_btnFinish);
  DDX_Control(pDX, 6002, m_btnBack);
  DDX_Control(pDX, 6218, m_RemindBox);
  DDX_Control(pDX, 6050, m_bmpHeader);
  DDX_Control(pDX, 6049, m_bmpStep);
  DDX_Control(pDX, 6107, m_bmpFooter);
  DDX_Control(pDX, 6109, m_bmpPicture);
  DDX_Control(pDX, 6057, m_Title);
  DDX_Control(pDX, 6068, m_RegisterAnyTimeText);
  DDX_Control(pDX, 6219, m_ReminderText);
}

BOOL CAreYouSure::OnInitDialog() {
  // The base call comes first because MFC runs the data exchange in it, and the setup below needs
  // the controls it attaches.
  CSkinnedWizardPage::OnInitDialog();
  m_bmpHeader.Initialize(6103, kSkinTransparent, CTransStaticBmp::Origin);
  m_bmpFooter.Initialize(6225, kSkinTransparent, CTransStaticBmp::InParent);
  m_bmpStep.Initialize(8037, kSkinTransparent, CTransStaticBmp::InParent);
  m_bmpPicture.Initialize(8038, kSkinTransparent, CTransStaticBmp::InParent);
  for (CTransStaticBmp* picture : {&m_bmpHeader, &m_bmpStep, &m_bmpFooter, &m_bmpPicture}) AddSkinPicture(*picture);

  InitSkinButton(m_btnFinish, 6116, 6115, 0);
  InitPlainText(m_btnFinish, 6508);
  m_btnFinish.SetTextSize(SkinTextSize(kSubheadingSize));
  InitSkinButton(m_btnBack, 6114, 6113, 0);
  InitPlainText(m_btnBack, 6327);
  m_btnBack.SetOverlap(TRUE);
  AddSkinButton(m_btnFinish);
  AddSkinButton(m_btnBack);

  KeepTemplateText(m_Title);
  m_Title.SetSize(SkinTextSize(kTitleSize));
  m_Title.SetBold();
  m_Title.SetTextColor(postinstall::kStepGrey);
  KeepTemplateText(m_RegisterAnyTimeText);
  KeepTemplateText(m_ReminderText);
  KeepTemplateText(m_RemindBox);

  // Without the utility window there is no preload to ask, and the box keeps the state its
  // template gave it.
  if (CXKUTabDlg* window = theCXKUTabDlg) {
    const CString value =
        window->GetPreloadCustomValue(Option("IDO_PRELOAD_KEY_REMINDME"), Option("IDO_PLC_SECTION_NAME"));
    const int remind = CReminderChoiceDlg::CheckForPreload(value, Option("IDO_DEFAULTSTRING"));
    // A negative answer means that no usable choice was preloaded, so the box is left alone; 0
    // clears it and a positive value checks it.
    if (remind >= 0) m_RemindBox.SetCheck(remind ? BST_CHECKED : BST_UNCHECKED);
  }
  return TRUE;
}

BOOL CAreYouSure::OnSetActive() {
  // Done on each activation, not just once at initialisation, since the user can leave the page
  // and return to it.
  postinstall::ClearFocusMark(m_btnBack);
  return CSkinnedWizardPage::OnSetActive();
}

// The choice is written before the exit. A checked box stores the reminder flag and today's date;
// an unchecked one removes only the date and leaves the flag as it was.
void CAreYouSure::OnFinishButton() {
  CInstallBackendWizardSheet* sheet = postinstall::SheetOf(*this);
  // Without its sheet the page can neither end the wizard nor store anything, so the click has no
  // effect.
  if (!sheet) return;
  if (CXKUTabDlg* window = theCXKUTabDlg) {
    const CString printer = window->m_sPrinterName;
    const CString installTime = Option("IDO_REGISTRATIONINSTALLTIME_KEYNAME");
    if (m_RemindBox.GetCheck() == BST_CHECKED) {
      try {
        window->SetPrinterRegValue(Option("IDO_SHOWREGISTRATIONREMINDER_KEYNAME"), 1, printer);
      } catch (CRegistryException* error) {
        // A user who may not write the machine's keys is not reminded; the
        // wizard ends all the same.
        g_XkuSpy.OutputData(CString("CAreYouSure::OnFinishButton()-->the reminder was not stored"));
        // MFC exceptions caught by pointer belong to the handler, which must release them with
        // Delete.
        error->Delete();
      }
      // Placed after the try block, so the date is attempted even when the flag could not be
      // stored.
      window->SetSystemDateValue(installTime, printer);
    } else {
      window->DeletePrinterRegValue(installTime, printer);
    }
  }
  // The exit may delete the sheet and this page: nothing of the page is
  // touched after it.
  sheet->ExitInstallBackendWizard(TRUE, postinstall::RegistrationReminderMode() ? FALSE : TRUE, TRUE);
}

// Goes to the fixed registration position, whichever page was shown before this one.
void CAreYouSure::OnBackButton() { postinstall::ShowPosition(*this, kRegistrationPosition); }
