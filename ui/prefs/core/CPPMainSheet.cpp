/*
 * Carries the main preferences dialog from the values handed in before it opens to an accepted or
 * cancelled result. SetManager comes first, then SetPortInfo, which does nothing without a
 * manager; both precede OnInitDialog, which enables the menu buttons by port type and passes the
 * automatic media default to the pages. The first background paint reads the printer's registry
 * switches into the manager's slots, turns its checks on and may post the command that opens the
 * task menu. Menus and pages are handed the same manager, so the slots are the shared state that
 * OnOK finally settles and writes from.
 */
#include "ui/prefs/core/CPPMainSheet.h"

#include "platform/modules/modules.h"
#include "ui/prefs/core/CPPSideMenu.h"
#include "ui/prefs/core/CSavedSettingsMenu.h"
#include "ui/prefs/core/CWantToMenu.h"
#include "ui/prefs/core/DialogParts.h"
#include "ui/prefs/core/Mnemonic.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPPageHost.h"
#include "ui/prefs/core/PPSavedSettings.h"
#include "ui/prefs/core/PrefsHelp.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/pages/PaperCategories.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/SharedConstants.h"

#include <string>

namespace {

// These index slots within the manager's Paper, Quality and Layout groups; the same number means
// something else in another group.
constexpr int kPaperCategory = 17;
constexpr int kQualityAutoMedia = 13;
constexpr int kQualityAutoMediaWork = 14;
constexpr int kLayoutJFOption = 3;
constexpr int kLayoutShowOnStartup = 4;
constexpr int kLayoutShowProcessWindow = 5;
constexpr LONG kMenuFace = 0x00E1FFFF;
constexpr LONG kNoMenusPort = 12;

// Both tables run parallel to m_buttons: index 0 is the task menu, 1 the saved settings, 2 the
// side menu. The Show functions use these indices directly, so a new order must be made in all of
// these places.
constexpr UINT kMenuButtonIds[3] = {IDC_MENU_WANTTO, IDC_MENU_SAVED, IDC_MENU_SIDE};
constexpr UINT kMenuCaptions[3] = {IDS_MENU_WANTTO, IDS_MENU_SAVED, IDS_MENU_SIDE};

// Takes over the caught exception: the registry class throws by pointer, and Delete releases it
// here, so a caller must not touch it afterwards.
void logRegistryFailure(const char* what, CRegistryException* error) {
  PrefsLibrary::Instance().Spy().OutputData(CString(
      (std::string("main dialog: ") + what + " failed, registry error " + std::to_string(error->m_lError)).c_str()));
  error->Delete();
}

// A 32-bit value of a per-printer key, written as `fallback` when it cannot
// be read.
LONG readOrWrite(CRegistry& registry, const char* key, const char* name, LONG fallback) {
  return static_cast<LONG>(registry.ReadOrStoreDword(key, name, static_cast<DWORD>(fallback)));
}

void writeLong(CRegistry& registry, const char* key, const char* name, LONG value) {
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, key, 0, KEY_ALL_ACCESS);
  registry.Write(name, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
  registry.Close();
}

}  // namespace

BEGIN_MESSAGE_MAP(CPPMainSheet, CDialog)
ON_COMMAND(IDC_MENU_WANTTO, ShowWantToMenu)
ON_COMMAND(IDC_MENU_SAVED, ShowSavedSettingsMenu)
ON_COMMAND(IDC_MENU_SIDE, ShowSideMenu)
ON_COMMAND(IDC_MAIN_HELP, OnHelpButton)
ON_WM_ERASEBKGND()
ON_WM_SYSCOMMAND()
AFX_ON(WM_HELP, self->OnHelpInfo(); *result = TRUE)
END_MESSAGE_MAP()

CPPMainSheet::CPPMainSheet() : CDialog(IDD_MAIN_SHEET) {}

CPPMainSheet::~CPPMainSheet() {
  // The manager outlives the dialog and must not call back into it.
  if (m_pManager) m_pManager->SetMainDialog(nullptr);
  // Gives back the one reference taken by either OnInitDialog or OnSysCommand; the latter loads
  // only while the handle is null.
  if (m_hResources) FreeLibrary(m_hResources);
}

