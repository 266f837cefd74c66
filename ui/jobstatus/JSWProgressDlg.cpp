/*
 * Builds, paints and updates the job window and lets its skin be swapped while a job runs. Prepare
 * goes first: it measures and reads texts from the resource library through a throwaway window.
 * Init then stores the job, picks the skin and creates the real window, and UpdateProgress feeds
 * it until Close. Most of the picture is drawn in OnEraseBkgnd from hidden controls, so updates
 * mainly change state and invalidate. That same paint step polls the registry for a skin change
 * and rebuilds the window from the member fields, which therefore have to hold the current job
 * state.
 */
#include "ui/jobstatus/JSWProgressDlg.h"

#include "platform/modules/modules.h"
#include "ui/jobstatus/JswResourceDll.h"
#include "ui/util/CMemDC.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/CompanionLibrary.h"
#include "ui/util/PaletteWindow.h"
#include "ui/util/ProductProgram.h"
#include "ui/util/QzvIniFile.h"

#include <cctype>
#include <cstring>

using jobstatus::kTransparent;
using jobstatus::LoadText;

namespace {

constexpr int kIconId = 2050;
// Limit for the stored name in bytes. ReadSkinName's buffer is one byte longer and zeroed, so the
// text ends properly even if the stored value has no terminator.
constexpr DWORD kMaxSkinBytes = 50;

// A negative level says that none is known (no cartridge in that place,
// or the device did not tell); it is never low.
bool anyInkAtOrBelow(const INKINFO& ink, LONG level) {
  const LONG levels[] = {ink.InkPercent1, ink.InkPercent2, ink.InkPercent3, ink.InkPercent4, ink.InkPercent5,
                         ink.InkPercent6, ink.InkPercent7, ink.InkPercent8, ink.InkPercent9, ink.InkPercent10};
  for (LONG each : levels)
    if (each >= 0 && each <= level) return true;
  return false;
}

// Compares ten levels as one block, which relies on InkPercent1 to InkPercent10 lying next to each
// other in INKINFO as LONGs.
bool inkLevelsDiffer(const INKINFO& a, const INKINFO& b) {
  return std::memcmp(&a.InkPercent1, &b.InkPercent1, 10 * sizeof(LONG)) != 0;
}

// A folder of that name does not count as a file.
bool fileExists(const CString& path) {
  const DWORD attributes = ::GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Empty stays empty, so callers can still test for "no folder"; adding the backslash would turn it
// into the root of the current drive.
CString withBackslash(const CString& folder) {
  if (folder.IsEmpty()) return folder;
  const char last = folder[folder.GetLength() - 1];
  return last == '\\' ? folder : folder + "\\";
}

}  // namespace

BEGIN_MESSAGE_MAP(JSWProgressDlg, CDialog)
ON_BN_CLICKED(IDOK, OnOptions)
ON_BN_CLICKED(2010, OnCancelJob)
ON_BN_CLICKED(1012, OnCloseButton)
ON_BN_CLICKED(1011, OnMinimizeButton)
ON_WM_CLOSE()
ON_WM_ERASEBKGND()
ON_WM_SYSCOLORCHANGE()
ON_WM_PALETTECHANGED()
ON_WM_QUERYNEWPALETTE()
ON_WM_SYSCOMMAND()
ON_WM_LBUTTONDOWN()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

JSWProgressDlg::JSWProgressDlg() : CDialog(static_cast<UINT>(IDD)) {
  m_hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kIconId));
}

// The window goes before the libraries, since it may still use resources from them.
JSWProgressDlg::~JSWProgressDlg() {
  if (m_hWnd) DestroyWindow();
  if (m_hSkinDll) ::FreeLibrary(m_hSkinDll);
  if (m_hOptionsResDll) ::FreeLibrary(m_hOptionsResDll);
}

// Runs for each window created, the measuring one in Prepare included, and ties the members to the
// controls of that window's template. A skin's template therefore has to use the same control ids.
void JSWProgressDlg::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, 2000, m_SkinPanel.m_ProgressBar);
  DDX_Control(exchange, 2025, m_SecondGauge);
  DDX_Control(exchange, 2026, m_FirstGauge);
  DDX_Control(exchange, 2027, m_ThirdGauge);
  DDX_Control(exchange, 2028, m_FourthGauge);
  DDX_Control(exchange, 2001, m_Heading);
  DDX_Control(exchange, 2029, m_SecondLine);
  DDX_Control(exchange, 2042, m_StatusText);
  DDX_Control(exchange, 2023, m_SkinPanel.m_Background);
  DDX_Control(exchange, 2035, m_OptionsLabel);
  DDX_Control(exchange, 2046, m_CancelLabel);
  DDX_Control(exchange, 2010, m_SkinPanel.m_CancelButton);
  DDX_Control(exchange, 2047, m_DocName);
  DDX_Control(exchange, IDOK, m_SkinPanel.m_OptionsButton);
  DDX_Control(exchange, 1011, m_SkinPanel.m_MinimizeButton);
  DDX_Control(exchange, 1012, m_SkinPanel.m_CloseButton);
  DDX_Control(exchange, 2043, m_SkinPanel.m_Percentage);
}

// No control takes the focus: that would make the window active and take
// the keyboard from whoever is typing when a job starts.
BOOL JSWProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return FALSE;
}

