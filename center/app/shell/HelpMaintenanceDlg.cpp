/*
 * Runs a modal dialog of links whose clicks start an outside program on a chosen tab, open help
 * topics, show the About box or start the fax set-up. OnInitDialog first lets the base class
 * attach the control members, then reads the edition's settings to move or hide links and gives
 * the links their pictures and colours. The links and the close button are also drawn with the
 * background in OnEraseBkgnd. The status handlers differ just in the tab number they hand to
 * RunStatusProgram, which joins the program's path, the product name and the tab into one command
 * line.
 */
#include "center/app/shell/HelpMaintenanceDlg.h"

#include "center/app/shell/AboutDlg.h"
#include "center/app/shell/TaskGuiInterface.h"
#include "center/util/ConfigDLLInterface.h"
#include "center/util/LaunchUtil.h"
#include "ui/util/CMemDC.h"
#include "ui/util/UtilityExports.h"

#include <cstdlib>
#include <string>

namespace {

// A COLORREF holds blue, green and red from the high byte down, so 0xB67A62 is red 0x62, green
// 0x7A and blue 0xB6: a muted blue, not a brown.
constexpr COLORREF kSeeThrough = 0x00FF00, kWhite = 0xFFFFFF, kLinkColour = 0xB67A62;
constexpr int kHelpTopic1 = 503, kHelpTopic2 = 504, kHelpTopic3 = 505;

CString helpText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// A link's place in its dialog's client area.
CRect placeOf(CWnd& dialog, CWnd& control) {
  // GetWindowRect answers in screen coordinates, while MoveWindow places a child in its parent's
  // client coordinates; without the conversion the links would shift by the dialog's position on
  // the screen.
  CRect place;
  control.GetWindowRect(&place);
  dialog.ScreenToClient(&place);
  return place;
}

}  // namespace

BEGIN_MESSAGE_MAP(CHelpMaintenanceDlg, CDialog)
ON_WM_ERASEBKGND()
ON_WM_DRAWITEM()
ON_BN_CLICKED(CHelpMaintenanceDlg::kAlignLink, OnAlign)
ON_BN_CLICKED(CHelpMaintenanceDlg::kCleanLink, OnClean)
ON_BN_CLICKED(CHelpMaintenanceDlg::kHelpLink1, OnHelp1)
ON_BN_CLICKED(CHelpMaintenanceDlg::kHelpLink2, OnHelp2)
ON_BN_CLICKED(CHelpMaintenanceDlg::kHelpLink3, OnHelp3)
ON_BN_CLICKED(CHelpMaintenanceDlg::kStatusLink, OnStatus)
ON_BN_CLICKED(CHelpMaintenanceDlg::kInkLink, OnInk)
ON_BN_CLICKED(CHelpMaintenanceDlg::kTestPageLink, OnTestPage)
ON_BN_CLICKED(CHelpMaintenanceDlg::kSettingsLink, OnSettings)
ON_BN_CLICKED(CHelpMaintenanceDlg::kAboutLink, OnAbout)
ON_BN_CLICKED(CHelpMaintenanceDlg::kFaxLink, OnFaxSetup)
ON_BN_CLICKED(CHelpMaintenanceDlg::kClose, OnCloseButton)
END_MESSAGE_MAP()

CHelpMaintenanceDlg::CHelpMaintenanceDlg() : CDialog(kTemplate, nullptr) {
  m_hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kIcon));
}

CHelpMaintenanceDlg::~CHelpMaintenanceDlg() {
  if (m_hIcon) ::DestroyIcon(m_hIcon);
}

// CDialog::OnInitDialog runs this through UpdateData. Until then the control members have no
// window, so nothing may use them before that base call.
void CHelpMaintenanceDlg::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, kHeading, m_heading);
  DDX_Control(exchange, kText, m_text);
  DDX_Control(exchange, kAlignLink, m_alignLink);
  DDX_Control(exchange, kHelpLink1, m_helpLink1);
  DDX_Control(exchange, kHelpLink2, m_helpLink2);
  DDX_Control(exchange, kHelpLink3, m_helpLink3);
  DDX_Control(exchange, kCleanLink, m_cleanLink);
  DDX_Control(exchange, kStatusLink, m_statusLink);
  DDX_Control(exchange, kInkLink, m_inkLink);
  DDX_Control(exchange, kTestPageLink, m_testPageLink);
  DDX_Control(exchange, kSettingsLink, m_settingsLink);
  DDX_Control(exchange, kFaxBand, m_faxBand);
  DDX_Control(exchange, kHeadingBand, m_headingBand);
  DDX_Control(exchange, kAboutLink, m_aboutLink);
  DDX_Control(exchange, kFaxLink, m_faxLink);
  DDX_Control(exchange, kFaxText, m_faxText);
  DDX_Control(exchange, kFaxHeading, m_faxHeading);
  DDX_Control(exchange, kClose, m_closeButton);
}