// Registers the dialog with the manager and makes the layout agree with the paper category. With
// category 0x10000000 and an edition that lacks IDO_SUPPORT_E2E the category becomes 0 and the
// layout option stays as it was; with support the option becomes 7. Category 0x40000000 gives
// option 3.
void CPPMainSheet::SetManager(PPDevModeManager* manager) {
  m_pManager = manager;
  if (!manager) return;
  manager->SetProgramDirectory(CString(PrefsLibrary::OwnFolder().c_str()));
  manager->SetMainDialog(this);
  PPSettingGroup& paper = manager->Paper();
  if ((paper.GetSlot(kPaperCategory) & prefs::kBorderlessCategory) &&
      !PrefsLibrary::Instance().Product().CompareSetting("IDO_SUPPORT_E2E", 1)) {
    paper.SetSlot(kPaperCategory, 0);
    manager->CheckConflicts();
  }
  // Read again, because the step above may have cleared it; a borderless category that was just
  // refused must not still force option 7.
  const LONG category = paper.GetSlot(kPaperCategory);
  if (category & prefs::kBorderlessCategory) {
    manager->Layout().SetSlot(kLayoutJFOption, 7);
    manager->CheckConflicts();
  } else if (category & prefs::kBannerCategory) {
    manager->Layout().SetSlot(kLayoutJFOption, 3);
    manager->CheckConflicts();
  }
}

// A null context counts as default 0; a null port counts as type 0 and leaves the serial number
// alone. The port has the last word over the context: with default 1 on port 5, the state is first
// set to 1, then both media slots, the state and the default all go to 0, while port 1 keeps 1.
void CPPMainSheet::SetPortInfo(const PPDriverContext* context, const PORTINFO* port) {
  if (!m_pManager) return;
  m_lAutoMediaDefault = context ? context->lAutoMediaDefault : 0;
  m_pManager->SetAutoMediaState(m_lAutoMediaDefault);
  const LONG portType = port ? static_cast<LONG>(port->iPortType) : 0;
  m_pManager->SetPortType(portType);
  if (port) m_pManager->SetSerialNumber(port->SerialNumber);
  if (PPSavedSettings::LacksAutoMedia(portType)) {
    m_pManager->Quality().SetSlot(kQualityAutoMedia, 0);
    m_pManager->Quality().SetSlot(kQualityAutoMediaWork, 0);
    m_pManager->CheckConflicts();
    m_pManager->SetAutoMediaState(0);
    m_lAutoMediaDefault = 0;
  }
}

BOOL CPPMainSheet::OnInitDialog() {
  CDialog::OnInitDialog();
  // The dialog keeps its own reference to the resource library, so that a
  // PPTerminate during the run cannot take its templates and strings away.
  const std::string folder = PrefsLibrary::OwnFolder();
  // The name is appended without a separator, so the folder has to end in one. After a failure the
  // dialog still opens, and OnSysCommand tries the load again.
  m_hResources = folder.empty() ? nullptr : LoadLibraryA((folder + kResourceLibraryName).c_str());
  if (!m_hResources) MessageBox("PROP_RESDLL not loaded", "ERROR", MB_OK);
  // Named before it shows, so that no frame carries the template's caption.
  ShowPrinterName();

  CString text;
  text.LoadString(3);
  SetDlgItemText(IDC_TAB_QUALITY, text);
  text.LoadString(27);
  SetDlgItemText(IDC_TAB_PAPER, text);
  text.LoadString(28);
  SetDlgItemText(IDC_TAB_LAYOUT, text);

  const bool menusAllowed = m_pManager && m_pManager->GetPortType() != kNoMenusPort;
  m_letters.clear();
  for (int i = 0; i < 3; ++i) {
    CMenuButton& button = m_buttons[i];
    if (!button.SubclassDlgItem(kMenuButtonIds[i], this)) continue;
    CString caption;
    caption.LoadString(kMenuCaptions[i]);
    button.SetWindowText(caption);
    if (const char letter = MnemonicOf(caption)) m_letters.push_back(letter);
    // The buttons' pictures are those of the bitmap library.
    {
      // The inner scope ends this object as soon as the pictures are loaded; the caption above is
      // loaded outside it.
      FromBitmapLibrary pictures;
      button.Initialize(IDB_MENU_NORMAL, IDB_MENU_HOVER, IDB_MENU_PRESSED, 0x00FF00, 0);
    }
    button.SetDownColor(kMenuFace);
    button.SetUpBorder(FALSE);
    button.SetArrowPos(1);
    // Disabling the button also disables its Alt letter and the opening at start, since both test
    // IsWindowEnabled.
    button.EnableWindow(menusAllowed);
  }
  {
    FromBitmapLibrary pictures;
    if (m_mark.SubclassDlgItem(IDC_MAIN_MARK, this)) {
      m_mark.SetSaveBmp(TRUE);
      m_mark.SetMapSystemColors(TRUE);
      m_mark.Initialize(IDB_MAIN_MARK, 0x00FF00, CTransStaticBmp::TopRight);
    }
    if (m_picture.SubclassDlgItem(IDC_MAIN_PICTURE, this)) {
      m_picture.SetSaveBmp(TRUE);
      m_picture.Initialize(IDB_MAIN_PICTURE, 0x00FF00, CTransStaticBmp::InParent);
    }
    m_palette.Create();
  }
  m_summary.Attach(this);
  m_pages = PPPageHost::Make();
  // A host that fails to create its pages is dropped, so a non-null m_pages means the pages exist
  // and the other methods need test nothing more.
  if (m_pages && !m_pages->Create(this, m_pManager, m_lAutoMediaDefault)) m_pages.reset();
  return TRUE;
}