// Kinds outside the switch, such as 0 or 8, get no label: the caption is then the printer's name
// and a blank. Kind 3, for example, appends text 60.
CString JSWProgressDlg::MakeCaptionText(const CString& printer, INT labelKind) {
  UINT label = 0;
  switch (labelKind) {
    case 1:
    case 2:
      label = 56;
      break;
    case 3:
      label = 60;
      break;
    case 4:
      label = 57;
      break;
    case 5:
    case 6:
    case 7:
      label = 58;
      break;
    case 9:
      label = 59;
      break;
    default:
      break;
  }
  return printer + " " + (label ? LoadText(label) : CString());
}

// The window created here is not shown; it exists to measure the text controls in the resource
// library's template. LayoutTexts later gives those sizes to the skin's controls. If creation
// fails, texts and sizes stay empty and LayoutTexts leaves the skin's own sizes alone.
void JSWProgressDlg::Prepare(HMODULE bitmapLibrary) {
  m_hBmpDll = bitmapLibrary;
  JswUseResourceDll(jobstatus::ResourceLibraryPath());
  if (Create(static_cast<UINT>(IDD))) {
    m_strHeading = LoadText(40);
    m_strHeadingScan = LoadText(65);
    m_strHeading3 = LoadText(68);
    m_strOptionsLabel = LoadText(28);
    m_strCancelLabel = LoadText(36);
    m_strCancelLabelScan = LoadText(64);
    m_strCancelLabel3 = LoadText(67);
    m_strSecondLine = LoadText(22);
    m_strPageWord = LoadText(2);
    m_strCopyWord = LoadText(4);
    m_strOfWord = LoadText(3);
    m_strTimePrefix = LoadText(66);
    for (int i = 0; i < 5; ++i) {
      CRect place;
      if (CWnd* text = GetDlgItem(kMeasuredTexts[i])) text->GetWindowRect(&place);
      m_TextSize[i] = CSize(place.Width(), place.Height());
    }
    DestroyWindow();
  }
  m_bTabUsed = FALSE;
  JswReleaseResourceDll(jobstatus::ResourceLibraryPath());
}

// Order matters here: the printer's name selects the registry key for the settings, and the
// settings decide the skin and how the window is first shown.
INT JSWProgressDlg::Init(LPCSTR docName, const INKINFO* ink, INT page, INT copy, INT totalPages, INT totalCopies,
                         JSWCALLBACK callback, LPCSTR printer, INT labelKind, INT jobType, INT secondsLeft) {
  m_pfnCallback = callback;
  m_Ink = ink ? *ink : INKINFO{};
  m_strPrinterName = printer ? printer : "";
  m_strCaption = MakeCaptionText(m_strPrinterName, labelKind);
  // Comes after the printer's name is set, because the override writes to that printer's key, and
  // before ShowAtStart, which reads the two settings it may change. A level of 25 still counts as
  // low, 26 does not.
  if (jobstatus::OptionIs("IDO_INKLOW_OVERRIDE_APPEARANCE_OPTION", 1) && anyInkAtOrBelow(m_Ink, 25))
    ApplyInkLowOverride();

  m_strDocName = docName ? docName : "";
  m_nPage = page;
  m_nCopy = copy;
  m_nTotalPages = totalPages;
  m_nTotalCopies = totalCopies;
  m_nJobType = jobType;
  m_nSecondsLeft = secondsLeft;
  m_nPercent = 0;
  m_bMinimized = FALSE;
  m_SkinPanel.SetPercent(0);

  CString skin = ReadSkinName();
  // Called for its effect on the name: an unusable one is replaced by the default.
  // CreateSkinnedWindow works out the path again.
  LocateSkin(skin);
  // Clears a request left from earlier; otherwise the first background paint would tear down the
  // new window and build it again.
  WriteDword("JSW Skin Change", 0);
  CreateSkinnedWindow(skin);
  // The result is 1 with or without a window, so it does not tell the caller whether creation
  // worked.
  if (!m_hWnd) return 1;
  for (transbkstatic* text : {&m_Heading, &m_SecondLine, &m_OptionsLabel, &m_CancelLabel, &m_DocName, &m_StatusText})
    text->AllowParentMove();

  m_chOptionsKey = jobstatus::HotkeyOf(m_strOptionsLabel, m_chOptionsKey);
  // The hotkey has to come from the same label that LayoutTexts shows for this job type.
  const CString& cancel = m_nJobType == 2   ? m_strCancelLabelScan
                          : m_nJobType == 3 ? m_strCancelLabel3
                                            : m_strCancelLabel;
  m_chCancelKey = jobstatus::HotkeyOf(cancel, m_chCancelKey);

  ShowAtStart();
  if (!m_SkinPanel.HasFrameButtons()) GreyMaximize();
  // A scan has neither the second line nor a document name, and its status line shows time instead
  // of pages, so the page count does not apply.
  if (m_nJobType == 2) {
    for (int id : {2029, 2047})
      if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
  } else {
    ApplyPageCount(m_nTotalPages);
  }
  return 1;
}

// ------------------------------------------------------------ settings

