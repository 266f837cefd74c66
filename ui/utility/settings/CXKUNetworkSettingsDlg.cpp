/*
 * Runs a dialog over two network switches kept in the shared utility window, g_pXKUTabDlg.
 * OnInitDialog copies them into the check boxes, where changes stay until OnSave writes them back
 * to the window and to two registry keys; cancelling or closing writes nothing. OnCommand routes
 * the buttons itself, so a new button is served by a case there and not by a message map entry.
 * Program names and help files come from edition options read through OptionOrEmpty.
 */
#include "ui/utility/settings/CXKUNetworkSettingsDlg.h"

#include "ui/util/CMemDC.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/UtilityExports.h"
#include "ui/utility/settings/UtilityPrograms.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace {


// An option the edition does not define reads as empty here.
CString OptionOrEmpty(LPCSTR name) {
  CString value;
  g_XkuProduct.GetSetting(name, value);
  // GetSetting leaves the text "ERROR" for an undefined option; passed on, it would end up inside
  // a program name or a help file path.
  return value == "ERROR" ? CString() : value;
}

void SetText(CWnd& control, UINT id) {
  CString text;
  text.LoadString(id);
  control.SetWindowText(text);
}

}  // namespace

BEGIN_MESSAGE_MAP(CXKUNetworkSettingsDlg, CDialog)
ON_WM_CLOSE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CXKUNetworkSettingsDlg::CXKUNetworkSettingsDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

CXKUNetworkSettingsDlg::~CXKUNetworkSettingsDlg() = default;

util::ProductProgram CXKUNetworkSettingsDlg::ConfigurationProgram() {
  return utility::NamedProgram(util::systemDirectory(), OptionOrEmpty("IDO_NETWORKCONFIGUTIL_EXE"), CString());
}

util::ProductProgram CXKUNetworkSettingsDlg::InstallHelperProgram() {
  return utility::NamedProgram(util::systemDirectory(), OptionOrEmpty("IDO_INSTALLHELPER_EXE"),
                               OptionOrEmpty("IDO_INSTALLHELPER_PARAM"));
}

void CXKUNetworkSettingsDlg::DoDataExchange(CDataExchange* pDX) {
  // The exchange binds controls and carries no values: OnInitDialog sets the check boxes and
  // OnSave reads them.
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, 6100, m_ConfigureButton);
  DDX_Control(pDX, 6176, m_NetworkErrorsBox);
  DDX_Control(pDX, 6177, m_MainHelpButton);
  DDX_Control(pDX, 6265, m_PeerToPeerBox);
  DDX_Control(pDX, 7121, m_InstallHelperLink);
  DDX_Control(pDX, 6185, m_AddressText);
  DDX_Control(pDX, 6184, m_HowToLabel);
  DDX_Control(pDX, 6182, m_NetworkPrintingHeading);
  DDX_Control(pDX, 6194, m_AddressHeading);
  DDX_Control(pDX, 6186, m_ConfigureNote);
}

BOOL CXKUNetworkSettingsDlg::PreTranslateMessage(MSG* pMsg) {
  // Changing Enter to Space before the base class sees it makes the key press the focused button
  // instead of the default one. The test on wParam covers key down and key up alike, and a button
  // needs both to click.
  if (pMsg->wParam == VK_RETURN) pMsg->wParam = VK_SPACE;
  return CDialog::PreTranslateMessage(pMsg);
}

BOOL CXKUNetworkSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Palette.CreatePalette256(6025);
  m_sModuleDir = CString(utility::OwnFolder().c_str());
  CXKUTabDlg* window = g_pXKUTabDlg;
  SetText(m_PeerToPeerBox, 6567);
  // Without the utility window both boxes start cleared.
  m_PeerToPeerBox.SetCheck(window && window->m_bEnableP2P ? BST_CHECKED : BST_UNCHECKED);
  m_NetworkErrorsBox.SetCheck(window && window->m_bShowNetworkErrors ? BST_CHECKED : BST_UNCHECKED);
  if (!g_XkuProduct.CompareSetting("IDO_NETWORKCONFIGURATION", 1)) {
    for (CWnd* control : std::initializer_list<CWnd*>{&m_HowToLabel, &m_AddressText, &m_ConfigureNote,
                                                      &m_ConfigureButton, &m_MainHelpButton})
      control->ShowWindow(SW_HIDE);
  }
  m_NetworkPrintingHeading.SetBold();
  m_AddressHeading.SetUnderline();
  m_HowToLabel.SetUnderline();
  if (g_XkuProduct.CompareSetting("IDO_PCNAMEPIN_DIALOG", 1)) {
    // The link is set up just when the option is on. Otherwise it is hidden, and OnEraseBkgnd
    // tests its visibility, so it is not drawn without this set-up.
    m_InstallHelperLink.Initialize(6069, 6069, 6069, kSkinTransparent, RGB(255, 255, 255));
    SetText(m_InstallHelperLink, 7120);
    m_InstallHelperLink.SetLinkTextColor(RGB(0, 0, 0));
  } else {
    m_InstallHelperLink.ShowWindow(SW_HIDE);
  }
  return TRUE;
}