BOOL CPPMainSheet::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // Straight onto the paint context: the window system composes the
  // window off screen already, and a dialog-sized buffer made at every
  // paint cost more than the rest of the opening.
  m_palette.Use(dc);
  // The fill must precede the pictures and the summary, which are drawn over it. Returning TRUE at
  // the end tells Windows that the background is done.
  dc->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  if (m_mark.m_hWnd) m_mark.DrawBmp(dc);
  if (m_picture.m_hWnd) m_picture.DrawBmp(dc);
  ShowPrinterName();
  if (m_pManager) m_summary.Paint(*m_pManager, dc, GetFont());
  if (m_bFirstPaint && m_pManager) {
    // Must run before the start-up test below, because it loads the slot that test reads.
    FirstPaint();
    m_pManager->EnableChecks(true);
    m_bFirstPaint = FALSE;
    // The task menu opens by itself once the dialog shows, when the printer
    // asks for it.
    CWnd* wantTo = GetDlgItem(IDC_MENU_WANTTO);
    // Posted rather than called, so the menu opens through the message map after this paint has
    // finished. On port 12 the button is disabled and the menu stays closed even when the slot is
    // 1.
    if (m_pManager->Layout().GetSlot(kLayoutShowOnStartup) == 1 && wantTo && wantTo->IsWindowEnabled())
      PostMessage(WM_COMMAND, IDC_MENU_WANTTO, 0);
  }
  if (m_pages) m_pages->OnDialogPaint();
  return TRUE;
}

// Called at every background paint, so it compares first and sets the caption only when it
// differs. An empty printer name leaves the caption alone.
void CPPMainSheet::ShowPrinterName() {
  if (!m_pManager) return;
  const CString name = m_pManager->GetPrinterName();
  CString shown;
  GetWindowText(shown);
  if (!name.IsEmpty() && shown != name) SetWindowText(name);
}

void CPPMainSheet::FirstPaint() {
  PPSavedSettings store(*m_pManager);
  store.CreateDefaults();
  CRegistry registry;
  registry.SetFriendlyName(m_pManager->GetPrinterName());
  try {
    // A stored value wins over the fallback: a stored 0 for "Show On Startup" stays 0 even in an
    // edition whose default is 1. If this first read throws, the second is skipped and both slots
    // keep what they held.
    m_pManager->Layout().SetSlot(kLayoutShowProcessWindow, readOrWrite(registry, "JSW", "Show Process Window", 1));
    const LONG startDefault = PrefsLibrary::Instance().Product().CompareSetting("IDO_DEFAULT_IWANTTO_MENU", 1) ? 1 : 0;
    m_pManager->Layout().SetSlot(kLayoutShowOnStartup,
                                 readOrWrite(registry, "WANTTOMENU", "Show On Startup", startDefault));
  } catch (CRegistryException* error) {
    logRegistryFailure("first paint", error);
  }
}