CGUIUrlLink* CHelpMaintenanceDlg::Link(int index) {
  // The fax link must stay last: OnEraseBkgnd draws indexes 0 to 9 in every edition and treats the
  // fax link separately.
  CGUIUrlLink* links[] = {&m_alignLink,    &m_cleanLink,    &m_helpLink1, &m_helpLink2, &m_helpLink3, &m_statusLink,
                          &m_inkLink,      &m_testPageLink, &m_settingsLink, &m_aboutLink, &m_faxLink};
  // The null for index 11 is what ends the loop in OnInitDialog. A link added to the array needs
  // this bound raised too, or it is never set up.
  return index >= 0 && index < 11 ? links[index] : nullptr;
}

BOOL CHelpMaintenanceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  m_heading.SetBold();
  m_faxHeading.SetBold();
  // The heading size comes from a string resource, so a translation can change it; a text of "12"
  // gives 120. A text that doesn't start with a number gives 0.
  const int size = std::atoi(helpText(kHeadingSizeText)) * 10;
  m_heading.SetSize(size);
  m_faxHeading.SetSize(size);
  const bool vsiOnly = m_product.CompareSetting("IDO_AIO_VSIONLY", DWORD{1}) != FALSE;
  if (vsiOnly) LayOutForVsiOnly();
  for (int i = 0; CGUIUrlLink* link = Link(i); ++i) {
    link->Initialize(kLinkBitmap, kLinkBitmap, kLinkBitmap, kSeeThrough, kWhite);
    link->SetLinkTextColor(kLinkColour);
    link->SetLinkHoverColor(kLinkColour);
    // The text starts after the picture, as on the center's pages.
    link->SetTextStart(15, 0);
    if (link->GetStyle() & 0x2000) link->SetTextAlignmentFlags(DT_WORDBREAK);
  }
  m_faxBand.Initialize(kBandBitmap, kSeeThrough, CTransStaticBmp::InParent);
  m_headingBand.Initialize(kBandBitmap, kSeeThrough, CTransStaticBmp::InParent);
  m_closeButton.Initialize(kCloseNormal, kClosePressed, kSeeThrough, 0);
  if (m_product.CompareSetting("IDO_STANDALONEFAX", DWORD{1}) == FALSE) {
    m_faxLink.ShowWindow(SW_HIDE);
    m_faxText.ShowWindow(SW_HIDE);
    m_faxHeading.ShowWindow(SW_HIDE);
  }
  if (vsiOnly) {
    for (CGUIUrlLink* link : {&m_helpLink1, &m_helpLink2, &m_helpLink3}) link->ShowWindow(SW_HIDE);
  }
  return TRUE;
}

// The help links' places take the status and About links, one link step
// apart, under the clean link.
void CHelpMaintenanceDlg::LayOutForVsiOnly() {
  // Both places are read before anything moves. With the clean link at top 100 and the first help
  // link at 130 the step is 30, and the five links land at 130, 160, 190, 220 and 250. They take
  // the clean link's left edge and size, so their own template places don't matter.
  const CRect clean = placeOf(*this, m_cleanLink);
  const CRect help = placeOf(*this, m_helpLink1);
  const int step = help.top - clean.top;
  int top = help.top;
  for (CGUIUrlLink* link : {&m_statusLink, &m_testPageLink, &m_inkLink, &m_settingsLink, &m_aboutLink}) {
    link->MoveWindow(clean.left, top, clean.Width(), clean.Height());
    top += step;
  }
}

// Returning TRUE tells Windows that the background is done; otherwise it could be erased again
// over the links drawn here.
BOOL CHelpMaintenanceDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  // The white fill has to come first, as it would cover any link drawn before it.
  memory.FillSolidRect(&client, kWhite);
  m_closeButton.DrawButton(static_cast<CDC*>(&memory));
  for (int i = 0; i < 10; ++i) Link(i)->DrawButton(&memory);
  // Starts at 0 so that a setting which GetSetting leaves unwritten counts as no fax edition.
  DWORD standaloneFax = 0;
  m_product.GetSetting("IDO_STANDALONEFAX", standaloneFax);
  if (standaloneFax != 0) m_faxLink.DrawButton(&memory);
  return TRUE;
}

