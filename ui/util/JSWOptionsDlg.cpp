/*
 * Fills the dialog from the printer's stored settings, lets the user page through the skins and
 * writes the choices back on OK. A host calls Init or InitModal first, because the resource module
 * recorded there is the one LoadPreview and End put back. OnInitDialog then reads the settings,
 * builds the skin list and loads one preview. From there the handlers change members in memory,
 * and OnOk turns those members into registry values. Move and UpdatePaging depend on the list
 * position staying between 0 and m_nLastSkin. OK, Cancel and the close box all leave through End.
 */
#include "ui/util/JSWOptionsDlg.h"

#include "platform/modules/modules.h"
#include "ui/util/CMemDC.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/CompanionLibrary.h"
#include "ui/util/PaletteWindow.h"
#include "ui/util/ProductProgram.h"
#include "ui/util/SkinColours.h"
#include "ui/util/UtilityExports.h"

#include <cstring>
#include <string>

namespace {

enum OptionsControl : int {
  kAppearanceLabel = 8022,
  kPreview = 8025,
  kPrevious = 8026,
  kNext = 8027,
  kMoreSkins = 8028,
  kLabel8029 = 8029,
  // The three radio buttons must keep consecutive numbers: CheckRadioButton is given kAlways and
  // kNever as the ends of the range it clears before it checks one.
  kAlways = 8030,
  kMinimized = 8031,
  kNever = 8032,
  kSoundLabel = 8033,
  kSound = 8034,
  kLabel8035 = 8035,
};

constexpr UINT kLinkPicture = 8036;
constexpr UINT kLinkText = 8002;
// Looked up in whichever module is current, so LoadPreview makes the skin library current before
// it uses this number.
constexpr UINT kSkinPreview = 1015;
// Two folders with kNamesPerFolder names each, 100 + 100, just reach this limit.
constexpr int kMaxSkins = 200;
constexpr int kNamesPerFolder = 100;

// Right-click topics of the controls (0: a control without help), ended by
// a zero pair; F1 also has topic 251 for the link to more skins.
constexpr DWORD kHelpPairs[] = {kAlways,          71,  kMinimized,  72,  kNever,     73, kSound,   252, kMoreSkins, 0,
                                kPrevious,        251, kNext,       251, kLabel8029, 0,  kPreview, 0,   kLabel8035, 0,
                                kAppearanceLabel, 0,   kSoundLabel, 0,   0,          0};

// An empty folder gives an empty path rather than a bare name, which would be looked up in the
// current directory; callers take the empty result as "no file". "C:\Skins" and "askin0.skn" give
// "C:\Skins\askin0.skn", while "C:\" gets no second backslash.
CString joinPath(const CString& folder, const CString& name) {
  if (folder.IsEmpty()) return CString();
  const char last = folder[folder.GetLength() - 1];
  return (last == '\\' || last == '/') ? folder + name : folder + "\\" + name;
}

// A directory that happens to bear a skin's name does not count as a file.
bool fileExists(const CString& path) {
  const DWORD attributes = ::GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// IDOK goes to OnOk here, ahead of the base class's own entry, so CDialog::OnOK does not run.
// IDCANCEL needs no entry: the CDialog map already routes it to the virtual OnCancel.
BEGIN_MESSAGE_MAP(JSWOptionsDlg, CDialog)
ON_BN_CLICKED(IDOK, OnOk)
ON_WM_CLOSE()
ON_BN_CLICKED(kAlways, OnAlwaysShow)
ON_BN_CLICKED(kMinimized, OnShowMinimized)
ON_BN_CLICKED(kNever, OnNeverShow)
ON_BN_CLICKED(kSound, OnSound)
ON_BN_CLICKED(kNext, OnNext)
ON_BN_CLICKED(kPrevious, OnPrevious)
ON_BN_CLICKED(kMoreSkins, OnLink)
ON_WM_HELPINFO()
ON_WM_CONTEXTMENU()
ON_WM_ERASEBKGND()
ON_WM_PALETTECHANGED()
ON_WM_QUERYNEWPALETTE()
END_MESSAGE_MAP()

JSWOptionsDlg::JSWOptionsDlg() : CDialog(static_cast<UINT>(IDD)) {}

JSWOptionsDlg::~JSWOptionsDlg() = default;

// A longer text is cut to 31 characters. strncpy leaves no terminator when it cuts, hence the
// explicit zero in the last byte. Null keeps what was set before.
void JSWOptionsDlg::Init(char* serial) {
  if (!serial) return;
  std::strncpy(m_szSerial, serial, sizeof m_szSerial - 1);
  m_szSerial[sizeof m_szSerial - 1] = '\0';
}

// The members must be set before Create, since OnInitDialog runs inside that call and already
// needs the printer, the folder, the mode and the resource module.
void JSWOptionsDlg::Init(CString printer, CString directory, CString* title, DWORD mode, CRect* placement) {
  m_strPrinter = printer;
  m_strDirectory = directory;
  if (title) m_strTitle = *title;
  m_hPrevResource = AfxGetResourceHandle();
  m_dwMode = mode;
  m_pPlacement = placement;
  m_bModal = FALSE;
  if (Create(static_cast<UINT>(IDD))) ShowWindow(SW_SHOW);
}

// Leaves the title empty, so the window is headed by the printer's name, and leaves the mode at 0,
// so the display and sound controls are in use.
void JSWOptionsDlg::InitModal(CString printer, CString directory) {
  m_strPrinter = printer;
  m_strDirectory = directory;
  m_hPrevResource = AfxGetResourceHandle();
  m_bModal = TRUE;
}

CString JSWOptionsDlg::Option(LPCSTR name) {
  CString value;
  m_Product.GetSetting(name, value);
  return value;
}

// A control the template lacks is passed over, so callers need not know which template is loaded.
void JSWOptionsDlg::Show(int id, bool shown) {
  if (CWnd* control = GetDlgItem(id)) control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

// The fallback is written when the key does not open or the registry class throws. A value that is
// there with another type or size also yields the fallback, but stays in the registry as it is.
DWORD JSWOptionsDlg::ReadSetting(LPCSTR subkey, LPCSTR name, DWORD fallback) {
  m_Registry.SetFriendlyName(m_strPrinter);
  DWORD value = fallback;
  // Read for reading only: a user who may not write the machine's key
  // still sees its values, and a read makes no key.
  try {
    if (m_Registry.Open(nullptr, subkey, 0, KEY_READ)) {
      DWORD size = sizeof value;
      DWORD type = REG_DWORD;
      m_Registry.Read(reinterpret_cast<BYTE*>(&value), &size, &type, name);
      // Read may have filled part of the value or changed it before the type is known, so the
      // fallback is put back.
      if (type != REG_DWORD || size != sizeof value) value = fallback;
      m_Registry.Close();
      return value;
    }
  } catch (CRegistryException* error) {
    error->Delete();
  }
  m_Registry.Close();
  WriteSetting(m_Registry, subkey, name, reinterpret_cast<const BYTE*>(&fallback), sizeof fallback, REG_DWORD);
  return fallback;
}

// Create opens the key or makes it, so the first write for a printer needs no preparation. Failure
// is logged and not reported to the caller; the handle is closed on both ways out.
void JSWOptionsDlg::WriteSetting(CRegistry& registry, LPCSTR subkey, LPCSTR name, const BYTE* data, DWORD size,
                                 DWORD type) {
  registry.SetFriendlyName(m_strPrinter);
  try {
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, subkey, 0, KEY_ALL_ACCESS);
    registry.Write(name, data, size, type);
  } catch (CRegistryException* error) {
    // A key the user may not write keeps its value; the dialog goes on.
    m_Spy.OutputData(CString("JSWOptionsDlg: a setting could not be written"));
    m_Spy.OutputData(CString(name));
    error->Delete();
  }
  registry.Close();
}

CString JSWOptionsDlg::ReadSkinName() {
  m_Registry.SetFriendlyName(m_strPrinter);
  // One byte more than the 50 offered to Read, and zeroed, so the name stays terminated even if
  // the stored text fills the buffer or has no terminator.
  char name[51] = {};
  bool found = false;
  try {
    if (m_Registry.Open(nullptr, "JSW", 0, KEY_READ)) {
      DWORD size = 50;
      DWORD type = REG_SZ;
      m_Registry.Read(reinterpret_cast<BYTE*>(name), &size, &type, "JSW Skin");
      // A value of another type counts as missing, and the edition's default then replaces it.
      found = type == REG_SZ;
    }
  } catch (CRegistryException* error) {
    error->Delete();
  }
  m_Registry.Close();
  if (found) return CString(name);
  const CString fallback = Option("IDO_JSWDEFAULTSKIN");
  WriteSetting(m_Registry, "JSW", "JSW Skin", reinterpret_cast<const BYTE*>(fallback.GetString()),
               static_cast<DWORD>(fallback.GetLength()), REG_SZ);
  return fallback;
}

// Gives an empty string on failure, which ListSkins and joinPath treat as "no such folder". The
// failure line tells the log which caller asked.
CString JSWOptionsDlg::AlternateSkinFolder(LPCSTR failureLine) {
  char windows[MAX_PATH + 1] = {};
  const UINT length = ::GetWindowsDirectoryA(windows, sizeof windows);
  // The call returns 0 on failure and the needed size when the buffer is too small, in which case
  // the buffer holds no usable path.
  if (length == 0 || length > MAX_PATH) {
    m_Spy.OutputData(CString(failureLine));
    m_Spy.OutputData(static_cast<int>(length));
    return CString();
  }
  const CString folder = Option("IDO_JSWALTSKINDIRECTORY");
  // The skin folder is one below the Windows directory, nowhere else.
  if (!util::isRelativeFolder(folder)) return CString();
  return joinPath(windows, folder);
}

// Tries numbered names instead of searching the folder: prefix "skin" and extension ".skn" give
// skin0.skn to skin99.skn. Gaps are skipped, so an entry's index need not equal the number in its
// name.
void JSWOptionsDlg::ListSkins() {
  m_skins.clear();
  const CString extension = Option("IDO_JSWSKINEXTENSION");
  auto add = [&](const CString& folder, const CString& prefix) {
    if (folder.IsEmpty()) return;
    for (int n = 0; n < kNamesPerFolder && static_cast<int>(m_skins.size()) < kMaxSkins; ++n) {
      CString name;
      name.Format("%s%d%s", prefix.GetString(), n, extension.GetString());
      if (util::isBareFileName(name) && fileExists(joinPath(folder, name))) m_skins.push_back(name);
    }
  };
  add(m_strDirectory, Option("IDO_JSWDEFAULTSKINNAMECONVENTION"));
  // Marks the border between the two folders; SkinPath relies on host skins coming first. With
  // skin0.skn, skin1.skn and askin0.skn it is 2, so index 2 belongs to the alternate folder.
  m_nHostSkins = static_cast<int>(m_skins.size());
  add(AlternateSkinFolder("JSWOptionsDlg::OnInitDialog1: GetWindowsDirectory failed.\n"),
      Option("IDO_JSWALTERNATESKINNAMECONVENTION"));
  // Becomes -1 for an empty list, which is why the range checks elsewhere then refuse every index.
  m_nLastSkin = static_cast<int>(m_skins.size()) - 1;
}

CString JSWOptionsDlg::SkinPath(int index) {
  if (index < 0 || index > m_nLastSkin) return CString();
  if (index < m_nHostSkins) return joinPath(m_strDirectory, m_skins[index]);
  return joinPath(AlternateSkinFolder("JSWOptionsDlg::OnInitDialog2: GetWindowsDirectory failed.\n"), m_skins[index]);
}

// The preview and palette loaders read from the current resource module, so the skin is made
// current around them. Without a skin they still run, against the module already set.
bool JSWOptionsDlg::LoadPreview(const CString& path) {
  // Resources only: nothing of a skin library runs.
  HMODULE skin = path.IsEmpty() ? nullptr : ::LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (skin) AfxSetResourceHandle(skin);
  m_Preview.SetSaveBmp(TRUE);
  m_Preview.Initialize(kSkinPreview, kSkinTransparent, CTransStaticBmp::InParent);
  m_Palette.CreatePalette256(kSkinPreview);
  if (skin) {
    // Must come before the library is freed, or later resource lookups would go to an unloaded
    // module.
    AfxSetResourceHandle(m_hPrevResource);
    ::FreeLibrary(skin);
  }
  return skin != nullptr;
}

BOOL JSWOptionsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Covers a host that called neither Init nor InitModal; LoadPreview needs a module to return to.
  if (m_hPrevResource == nullptr) m_hPrevResource = AfxGetResourceHandle();
  SetWindowText(m_strTitle.IsEmpty() ? m_strPrinter : m_strTitle);

  if (GetDlgItem(kMoreSkins)) {
    m_Link.SubclassDlgItem(kMoreSkins, this);
    m_Link.Initialize(kLinkPicture, kLinkPicture, kLinkPicture, kSkinTransparent, 0xFFFFFF);
    m_Link.SetTextAlignmentFlags(DT_WORDBREAK);
    CString text;
    text.LoadString(kLinkText);
    m_Link.SetWindowText(text);
  }
  if (GetDlgItem(kPreview)) m_Preview.SubclassDlgItem(kPreview, this);

  const DWORD minimizedDefault = m_Product.CompareSetting("IDO_DEFAULT_JSW_MINIMIZED", DWORD{0}) ? 0 : 1;
  // Sound starts on only if the edition asks for it and does not hide the option: default 1 with
  // the option hidden gives 0, as the user could not switch it off here.
  const DWORD soundDefault = m_Product.CompareSetting("IDO_DEFAULT_SOUND", DWORD{1}) &&
                                     !m_Product.CompareSetting("IDO_HIDE_SOUND_OPTION", DWORD{1})
                                 ? 1
                                 : 0;
  const DWORD minimized = ReadSetting("JSW", "Job Progress Minimized", minimizedDefault);
  const DWORD shown = ReadSetting("JSW", "Show Process Window", 1);
  m_bSound = ReadSetting("XKU", "Sound", soundDefault) == 1;
  // Minimized outranks the show flag, so 1 and 0 still mean ShowMinimized. With minimized at 0,
  // the show flag decides between AlwaysShow and NeverShow.
  m_dwDisplay = minimized == 1 ? ShowMinimized : shown ? AlwaysShow : NeverShow;
  const int selected = m_dwDisplay == ShowMinimized ? kMinimized : m_dwDisplay == AlwaysShow ? kAlways : kNever;
  if (m_dwMode != 2) {
    CheckRadioButton(kAlways, kNever, selected);
    CheckDlgButton(kSound, m_bSound ? BST_CHECKED : BST_UNCHECKED);
  }

  m_strSkinName = ReadSkinName();
  ListSkins();
  for (int i = 0; i <= m_nLastSkin && i < kNamesPerFolder; ++i) {
    if (m_skins[i] == m_strSkinName) {
      m_nCurrentSkin = i;
      break;
    }
  }
  // A stored skin that is not offered leaves the second entry shown, or the
  // last one of a shorter list; without skins there is nothing to page.
  if (m_nCurrentSkin > m_nLastSkin) m_nCurrentSkin = m_nLastSkin < 0 ? 0 : m_nLastSkin;
  if (m_nLastSkin >= 0 && !LoadPreview(SkinPath(m_nCurrentSkin))) MessageBox(kOptionLibraryName, nullptr, MB_OK);
  UpdatePaging();

  if (CWnd* radio = GetDlgItem(selected)) radio->SetFocus();
  for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
    child->SetFont(m_Font.GetFont());

  if (Option("IDO_SKIN_URL_OVERRIDE") == "1") Show(kMoreSkins, false);
  if (m_Product.CompareSetting("IDO_HIDE_APPEARANCESTYLE_OPTION", DWORD{1}))
    for (int id : {kAppearanceLabel, kPreview, kPrevious, kNext, kMoreSkins, kLabel8035}) Show(id, false);
  if (m_Product.CompareSetting("IDO_HIDE_SOUND_OPTION", DWORD{1}))
    for (int id : {kSound, kSoundLabel}) Show(id, false);
  return FALSE;  // the focus is on the chosen radio button
}

// With one skin, position and last index are both 0 and both buttons are disabled; an empty list,
// 0 and -1, gives the same.
void JSWOptionsDlg::UpdatePaging() {
  if (CWnd* previous = GetDlgItem(kPrevious)) previous->EnableWindow(m_nCurrentSkin >= 1);
  if (CWnd* next = GetDlgItem(kNext)) next->EnableWindow(m_nCurrentSkin < m_nLastSkin);
}

void JSWOptionsDlg::Move(int step) {
  // Only to a skin that is in the list: a step past either end stores
  // nothing.
  const int target = m_nCurrentSkin + step;
  if (target < 0 || target > m_nLastSkin) {
    UpdatePaging();
    return;
  }
  const CString path = SkinPath(target);
  if (path.IsEmpty() || !fileExists(path)) return;
  // The position moves even if the library then fails to load, so the user can page on past a
  // broken skin. The name to be stored changes only after a successful load.
  m_nCurrentSkin = target;
  if (!LoadPreview(path)) {
    MessageBox(m_skins[target], "Skin not loaded", MB_OK);
  } else {
    m_strSkinName = m_skins[target];
    m_bSkinChanged = TRUE;
  }
  CRect area;
  if (CWnd* preview = GetDlgItem(kPreview)) {
    preview->GetWindowRect(&area);
    ScreenToClient(&area);
    // The dialog paints the preview in its own OnEraseBkgnd, so that area of the dialog has to be
    // erased again for the new picture to appear.
    InvalidateRect(&area, TRUE);
  }
  UpdatePaging();
}

void JSWOptionsDlg::OnNext() { Move(1); }

void JSWOptionsDlg::OnPrevious() { Move(-1); }

void JSWOptionsDlg::OnOk() {
  // Splits the choice into the two flags OnInitDialog reads: always is 1 and 0, minimized 1 and 1,
  // never 0 and 0 (shown, minimized).
  const DWORD shown = m_dwDisplay == NeverShow ? 0 : 1;
  const DWORD minimized = m_dwDisplay == ShowMinimized ? 1 : 0;
  const DWORD sound = m_bSound ? 1 : 0;
  WriteSetting(m_Registry, "JSW", "Show Process Window", reinterpret_cast<const BYTE*>(&shown), sizeof shown,
               REG_DWORD);
  WriteSetting(m_Registry, "JSW", "Job Progress Minimized", reinterpret_cast<const BYTE*>(&minimized), sizeof minimized,
               REG_DWORD);
  if (m_dwMode != 2)
    WriteSetting(m_Registry, "XKU", "Sound", reinterpret_cast<const BYTE*>(&sound), sizeof sound, REG_DWORD);
  // Without a successful page step the stored skin is left alone, even if it was not in the list.
  // The name is written before the change mark, so the mark does not precede the name it refers
  // to.
  if (m_bSkinChanged && !m_strSkinName.IsEmpty()) {
    const DWORD changed = 1;
    WriteSetting(m_SkinRegistry, "JSW", "JSW Skin", reinterpret_cast<const BYTE*>(m_strSkinName.GetString()),
                 static_cast<DWORD>(m_strSkinName.GetLength()), REG_SZ);
    WriteSetting(m_SkinRegistry, "JSW", "JSW Skin Change", reinterpret_cast<const BYTE*>(&changed), sizeof changed,
                 REG_DWORD);
  }
  End(IDOK);
}

void JSWOptionsDlg::OnCancel() { End(IDCANCEL); }

void JSWOptionsDlg::OnClose() { End(IDCANCEL); }

// A modal dialog must end through EndDialog so that DoModal returns the result; a modeless one is
// destroyed and the result is dropped.
void JSWOptionsDlg::End(int result) {
  if (m_hPrevResource) AfxSetResourceHandle(m_hPrevResource);
  if (m_bModal) EndDialog(result);
  else DestroyWindow();
}

void JSWOptionsDlg::OnLink() {
  const CString page = Option("IDO_SKIN_SUBURL");
  m_Link.FollowLink(page, m_szSerial, FALSE);
}

BOOL JSWOptionsDlg::OnHelpInfo(HELPINFO* info) {
  if (!info) return TRUE;
  const CString helpFile = joinPath(m_strDirectory, "pnqtxku.hlp");
  DWORD topic = info->iCtrlId == kMoreSkins ? 251 : 0;
  // A zero topic in the table does not overwrite the one set above, so the skin link keeps 251.
  // Controls that end up with 0 open no help.
  for (std::size_t i = 0; i + 1 < std::size(kHelpPairs) && kHelpPairs[i]; i += 2)
    if (static_cast<int>(kHelpPairs[i]) == info->iCtrlId && kHelpPairs[i + 1]) topic = kHelpPairs[i + 1];
  if (topic) CatsWinHelp(static_cast<HWND>(info->hItemHandle), helpFile, HELP_CONTEXTPOPUP, topic, m_szSerial);
  return TRUE;
}

void JSWOptionsDlg::OnContextMenu(CWnd* window, CPoint) {
  if (!window) return;
  // Controls without help have no entry: their menu offers nothing.
  static DWORD pairs[std::size(kHelpPairs)];
  std::size_t count = 0;
  for (std::size_t i = 0; i + 1 < std::size(kHelpPairs) && kHelpPairs[i]; i += 2) {
    pairs[count++] = kHelpPairs[i];
    // WinHelp takes -1 as "no help for this control". The copied pairs plus the closing zero pair
    // exactly fill the array.
    pairs[count++] = kHelpPairs[i + 1] ? kHelpPairs[i + 1] : static_cast<DWORD>(-1);
  }
  pairs[count++] = 0;
  pairs[count++] = 0;
  ::WinHelpA(window->m_hWnd, joinPath(m_strDirectory, "pnqtxku.hlp"), HELP_CONTEXTMENU,
             reinterpret_cast<ULONG_PTR>(pairs));
}

BOOL JSWOptionsDlg::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(pDC, client);
  ui::util::usePalette(memory, m_Palette);
  memory->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  // The preview is drawn here and not by its control, so hiding the control is not enough and the
  // option is checked again. The window checks cover templates without these controls.
  if (!m_Product.CompareSetting("IDO_HIDE_APPEARANCESTYLE_OPTION", DWORD{1}) && m_Preview.m_hWnd)
    m_Preview.DrawBmp(memory);
  if (m_Link.m_hWnd) m_Link.DrawButton(memory);
  return FALSE;
}

void JSWOptionsDlg::OnPaletteChanged(CWnd* focus) {
  // Realizing in answer to the dialog's own palette change would send the message again and could
  // loop without end.
  if (focus != this) ui::util::realizeInWindow(this, m_Palette);
}

BOOL JSWOptionsDlg::OnQueryNewPalette() {
  ui::util::realizeInWindow(this, m_Palette);
  return TRUE;
}