void CPPMainSheet::OnOK() {
  if (m_pManager) {
    m_pManager->SetReturnState(kReturnAccepted);
    // Conflicts are settled before the switches are written, so the registry receives the final
    // slot values.
    m_pManager->CheckConflicts();
    WritePrinterSwitches();
  }
  EndDialog(IDOK);
}

// The run's settings are accepted whether or not the printer-wide switches
// could be kept: the failure is logged.
void CPPMainSheet::WritePrinterSwitches() {
  CRegistry registry;
  registry.SetFriendlyName(m_pManager->GetPrinterName());
  try {
    // The slots are written without reading the registry again: if another program stored 7 while
    // the dialog was open and the slot holds 1, the key ends at 1. A failure here also skips the
    // second write.
    writeLong(registry, "WANTTOMENU", "Show On Startup", m_pManager->Layout().GetSlot(kLayoutShowOnStartup));
    writeLong(registry, "AUTOMEDIA", "Auto Media", m_pManager->Quality().GetSlot(kQualityAutoMedia));
  } catch (CRegistryException* error) {
    logRegistryFailure("keeping the printer's switches", error);
  }
}

// Marks the run as cancelled and skips the registry write; slots changed during the run are not
// restored here.
void CPPMainSheet::OnCancel() {
  if (m_pManager) {
    m_pManager->SetReturnState(kReturnCancelled);
    m_pManager->CheckConflicts();
  }
  EndDialog(IDCANCEL);
}

// Alt combinations go to the menu letters first, then to the pages. Codes up to 32 are left to the
// base class, which keeps Alt+Space (32) for the system menu, and VK_F4 is excepted so that Alt+F4
// still closes. The answer of ForwardKey is returned as it is, so keys sent to the pages bypass
// the base class's handling.
BOOL CPPMainSheet::PreTranslateMessage(MSG* message) {
  if (message->message == WM_SYSKEYDOWN && message->wParam > 32 && message->wParam != VK_F4) {
    if (TakeMenuLetter(static_cast<UINT>(message->wParam))) return TRUE;
    if (m_pages) return m_pages->ForwardKey(static_cast<UINT>(message->wParam));
  }
  // A plain letter reaches the pages unless the focus takes characters.
  if (message->message == WM_KEYDOWN && m_pages && !FocusTypesKey(message))
    return m_pages->ForwardKey(static_cast<UINT>(message->wParam));
  return CDialog::PreTranslateMessage(message);
}

bool CPPMainSheet::TakeMenuLetter(UINT key) {
  for (std::size_t i = 0; i < m_letters.size() && i < 3; ++i) {
    // The cast through unsigned char prevents sign extension: where char is signed, 0xC4 would
    // otherwise become 0xFFFFFFC4 and match no key code.
    if (key != static_cast<UINT>(static_cast<unsigned char>(m_letters[i]))) continue;
    CWnd* button = GetDlgItem(kMenuButtonIds[i]);
    // False lets PreTranslateMessage offer the key of a disabled button to the pages.
    if (!button || !button->IsWindowEnabled()) return false;
    if (kMenuButtonIds[i] == IDC_MENU_WANTTO) ShowWantToMenu();
    if (kMenuButtonIds[i] == IDC_MENU_SAVED) ShowSavedSettingsMenu();
    if (kMenuButtonIds[i] == IDC_MENU_SIDE) ShowSideMenu();
    return true;
  }
  return false;
}

void CPPMainSheet::ShowWantToMenu() {
  if (!m_pManager) return;
  // Made at the first opening and then kept; ShowMenu runs the lambda only when the menu has no
  // window.
  if (!m_wantToMenu) m_wantToMenu = std::make_unique<CWantToMenu>();
  ShowMenu(m_buttons[0], *m_wantToMenu, IDD_WANTTO_MENU,
           [this] { m_wantToMenu->Init(m_pManager, this, &m_buttons[0]); });
}

void CPPMainSheet::ShowSideMenu() {
  if (!m_pManager) return;
  if (!m_sideMenu) m_sideMenu = std::make_unique<CPPSideMenu>();
  // The page shown and the area of the media summary can change between
  // openings of a hidden menu: they are given every time.
  m_sideMenu->SetOwner(m_pManager, this, m_lAutoMediaDefault, ShownPage(), CRect(200, 0, 361, 337), &m_buttons[2]);
  ShowMenu(m_buttons[2], *m_sideMenu, IDD_SIDE_MENU, [] {});
}