DWORD JSWProgressDlg::ReadDword(LPCSTR name, DWORD fallback) {
  m_Registry.SetFriendlyName(m_strPrinterName);
  try {
    return m_Registry.ReadOrStoreDword("JSW", name, fallback);
  } catch (CRegistryException* error) {
    // A key the user may not write keeps its value; the window goes on.
    theSpy.OutputData(CString("JSWProgressDlg: a setting could not be written"));
    error->Delete();
  }
  return fallback;
}

// A value counts only if it is a DWORD of full size. In any other case 0 is stored and returned,
// meaning no change. If the key could not be opened, the next paint tries again.
DWORD JSWProgressDlg::ReadSkinChange() {
  if (!m_bSkinChangeKeyOpen) {
    // Opened after the window's first write of the value, so that a user
    // who may not write the machine's key holds his own copy.
    m_SkinChangeKey.SetFriendlyName(m_strPrinterName);
    m_bSkinChangeKeyOpen = m_SkinChangeKey.Open(nullptr, "JSW", 0, KEY_READ) != FALSE;
  }
  if (m_bSkinChangeKeyOpen) {
    try {
      // Size goes in as the room available and is checked afterwards as the length read.
      DWORD value = 0;
      DWORD size = sizeof value;
      DWORD type = REG_DWORD;
      m_SkinChangeKey.Read(reinterpret_cast<BYTE*>(&value), &size, &type, "JSW Skin Change");
      if (type == REG_DWORD && size == sizeof value) return value;
    } catch (CRegistryException* error) {
      error->Delete();
    }
  }
  WriteDword("JSW Skin Change", 0);
  return 0;
}

