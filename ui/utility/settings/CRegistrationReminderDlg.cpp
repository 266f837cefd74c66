/*
 * Shows the invitation, paints it and leads both buttons to one ending. OnRegister and OnLater
 * each close the window's session through DoCallback, do their own work and then call Finish,
 * which ends the dialog and, for a modal one, tells the utility window to exit. The window is
 * reached through g_pXKUTabDlg, which may be null; the work that needs it is then skipped and only
 * Finish runs. m_bChoosing keeps both buttons inert while the nested choice dialog is open.
 */
#include "ui/utility/settings/CRegistrationReminderDlg.h"

#include "ui/util/CGUIUrlLink.h"
#include "ui/utility/settings/CReminderChoiceDlg.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(CRegistrationReminderDlg, CXKUSkinnedChildDlg)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CRegistrationReminderDlg::CRegistrationReminderDlg(CWnd*) : CXKUSkinnedChildDlg(kTemplate, kCloserReminder) {}

CRegistrationReminderDlg::~CRegistrationReminderDlg() = default;

void CRegistrationReminderDlg::DoDataExchange(CDataExchange* pDX) {
  CXKUSkinnedChildDlg::DoDataExchange(pDX);
  DDX_Control(pDX, 7043, m_Heading);
  DDX_Control(pDX, 7045, m_BenefitText);
  DDX_Control(pDX, 7046, m_TimeText);
  DDX_Control(pDX, 7048, m_InternetText);
  DDX_Control(pDX, 7050, m_SerialNumberText);
  DDX_Control(pDX, 7052, m_Closing);
  DDX_Control(pDX, 7065, m_btnRegister);
  DDX_Control(pDX, 7066, m_btnLater);
  DDX_Control(pDX, 6050, m_RegistrationPicture);
  DDX_Control(pDX, 7102, m_MarkPicture);
}

// Enter becomes Space before the dialog handles the key, so it presses the focused button instead
// of ending in OnOK, which is empty here.
BOOL CRegistrationReminderDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->wParam == VK_RETURN) pMsg->wParam = VK_SPACE;
  return CXKUSkinnedChildDlg::PreTranslateMessage(pMsg);
}

BOOL CRegistrationReminderDlg::OnInitDialog() {
  CXKUSkinnedChildDlg::OnInitDialog();
  m_RegistrationPicture.Initialize(8055, kSkinTransparent, CTransStaticBmp::Position(0));
  m_MarkPicture.Initialize(8056, kSkinTransparent, CTransStaticBmp::Position(0));
  CString text;
  text.LoadString(7041);
  SetWindowText(text);
  for (auto [button, id] : {std::pair{&m_btnRegister, 6095u}, std::pair{&m_btnLater, 61u}}) {
    button->Initialize(6067, 6068, kSkinTransparent, 0);
    text.LoadString(id);
    button->SetWindowText(text);
  }
  text.LoadString(8006);
  // The heading's size comes from a string resource, so a translation can change it: "12" gives
  // 120. Text that is no number gives 0, and the test below then leaves the heading's size alone.
  const int size = std::atoi(static_cast<LPCSTR>(text)) * 10;
  const std::pair<transbkstatic*, UINT> texts[] = {{&m_Heading, 7042},          {&m_BenefitText, 7044},
                                                   {&m_TimeText, 7047},         {&m_InternetText, 7049},
                                                   {&m_SerialNumberText, 7051}, {&m_Closing, 7053}};
  for (const auto& [label, id] : texts) {
    text.LoadString(id);
    label->SetWindowText(text);
  }
  m_Heading.SetBold();
  if (size > 0) m_Heading.SetSize(size);
  m_Closing.SetBold();
  CenterWindow();
  return TRUE;
}

// Only the two buttons are taken here. Other commands must still reach the base class, since the
// header's OnCancel leads to OnLater.
BOOL CRegistrationReminderDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case 7065:
      OnRegister();
      return TRUE;
    case 7066:
      OnLater();
      return TRUE;
    default:
      return CXKUSkinnedChildDlg::OnCommand(wParam, lParam);
  }
}

void CRegistrationReminderDlg::OnRegister() {
  if (m_bChoosing) return;
  if (CXKUTabDlg* window = g_pXKUTabDlg) {
    window->DoCallback(CBCloseSession, nullptr, 0, 0);
    CString dateName, page;
    g_XkuProduct.GetSetting("IDO_REGISTRATIONINSTALLTIME_KEYNAME", dateName);
    // This is the same value the choice dialog writes when the user wants to be reminded, so
    // registering also drops a date stored earlier.
    window->DeletePrinterRegValue(dateName, window->m_sPrinterName);
    g_XkuProduct.GetSetting("IDO_REGISTRATION_SUBURL", page);
    CGUIUrlLink link;
    link.FollowLink(page, window->m_PortInfo.SerialNumber, FALSE);
  }
  Finish();
}

void CRegistrationReminderDlg::OnLater() {
  // While its choice is open the reminder waits for it: a second Cancel
  // would end the reminder under the choice's loop and lose the answer.
  if (m_bChoosing) return;
  if (CXKUTabDlg* window = g_pXKUTabDlg) {
    window->DoCallback(CBCloseSession, nullptr, 0, 0);
    // Owned by the reminder, which is disabled meanwhile.
    CReminderChoiceDlg choice(this);
    choice.m_bModal = 1;
    // Lives to the end of this block and so spans the whole modal loop below.
    const utility::LoopScope loop;
    m_bChoosing = true;
    choice.DoModal();
    m_bChoosing = false;
  }
  Finish();
}

// Both the window and the modal flag are read before End, so that the last step relies on no
// member of a dialog that has already ended.
void CRegistrationReminderDlg::Finish() {
  CXKUTabDlg* window = g_pXKUTabDlg;
  const bool modal = m_bModal != 0;
  End(0);
  // A modeless one reports its end when its window has gone.
  if (modal && window && g_pXKUTabDlg == window) window->ExitXKU(kCloserReminder);
}

void CRegistrationReminderDlg::DrawDialog(CDC* dc) {
  m_RegistrationPicture.DrawBmp(dc);
  m_MarkPicture.DrawBmp(dc);
  m_btnRegister.DrawButton(dc);
  m_btnLater.DrawButton(dc);
}

// WM_DRAWITEM arrives for both buttons at this parent and is handed on by control id; other ids
// get the default handling.
void CRegistrationReminderDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (nIDCtl == 7065) m_btnRegister.DrawItem(lpDrawItemStruct);
  else if (nIDCtl == 7066) m_btnLater.DrawItem(lpDrawItemStruct);
  else Default();
}