void CPPMainSheet::ShowSavedSettingsMenu() {
  if (!m_pManager) return;
  if (!m_savedMenu) m_savedMenu = std::make_unique<CSavedSettingsMenu>();
  ShowMenu(m_buttons[1], *m_savedMenu, IDD_SAVED_MENU,
           [this] { m_savedMenu->SetOwners(m_pManager, &m_buttons[1], this); });
}

// A menu whose window an entry destroyed is made again, its owners given
// first; one that cannot be made leaves its button raised.
void CPPMainSheet::ShowMenu(CMenuButton& button, CDropDownMenu& menu, UINT templateId,
                            const std::function<void()>& giveOwners) {
  button.LowerButton(1);
  button.Invalidate();
  if (!menu.m_hWnd) {
    giveOwners();
    if (!menu.Create(templateId, this)) {
      button.RaiseButton(1);
      return;
    }
  }
  // Done at every opening, because the dialog may have moved since a hidden menu was last shown.
  PlaceUnder(button, menu);
  menu.ShowAnimated();
}

// Works in screen coordinates throughout, which MoveWindow expects for a popup but not for a child
// window. With the button at 900, a panel 200 wide and a screen of 1024, 1100 exceeds the edge and
// x becomes 824.
void CPPMainSheet::PlaceUnder(CMenuButton& button, CWnd& menu) {
  CRect buttonRect;
  button.GetWindowRect(&buttonRect);
  CRect panel;
  menu.GetWindowRect(&panel);
  int x = buttonRect.left;
  const int screen = ::GetSystemMetrics(SM_CXSCREEN);
  if (x + panel.Width() > screen) x = screen - panel.Width();
  menu.MoveWindow(x, buttonRect.bottom, panel.Width(), panel.Height(), TRUE);
}

int CPPMainSheet::ShownPage() const {
  // The first until the pages exist.
  const int page = m_pages ? m_pages->ActiveIndex() : 0;
  return page < 0 ? 0 : page;
}

void CPPMainSheet::OnHelpButton() {
  if (!m_pManager) return;
  const CString helpFile = m_pManager->GetProgramDirectory() + g_strDriverHelpFile;
  // Each page has its own topic; without the pages, the first page's.
  const int page = ShownPage();
  // Pages 1 and 3 share topic 16, page 2 has 30, and pages 0 and 4 fall through to 8.
  const DWORD topic = page == 1 || page == 3 ? 16 : page == 2 ? 30 : 8;
  PPLaunchHelp(nullptr, helpFile, 1, topic, g_strHelpWindowMain, m_pManager->GetSerialNumber());
}

// The default handling runs first and may end the window, hence the m_hWnd test after it. While
// the resource library is missing, each system command tries to load it again; success makes it
// the resource source and repaints.
void CPPMainSheet::OnSysCommand(UINT id, LPARAM lParam) {
  DefWindowProc(WM_SYSCOMMAND, id, lParam);
  if (m_hResources || !m_hWnd) return;
  const std::string folder = PrefsLibrary::OwnFolder();
  m_hResources = folder.empty() ? nullptr : LoadLibraryA((folder + kResourceLibraryName).c_str());
  if (!m_hResources) {
    MessageBox("PROP_RESDLL not loaded", "ERROR", MB_OK);
    return;
  }
  AfxSetResourceHandle(m_hResources);
  RepaintAll();
}

BOOL CPPMainSheet::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The palette sees each message before the message map does; one it takes goes no further.
  if (m_palette.OnMessage(this, message, wParam, lParam, result)) return TRUE;
  return CDialog::OnWndMsg(message, wParam, lParam, result);
}

void CPPMainSheet::RepaintAll() {
  // Erasing is requested because the summary is painted in OnEraseBkgnd; without TRUE it would
  // keep showing old settings. The window test is needed since the manager knows the dialog before
  // its window exists.
  if (m_hWnd) InvalidateRect(nullptr, TRUE);
}

void CPPMainSheet::RunPrintQualityDialog() {
  if (m_pages) m_pages->RunPrintQualityDialog(this);
}

void CPPMainSheet::UpdateMediaButton() {
  if (m_pages) m_pages->UpdateMediaButton();
  if (m_hWnd) InvalidateRect(nullptr, TRUE);
}