// Create rather than Open, so that a printer without a "JSW" key gets one. The catch swallows the
// failure, which lets the Close below run on both paths.
void JSWProgressDlg::WriteDword(LPCSTR name, DWORD value) {
  m_Registry.SetFriendlyName(m_strPrinterName);
  try {
    DWORD disposition = 0;
    m_Registry.Create(disposition, nullptr, "JSW", 0, KEY_ALL_ACCESS);
    m_Registry.Write(name, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
  } catch (CRegistryException* error) {
    // A key the user may not write keeps its value; the window goes on.
    theSpy.OutputData(CString("JSWProgressDlg: a setting could not be written"));
    error->Delete();
  }
  m_Registry.Close();
}

void JSWProgressDlg::WriteSkinName(const CString& name) {
  m_Registry.SetFriendlyName(m_strPrinterName);
  try {
    DWORD disposition = 0;
    m_Registry.Create(disposition, nullptr, "JSW", 0, KEY_ALL_ACCESS);
    // The length includes the terminating zero, as REG_SZ data should: a name of 8 characters is
    // written as 9 bytes.
    m_Registry.Write("JSW Skin", reinterpret_cast<const BYTE*>(name.GetString()),
                     static_cast<DWORD>(name.GetLength() + 1), REG_SZ);
  } catch (CRegistryException* error) {
    error->Delete();
  }
  m_Registry.Close();
}

// Returns the stored name unchecked; LocateSkin decides whether it can be used. A missing,
// overlong or non-text value is replaced by the default skin, which is also written back.
CString JSWProgressDlg::ReadSkinName() {
  m_Registry.SetFriendlyName(m_strPrinterName);
  char name[kMaxSkinBytes + 1] = {};
  bool found = false;
  try {
    if (m_Registry.Open(nullptr, "JSW", 0, KEY_READ)) {
      DWORD size = kMaxSkinBytes;
      DWORD type = REG_SZ;
      m_Registry.Read(reinterpret_cast<BYTE*>(name), &size, &type, "JSW Skin");
      found = type == REG_SZ;
    }
  } catch (CRegistryException* error) {
    // Longer than the setting may be: as if it were missing.
    error->Delete();
  }
  m_Registry.Close();
  if (found) return CString(name);
  const CString fallback = jobstatus::OptionText("IDO_JSWDEFAULTSKIN");
  WriteSkinName(fallback);
  return fallback;
}

// Empty if the Windows directory is unknown or the option is not a relative folder. With
// "C:\Windows" and "Skins" the result is "C:\Windows\Skins\".
CString JSWProgressDlg::AlternateSkinFolder() {
  const CString folder = jobstatus::OptionText("IDO_JSWALTSKINDIRECTORY");
  const std::string windows = util::windowsDirectory();
  if (windows.empty() || !util::isRelativeFolder(folder)) return CString();
  return withBackslash(withBackslash(CString(windows)) + folder);
}

// A skin is a bare file name, looked for in the alternative skin folder
// below the Windows directory, then beside this library; nothing else is
// loaded, whatever the setting names.
CString JSWProgressDlg::LocateSkin(CString& name) {
  if (util::isBareFileName(name)) {
    const CString alternate = AlternateSkinFolder();
    if (!alternate.IsEmpty() && fileExists(alternate + name)) return alternate + name;
    const CString own = jobstatus::OwnFolder();
    if (!own.IsEmpty() && fileExists(own + name)) return own + name;
  }
  // Neither folder has the skin, so the caller's name and the stored setting both change to the
  // default. The path returned here is not checked for existence, and it is empty if the default
  // is not a bare file name.
  name = jobstatus::OptionText("IDO_JSWDEFAULTSKIN");
  WriteSkinName(name);
  return util::isBareFileName(name) ? jobstatus::OwnFolder() + name : CString();
}

// Makes sure a low-ink job is seen: start-minimised is switched off and showing is switched on.
// This changes the stored settings, so later jobs on the printer are affected too.
void JSWProgressDlg::ApplyInkLowOverride() {
  if (ReadDword("Job Progress Minimized", 0) == 1) WriteDword("Job Progress Minimized", 0);
  if (ReadDword("Show Process Window", 1) == 0) WriteDword("Show Process Window", 1);
}

// Looks up one value in an INI file in the system directory. The result is empty if that directory
// is unknown or the configured name is not a bare file name.
CString JSWProgressDlg::GetPreloadCustomValue(const CString& key) {
  const CString fileName = jobstatus::OptionText("IDO_PLC_FILENAME");
  const CString section = jobstatus::OptionText("IDO_PLC_SECTION_NAME");
  const std::string system = util::systemDirectory();
  if (system.empty() || !util::isBareFileName(fileName)) return CString();
  const CString file = withBackslash(CString(system)) + fileName;
  theSpy.OutputData(CString("fileNameWithPath...keyName...sectionName"));
  theSpy.OutputData(file + "..." + key + "..." + section);
  QzvIniFile ini;
  const CString value = ini.ReadINI(file, key, section);
  theSpy.OutputData(CString("JSWProgressDlg::GetPreloadCustomValue()...retString"));
  theSpy.OutputData(value);
  return value;
}

// ------------------------------------------------------------ the window

void JSWProgressDlg::CreateSkinnedWindow(const CString& skinName) {
  // LocateSkin may rewrite the name it is given, so it works on a copy and m_strSkin below keeps
  // the caller's name.
  const CString path = [&] {
    CString name = skinName;
    return LocateSkin(name);
  }();
  // Any earlier window has to be gone by now, as it is in ApplySkinChange, since its resources
  // came from this library.
  if (m_hSkinDll) ::FreeLibrary(m_hSkinDll);
  m_hSkinDll = nullptr;
  JswUseResourceDll(path);
  // The window holds its skin for as long as it wears it.
  m_hSkinDll = g_hUsedResDll;
  // Ownership has moved to m_hSkinDll, which is freed by Close, the destructor or the next skin.
  // Clearing the global leaves the handle with one owner.
  g_hUsedResDll = nullptr;

  m_strSkin = skinName;
  // On failure the skin library stays loaded; callers detect the failure by m_hWnd being null.
  if (!Create(static_cast<UINT>(IDD))) return;
  // Gives the window a button on the taskbar.
  ModifyStyleEx(0, WS_EX_APPWINDOW);
  if (m_hIcon) SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SetWindowText(m_strCaption);
  m_Palette.CreatePalette256(2078);

  // The skin says by text 9004 whether it brings its own percentage bitmaps. If not, they come
  // from the resource library, and the skin's resource handle is put back afterwards for the steps
  // that follow.
  if (LoadText(9004) == "Yes") {
    m_SkinPanel.m_Percentage.InitializeBmps();
  } else {
    const HINSTANCE skin = AfxGetResourceHandle();
    JswUseResourceDll(jobstatus::ResourceLibraryPath());
    m_SkinPanel.m_Percentage.InitializeBmps();
    JswReleaseResourceDll(jobstatus::ResourceLibraryPath());
    AfxSetResourceHandle(skin);
  }

  CRect client;
  GetClientRect(&client);
  const HINSTANCE skin = AfxGetResourceHandle();
  m_SkinPanel.Init(path, &client, m_nJobType);
  AfxSetResourceHandle(skin);
  m_SkinPanel.SetPercent(m_nPercent);
  // The background step draws these; their controls stay out of sight.
  for (CWnd* drawn : {static_cast<CWnd*>(&m_SkinPanel.m_Background), static_cast<CWnd*>(&m_SkinPanel.m_ProgressBar),
                      static_cast<CWnd*>(&m_SkinPanel.m_Percentage)})
    if (drawn->m_hWnd) drawn->ShowWindow(SW_HIDE);
  // A skin with its own frame buttons also shapes the window. Once SetWindowRgn succeeds the
  // system owns the region, so it must not be deleted or reused here.
  if (m_SkinPanel.HasFrameButtons()) {
    if (HRGN region = m_SkinPanel.GetSkinRegion()) SetWindowRgn(region, TRUE);
  } else {
    for (CGUIButton* frame : {&m_SkinPanel.m_CloseButton, &m_SkinPanel.m_MinimizeButton})
      if (frame->m_hWnd) frame->ShowWindow(SW_HIDE);
  }
  if (m_nJobType != 2) InitializeTanks();

  // The status line must be ready before LayoutTexts, which copies it into its control.
  if (m_nJobType == 2) {
    m_strStatusLine = FormatTimeLeft(m_nSecondsLeft);
    // Repeated here although Init does it too, because a skin change creates fresh controls
    // without going through Init.
    for (int id : {2029, 2047})
      if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
  } else {
    m_strStatusLine = FormatPageLine(m_nPage, m_nCopy, m_nTotalPages, m_nTotalCopies);
  }
  LayoutTexts();
  const CString language = LoadText(8003);
  if (language.CompareNoCase("Hebrew") == 0 || language.CompareNoCase("Arabic") == 0) {
    ModifyStyleEx(0, WS_EX_RTLREADING);
    ModifyStyleEx(0, WS_EX_RIGHT);
  }
}

// Used for a new window and again when levels change during a job. The display is given the
// address of m_Ink, a member, so the host's record may go away.
void JSWProgressDlg::InitializeTanks() {
  m_InkDisplay.SetInkInfo(&m_Ink, m_hBmpDll);
  m_FirstGauge.SetSaveBmp(TRUE);
  m_SecondGauge.SetSaveBmp(TRUE);
  m_InkDisplay.InitializeInkTanks(&m_FirstGauge, CGUIInkTank::Standard, &m_SecondGauge, CGUIInkTank::Standard,
                                  &m_ThirdGauge, CGUIInkTank::Standard, &m_FourthGauge, CGUIInkTank::Standard);
  // The background step draws the gauges; their controls stay out of sight.
  for (CGUIInkTank* tank : {&m_SecondGauge, &m_FirstGauge, &m_ThirdGauge, &m_FourthGauge})
    if (tank->m_hWnd) tank->ShowWindow(SW_HIDE);
}

// Combines two templates: positions come from the skin, sizes of the five measured texts from the
// resource library, whose wording has to fit.
void JSWProgressDlg::LayoutTexts() {
  if (!m_ToolTip.m_hWnd) m_ToolTip.Create(this);
  m_ToolTip.SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, 1);
  // The skin gives the text colour as three decimal numbers. Each is cut to one byte, so 300
  // becomes 44, and a missing text gives 0.
  const COLORREF colour =
      RGB(std::atoi(LoadText(9001)) & 0xFF, std::atoi(LoadText(9002)) & 0xFF, std::atoi(LoadText(9003)) & 0xFF);
  for (int i = 0; i < 5; ++i) {
    CWnd* text = GetDlgItem(kMeasuredTexts[i]);
    if (!text || m_TextSize[i].cx <= 0) continue;
    CRect place;
    text->GetWindowRect(&place);
    // GetWindowRect answers in screen coordinates, while MoveWindow on a child expects the
    // parent's client coordinates.
    ScreenToClient(&place);
    text->MoveWindow(place.left, place.top, m_TextSize[i].cx, m_TextSize[i].cy, TRUE);
  }
  const CString& heading = m_nJobType == 2 ? m_strHeadingScan : m_nJobType == 3 ? m_strHeading3 : m_strHeading;
  const CString& cancel = m_nJobType == 2   ? m_strCancelLabelScan
                          : m_nJobType == 3 ? m_strCancelLabel3
                                            : m_strCancelLabel;
  m_Heading.SetWindowText(heading);
  m_Heading.SetBold();
  m_SecondLine.SetWindowText(m_strSecondLine);
  m_OptionsLabel.SetWindowText(m_strOptionsLabel);
  m_CancelLabel.SetWindowText(cancel);
  m_CancelLabel.SetBold();
  m_DocName.SetWindowText(m_strDocName);
  m_StatusText.SetWindowText(m_strStatusLine);
  for (transbkstatic* text : {&m_Heading, &m_SecondLine, &m_OptionsLabel, &m_CancelLabel, &m_DocName, &m_StatusText})
    text->SetTextColor(colour);

  // If the heading is as wide as its control or wider, a tooltip over that spot shows it in full.
  // The old font is selected back before the device context is released.
  CClientDC dc(this);
  CFont* previous = dc.SelectObject(GetFont());
  const CSize extent = dc.GetTextExtent(heading);
  dc.SelectObject(previous);
  CRect place;
  m_Heading.GetClientRect(&place);
  if (extent.cx >= place.Width()) {
    m_Heading.GetWindowRect(&place);
    ScreenToClient(&place);
    m_ToolTip.AddTool(this, static_cast<LPCSTR>(heading), &place, 2001);
  }
  m_ToolTip.Activate(TRUE);
}