BOOL CXKUNetworkSettingsDlg::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(pDC, client);
  // This is for displays with a 256-entry palette. It has to come before the drawing, so that the
  // colours are matched against m_Palette.
  if (pDC->GetDeviceCaps(SIZEPALETTE) == 256) {
    memory.SelectPalette(m_Palette.GetPalette(), FALSE);
    memory.RealizePalette();
  }
  memory.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  // Comes after the fill, which would cover the link.
  if (m_InstallHelperLink.IsWindowVisible()) m_InstallHelperLink.DrawButton(&memory);
  return FALSE;
}

void CXKUNetworkSettingsDlg::OnClose() { EndDialog(0); }

BOOL CXKUNetworkSettingsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case 6100:
      Start(ConfigurationProgram(), "lanuch Network Configutil program");
      return TRUE;
    case 7121:
      Start(InstallHelperProgram(), "lanuch Install Helper program");
      return TRUE;
    case 6175:
      ShowHelp("IDO_HELPFILEHOWTOWND", 223);
      return TRUE;
    case 6177:
      ShowHelp("IDO_HELPFILEMAINWND", 999);
      return TRUE;
    case 6265:
      OnPeerToPeer();
      return TRUE;
    case 6024:
      OnSave();
      return TRUE;
    case 6000:
      EndDialog(0);
      return TRUE;
    default:
      // IDOK and IDCANCEL arrive here: the empty OnOK keeps the dialog open, and OnCancel ends it.
      // A click on box 6176 also comes this way, as its state waits for OnSave.
      return CDialog::OnCommand(wParam, lParam);
  }
}

// A program that does not start is only logged; the dialog stays.
void CXKUNetworkSettingsDlg::Start(const util::ProductProgram& program, const char* what) {
  g_XkuSpy.OutputData(CString(what));
  g_XkuSpy.OutputData(CString("strProgFileExePath:"));
  g_XkuSpy.OutputData(CString(util::commandLineOf(program).c_str()));
  const bool started = util::startProductProgram(program);
  g_XkuSpy.OutputData(CString("CreateProcess() Return Code"));
  g_XkuSpy.OutputData(started ? 1 : 0);
}

void CXKUNetworkSettingsDlg::ShowHelp(LPCSTR windowOption, DWORD topic) {
  CXKUTabDlg* window = g_pXKUTabDlg;
  // The parts make a WinHelp path with a window name: the options "pnqtxku.hlp" and ">howtos" give
  // a path that ends in "pnqtxku.hlp>howtos". An undefined window option adds nothing.
  const CString file = m_sModuleDir + OptionOrEmpty("IDO_XKU_HELPFILE") + OptionOrEmpty(windowOption);
  CatsWinHelp(window ? window->m_hWnd : nullptr, file, HELP_CONTEXT, topic,
              window ? window->m_PortInfo.SerialNumber : nullptr);
}

void CXKUNetworkSettingsDlg::OnPeerToPeer() {
  CString caption, text;
  caption.LoadString(7013);
  // The box has already changed when the command arrives, so this tests the new state; nothing is
  // stored until OnSave.
  text.LoadString(m_PeerToPeerBox.GetCheck() == BST_CHECKED ? 6569 : 6568);
  const utility::LoopScope loop;
  QzvMessageBox(m_hWnd, text, caption, MB_ICONEXCLAMATION);
}

void CXKUNetworkSettingsDlg::OnSave() {
  CXKUTabDlg* window = g_pXKUTabDlg;
  if (!window) {
    EndDialog(0);
    return;
  }
  const CString maker = OptionOrEmpty("IDO_OEM_INKJET_IDENT");
  const DWORD showErrors = m_NetworkErrorsBox.GetCheck() == BST_CHECKED ? 1 : 0;
  const DWORD peerToPeer = m_PeerToPeerBox.GetCheck() == BST_CHECKED ? 1 : 0;
  window->m_bShowNetworkErrorsChosen = static_cast<BOOL>(showErrors);
  window->m_bEnableP2PChosen = static_cast<BOOL>(peerToPeer);
  // A registry failure is logged; the window keeps the choice for this
  // session.
  try {
    DWORD disposition = 0;
    // If Create throws, the write is skipped; Close stands after the catch so that it runs either
    // way.
    window->m_PrinterRegistry.Create(disposition, nullptr, "XKU", 0, KEY_READ | KEY_WRITE, nullptr);
    window->m_PrinterRegistry.Write("Show Network Errors", reinterpret_cast<const BYTE*>(&showErrors),
                                    sizeof showErrors, REG_DWORD);
  } catch (CRegistryException* error) {
    g_XkuSpy.OutputData(CString("Show Network Errors not stored"));
    error->Delete();
  }
  window->m_PrinterRegistry.Close();
  window->m_bShowNetworkErrors = static_cast<BOOL>(showErrors);
  if (!maker.IsEmpty()) {
    CRegistry makerKey;
    try {
      // When Open returns false the write is skipped, and the switch then lives in the window
      // alone. The separate try lets this write go ahead after a failure of the first one.
      if (makerKey.Open(HKEY_LOCAL_MACHINE, maker, 0, KEY_READ | KEY_WRITE))
        makerKey.Write("Enable P2P", reinterpret_cast<const BYTE*>(&peerToPeer), sizeof peerToPeer, REG_DWORD);
    } catch (CRegistryException* error) {
      g_XkuSpy.OutputData(CString("Enable P2P not stored"));
      error->Delete();
    }
    makerKey.Close();
  }
  window->m_bEnableP2P = static_cast<BOOL>(peerToPeer);
  EndDialog(0);
}