// The close button is drawn by its own member; other owner-drawn controls go to the base class,
// which passes the request on to the control.
void CHelpMaintenanceDlg::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  if (controlId == kClose) {
    m_closeButton.DrawItem(item);
    return;
  }
  CDialog::OnDrawItem(controlId, item);
}

CString CHelpMaintenanceDlg::StatusProgramPath() {
  char system[MAX_PATH] = {};
  const UINT length = ::GetSystemDirectoryA(system, sizeof system);
  // GetSystemDirectoryA returns 0 on failure and the needed size when the buffer is too small; in
  // both cases the path starts out empty instead of from an unusable buffer.
  CString path(length > 0 && length < sizeof system ? system : "");
  if (CRegistry::GetOSPlatform() == CRegistry::OS_PLATFORM_9X) {
    path += "\\";
  } else {
    // The folder constant brings its own leading backslash, so just the 9x branch adds one. NT 4
    // gives a path ending in "w32x86\2\pnqtpswx.exe", later NT systems one in "3\".
    path += kDriverFolder;
    path += CRegistry::GetOSVer() == CRegistry::OS_NT4 ? "2\\" : "3\\";
  }
  path += kStatusProgram;
  return path;
}

void CHelpMaintenanceDlg::RunStatusProgram(int tab) {
  const CString program = StatusProgramPath();
  CString product;
  CConfigDLLInterface config;
  // An unreadable name becomes an empty one, which drops the /M switch and leaves the failure
  // message without a caption.
  if (!config.GetProductName(product)) product.Empty();
  // The program reads its switches from the whole command line, the
  // product name up to " /T=": they follow the quoted path as they are.
  CString arguments;
  if (!product.IsEmpty()) arguments += " /M=" + product;
  CString tail;
  tail.Format(" /T=%d /L=a", tab);
  arguments += tail;
  // The switches bring their own leading spaces, so nothing is needed between the closing quote
  // and them. Tab 103 without a product name gives the quoted path followed by " /T=103 /L=a".
  std::string commandLine = "\"" + program.str() + "\"" + arguments.str();
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION started{};
  // With the path given as the application name, Windows neither searches folders for it nor
  // splits the command line to find it. Closing the two handles leaves the program running; the
  // dialog doesn't wait for it.
  if (::CreateProcessA(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &started)) {
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return;
  }
  QzvMessageBox(m_hWnd, helpText(kNotStartedText), product, MB_OK);
}

// The tab numbers follow neither the links' control ids nor their order on the dialog, so each
// pairing here has to be kept as it is.
void CHelpMaintenanceDlg::OnAlign() { RunStatusProgram(103); }
void CHelpMaintenanceDlg::OnClean() { RunStatusProgram(102); }
void CHelpMaintenanceDlg::OnStatus() { RunStatusProgram(100); }
void CHelpMaintenanceDlg::OnInk() { RunStatusProgram(101); }
void CHelpMaintenanceDlg::OnTestPage() { RunStatusProgram(104); }
void CHelpMaintenanceDlg::OnSettings() { RunStatusProgram(105); }

void CHelpMaintenanceDlg::OnHelp1() { CLaunchUtil::LaunchHelp(kHelpTopic1, CString(kHelpFile)); }
void CHelpMaintenanceDlg::OnHelp2() { CLaunchUtil::LaunchHelp(kHelpTopic2, CString(kHelpFile)); }
void CHelpMaintenanceDlg::OnHelp3() { CLaunchUtil::LaunchHelp(kHelpTopic3, CString(kHelpFile)); }

void CHelpMaintenanceDlg::OnAbout() {
  CAboutDlg about;
  // Makes this dialog the owner, so it stays disabled behind the About box; it must be set before
  // DoModal creates the window.
  about.m_pParentWnd = this;
  about.DoModal();
}

void CHelpMaintenanceDlg::OnFaxSetup() {
  // Only kNotStarted brings up the notice; any other result returns to the dialog silently.
  if (CLaunchUtil::LaunchInterface(PROCESS_FAX, 1500, 1) == CLaunchUtil::kNotStarted)
    CTaskGuiInterface().DisplayTaskDlg(kFaxAlreadyRunningNotice, 0, nullptr, nullptr);
}

// DoModal then returns 1, which tells this button from Escape and the title bar's close box, both
// of which return IDCANCEL.
void CHelpMaintenanceDlg::OnCloseButton() { EndDialog(1); }