CString JSWProgressDlg::FormatPageLine(INT page, INT copy, INT totalPages, INT totalCopies) const {
  CString line;
  // GetString is needed because Format takes variable arguments and expects plain character
  // pointers for %s.
  line.Format("%s %d %s %d (%s %d %s %d )", m_strPageWord.GetString(), page, m_strOfWord.GetString(), totalPages,
              m_strCopyWord.GetString(), copy, m_strOfWord.GetString(), totalCopies);
  return line;
}

// Minutes are not carried into hours: 125 seconds give "2:05" after the prefix, 3700 give "61:40".
CString JSWProgressDlg::FormatTimeLeft(INT seconds) const {
  CString line;
  line.Format("%s%d:%02d", m_strTimePrefix.GetString(), seconds / 60, seconds % 60);
  return line;
}

// Totals of -1 and -2 hide the page line. Nothing here shows it again, so a new window starts from
// its template's state.
void JSWProgressDlg::ApplyPageCount(INT totalPages) {
  if (totalPages == -1 || totalPages == -2) m_StatusText.ShowWindow(SW_HIDE);
}

// Works on this window's own copy of the system menu, so it has to be done again after each
// rebuild.
void JSWProgressDlg::GreyMaximize() {
  if (CMenu* menu = GetSystemMenu(FALSE)) menu->EnableMenuItem(SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
}

// Puts the progress in front, where a taskbar button shows it: "  45% - " and then the normal
// caption. Reads m_nPercent, which must be up to date first.
void JSWProgressDlg::SetMinimizedCaption() {
  CString caption;
  caption.Format("  %d%% - %s", m_nPercent, m_strCaption.GetString());
  SetWindowText(caption);
}

void JSWProgressDlg::ShowAtStart() {
  DWORD minimized = ReadDword("Job Progress Minimized", 0);
  // A preloaded "1" beats the printer's own setting and is stored, so it also holds for later
  // jobs.
  if (GetPreloadCustomValue(jobstatus::OptionText("IDO_PRELOAD_KEY_STATUSMINIMIZED")) == "1") {
    WriteDword("Job Progress Minimized", 1);
    minimized = 1;
  }
  m_bMinimized = minimized == 1;
  const DWORD shown = ReadDword("Show Process Window", 1);
  PlaceBesideTaskbar();
  // Minimised wins over hidden: with both settings in force the window still appears on the
  // taskbar. If it is not minimised and the show setting is not 1, it is created but stays
  // invisible.
  if (m_bMinimized) {
    // Shown without taking the focus from whoever is typing.
    ShowWindow(SW_SHOWMINNOACTIVE);
    SetMinimizedCaption();
  } else if (shown == 1) {
    SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ShowWindow(SW_SHOWNOACTIVATE);
  }
}

void JSWProgressDlg::PlaceBesideTaskbar() {
  RECT work{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  CRect window;
  GetWindowRect(&window);
  m_TaskBar = APPBARDATA{};
  // The shell requires the size to be filled in before the call.
  m_TaskBar.cbSize = sizeof m_TaskBar;
  ::SHAppBarMessage(ABM_GETTASKBARPOS, &m_TaskBar);
  const UINT_PTR state = ::SHAppBarMessage(ABM_GETSTATE, &m_TaskBar);
  const int W = work.right - work.left, H = work.bottom - work.top;
  const int w = window.Width(), h = window.Height();
  const int tw = m_TaskBar.rc.right - m_TaskBar.rc.left, th = m_TaskBar.rc.bottom - m_TaskBar.rc.top;
  // Bottom right corner, counted from the origin of the work area: 1920 by 1040 with a window of
  // 400 by 300 gives 1520, 740.
  int left = W - w, top = H - h;
  // A hidden taskbar takes nothing from the work area, so room is left for it at the bottom or
  // right. At the top or left it cannot cover this corner.
  if (state & ABS_AUTOHIDE) {
    if (m_TaskBar.uEdge == ABE_BOTTOM) top = H - h - th;
    if (m_TaskBar.uEdge == ABE_RIGHT) left = W - w - tw;
  } else if (state & ABS_ALWAYSONTOP) {
    // The work area starts below a bar at the top, so its height alone falls short by the bar.
    // With a bar of 40, 1040 - 300 + 40 = 780, and the window ends at 1080.
    if (m_TaskBar.uEdge == ABE_TOP) top = H - h + th;
    if (m_TaskBar.uEdge == ABE_LEFT) left = W - w + tw;
  }
  SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ------------------------------------------------------------ progress

void JSWProgressDlg::UpdateProgress(INT page, INT copy, INT percent, INT secondsLeft, const INKINFO* ink) {
  // A null record keeps the levels from the last call.
  if (ink) m_Ink = *ink;
  m_SkinPanel.SetPercent(percent);
  if (m_SkinPanel.m_Percentage.m_hWnd) {
    CRect place;
    m_SkinPanel.m_Percentage.GetWindowRect(&place);
    ScreenToClient(&place);
    InvalidateRect(&place, TRUE);
  }
  if (m_SkinPanel.m_ProgressBar.m_hWnd) {
    if (HRGN clip = m_SkinPanel.m_ProgressBar.GetClipRgn()) ::InvalidateRgn(m_hWnd, clip, TRUE);
  }
  // The finished state is drawn directly, without waiting for a paint message.
  if (percent == 100) {
    CClientDC dc(this);
    m_SkinPanel.m_ProgressBar.DrawProgressCtrl(&dc);
    m_SkinPanel.m_Percentage.DrawPercentageCtrl(&dc);
  }
  // When progress goes backwards, the whole bar is invalidated so that the longer part drawn
  // earlier disappears. This needs the previous percentage, which is why m_nPercent is set near
  // the end.
  if (percent < m_nPercent && m_SkinPanel.m_ProgressBar.m_hWnd) {
    CRect bar;
    m_SkinPanel.m_ProgressBar.GetWindowRect(&bar);
    ScreenToClient(&bar);
    InvalidateRect(&bar, TRUE);
  }
  if (m_nJobType == 2) {
    m_strStatusLine = FormatTimeLeft(secondsLeft);
    m_StatusText.SetWindowText(m_strStatusLine);
    m_StatusText.Invalidate();
    // Stored before the redraw, which paints at once: if that paint finds a skin change, the
    // rebuilt window takes its time from this field.
    m_nSecondsLeft = secondsLeft;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  } else {
    // The text is rewritten when page or copy grows. The fields below are stored regardless, so a
    // rebuilt window shows the latest numbers.
    if (page > m_nPage || copy > m_nCopy) {
      m_strStatusLine = FormatPageLine(page, copy, m_nTotalPages, m_nTotalCopies);
      m_StatusText.SetWindowText(m_strStatusLine);
      m_StatusText.Invalidate();
    }
    m_nPage = page;
    m_nCopy = copy;
    // Compares with the last snapshot, not the last call. Until SaveInkSnapshot moves it, each
    // update with differing levels sets up the gauges again.
    if (jobstatus::OptionIs("IDO_DYNAMIC_INKGAUGES_UPDATE_OPTION", 1) && inkLevelsDiffer(m_Ink, m_InkSnapshot)) {
      theSpy.OutputData(CString("Update the ink levels on the JSW"));
      const LONG* before = &m_InkSnapshot.InkPercent1;
      const LONG* after = &m_Ink.InkPercent1;
      for (int i = 0; i < 10; ++i) {
        CString line;
        line.Format("Old InkPercent%d: %d, New InkPercent%d: %d", i + 1, static_cast<int>(before[i]), i + 1,
                    static_cast<int>(after[i]));
        theSpy.OutputData(line);
      }
      InitializeTanks();
      // The gauges are part of the background, so the whole window has to be repainted.
      Invalidate();
    }
  }
  m_nPercent = percent;
  if (m_bMinimized) SetMinimizedCaption();
}

// Sets the baseline against which UpdateProgress looks for changed ink levels.
void JSWProgressDlg::SaveInkSnapshot() { m_InkSnapshot = m_Ink; }

// The options dialog should be closed by then. Clearing the handle makes OnOptions load the
// library again next time.
void JSWProgressDlg::FreeOptionsResources() {
  if (m_hOptionsResDll) ::FreeLibrary(m_hOptionsResDll);
  m_hOptionsResDll = nullptr;
}

// Dialogs go first, then the window, then the library it took its resources from. Each handle is
// checked or cleared, so a second call or the destructor afterwards does no harm.
void JSWProgressDlg::Close() {
  if (m_OptionsDlg.m_hWnd) m_OptionsDlg.DestroyWindow();
  if (m_CancelPanel.m_hWnd) m_CancelPanel.DestroyWindow();
  if (m_hWnd) DestroyWindow();
  if (m_hSkinDll) ::FreeLibrary(m_hSkinDll);
  m_hSkinDll = nullptr;
  // The next job may be for another printer, whose key must then be opened afresh.
  m_SkinChangeKey.Close();
  m_bSkinChangeKeyOpen = false;
}

// ------------------------------------------------------------ skin change

void JSWProgressDlg::ApplySkinChange() {
  // The window is bound to its skin's template, so a new skin means a new window. Job data
  // survives in the members and is applied again below; if creation fails, there is no window from
  // here on.
  DestroyWindow();
  CString skin = ReadSkinName();
  LocateSkin(skin);
  CreateSkinnedWindow(skin);
  if (!m_hWnd) return;
  RECT work{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  CRect window;
  GetWindowRect(&window);
  SetWindowPos(nullptr, (work.right - work.left) - window.Width(), (work.bottom - work.top) - window.Height(), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Null keeps the ink levels. Page, copy, percentage and time are passed back unchanged, which
  // refreshes the new controls.
  if (m_nJobType == 2) UpdateProgress(0, 0, m_nPercent, m_nSecondsLeft, nullptr);
  else UpdateProgress(m_nPage, m_nCopy, m_nPercent, 0, nullptr);
  SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ShowWindow(SW_SHOWNOACTIVATE);
  if (!m_SkinPanel.HasFrameButtons()) GreyMaximize();
  if (m_nJobType != 2) ApplyPageCount(m_nTotalPages);
}

// ------------------------------------------------------------ messages

BOOL JSWProgressDlg::OnEraseBkgnd(CDC* pDC) {
  const DWORD changed = ReadSkinChange();
  // While the options dialog is visible the request stays stored, and a paint after it has closed
  // picks it up.
  if (changed && !(m_OptionsDlg.m_hWnd && m_OptionsDlg.IsWindowVisible())) {
    // Cleared before the rebuild, because the new window reads the value in its own first paint
    // and would otherwise rebuild without end.
    WriteDword("JSW Skin Change", 0);
    ApplySkinChange();
    return FALSE;
  }
  CRect client;
  GetClientRect(&client);
  {
    CMemDC memory(pDC, client);
    ui::util::usePalette(memory, m_Palette);
    // Back to front: white, skin, then gauges. Scans have no gauges.
    memory->FillSolidRect(&client, jobstatus::kWhite);
    m_SkinPanel.DrawSkin(memory);
    if (m_nJobType == 1 || m_nJobType == 3) m_InkDisplay.DrawTanks(memory);
  }
  // The window is shown topmost so that it can be seen without taking the focus; after the first
  // paint it becomes an ordinary window that others may cover.
  SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return FALSE;
}

void JSWProgressDlg::OnOptions() {
  const CString folder = jobstatus::OwnFolder();
  // Loaded once, as data only, and kept until FreeOptionsResources or the destructor, since the
  // dialog may need its resources while open.
  if (!m_hOptionsResDll)
    m_hOptionsResDll = ::LoadLibraryExA(jobstatus::ResourceLibraryPath(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (m_hOptionsResDll) AfxSetResourceHandle(m_hOptionsResDll);
  else MessageBox("pnqtjsw.dll");
  // A second click while the dialog exists leaves it as it is.
  if (!m_OptionsDlg.m_hWnd) {
    CRect place;
    GetWindowRect(&place);
    m_OptionsDlg.Init(m_strPrinterName, folder, &m_strCaption, static_cast<DWORD>(m_nJobType), &place);
  }
}

void JSWProgressDlg::OnCancelJob() {
  // One panel at a time; a repeated click or hotkey is ignored.
  if (m_CancelPanel.m_hWnd && ::IsWindow(m_CancelPanel.m_hWnd)) return;
  // The panel brackets its own loads; each opening leaves no reference.
  const HINSTANCE previous = AfxGetResourceHandle();
  if (m_CancelPanel.Open(2001, this, m_pfnCallback)) {
    m_CancelPanel.SetWindowText(LoadText(m_nJobType == 2 ? 70 : m_nJobType == 3 ? 71 : 38));
    m_CancelPanel.ShowWindow(SW_SHOW);
  }
  AfxSetResourceHandle(previous);
}

void JSWProgressDlg::OnClose() {
  // Tells the host and hides the window. It is not destroyed, so later progress calls still find
  // it; Close ends it.
  if (m_pfnCallback) m_pfnCallback(2);
  ShowWindow(SW_HIDE);
}

void JSWProgressDlg::OnMinimizeButton() { OnSysCommand(SC_MINIMIZE, 0); }

void JSWProgressDlg::OnSysCommand(UINT command, LPARAM lParam) {
  // The system uses the low four bits of the command itself, so they are masked off: 0xF022 still
  // counts as SC_MINIMIZE, 0xF020.
  if ((command & 0xFFF0) == SC_MINIMIZE) {
    m_bMinimized = TRUE;
    SetMinimizedCaption();
  } else if ((command & 0xFFF0) == SC_RESTORE) {
    m_bMinimized = FALSE;
    SetWindowText(m_strCaption);
  }
  // The default handler does the actual minimising or restoring, and gets the command unmasked.
  DefWindowProc(WM_SYSCOMMAND, command, lParam);
}

void JSWProgressDlg::OnLButtonDown(UINT flags, CPoint point) {
  CDialog::OnLButtonDown(flags, point);
  // The window is dragged by any point, as by a caption.
  CPoint screen = point;
  ClientToScreen(&screen);
  // Posing as a press on the caption makes the system run its own move loop. That message carries
  // screen coordinates, hence the conversion.
  PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
}

void JSWProgressDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
  if (CDC* dc = CDC::FromHandle(item->hDC)) ui::util::usePalette(dc, m_Palette);
  if (id == 2010) m_SkinPanel.m_CancelButton.DrawItem(item);
  if (id == IDOK) m_SkinPanel.m_OptionsButton.DrawItem(item);
}

void JSWProgressDlg::OnSysColorChange() { ui::util::realizeInWindow(this, m_Palette); }

void JSWProgressDlg::OnPaletteChanged(CWnd* focus) {
  // Reacting to a change this window caused itself would set off another one and could go on
  // endlessly.
  if (focus != this) ui::util::realizeInWindow(this, m_Palette);
}

BOOL JSWProgressDlg::OnQueryNewPalette() {
  ui::util::realizeInWindow(this, m_Palette);
  return TRUE;
}

BOOL JSWProgressDlg::PreTranslateMessage(MSG* message) {
  if (m_ToolTip.m_hWnd) m_ToolTip.RelayEvent(message);
  const UINT kind = message->message;
  const WPARAM key = message->wParam;
  // Swallows Alt, so the menu mode does not start, and Enter, which would otherwise press the
  // options button, as that has the id IDOK.
  if ((kind == WM_SYSKEYDOWN && key == VK_MENU) || (kind == WM_KEYDOWN && key == VK_RETURN)) return TRUE;
  if (kind == WM_KEYDOWN && key == VK_ESCAPE) {
    // Escape minimises; it never closes.
    OnSysCommand(SC_MINIMIZE, 0);
    return TRUE;
  }
  if (kind == WM_KEYDOWN && key == VK_TAB) m_bTabUsed = TRUE;
  // Space presses the focused button, so it is ignored until Tab shows that the user is steering
  // this window by keyboard.
  if ((kind == WM_KEYDOWN || kind == WM_KEYUP || kind == WM_CHAR) && key == VK_SPACE && !m_bTabUsed) return TRUE;
  // Hotkeys work with or without Alt. Virtual key codes of letters equal their capitals, so a
  // label key 'o' is compared as 'O', 79. A stored key of 0 means there is none.
  if ((kind == WM_KEYDOWN || kind == WM_SYSKEYDOWN) && key > 32) {
    const int low = static_cast<int>(key & 0xFF);
    if (m_chOptionsKey && low == std::toupper(static_cast<unsigned char>(m_chOptionsKey))) {
      OnOptions();
      return TRUE;
    }
    if (m_chCancelKey && low == std::toupper(static_cast<unsigned char>(m_chCancelKey))) {
      OnCancelJob();
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(message);
}
