/*
 * Turns a command line into option values and a start page, or deals with it on the spot.
 * ProcessCommandLine tries the outcomes in a fixed order: an empty line, forwarding to a running
 * center, parsing, then the modes that end in a dialog or notice. Only a line that passes all of
 * these reaches ComputeStartPage, which reads the mode and task that parsing left in the members.
 * IsAppSearchMode uses the same parser and members but wipes them afterwards.
 */
#include "center/app/shell/QCTRCommandLine.h"

#include "center/app/settings/EditAppDlg.h"
#include "center/app/shell/AppListNoticeDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/tasks/AIOTask.h"
#include "ui/util/UtilityExports.h"

#include <array>
#include <cctype>
#include <utility>

namespace {
const char kModeKey[] = "/m";
const char kTaskKey[] = "/t";
const char kFileKey[] = "/f";
const char kDirKey[] = "/d";
const char kDebugKey[] = "/dbg";

enum Mode { kScanView = 0, kFileView = 1, kAppEditor = 2, kAppSearch = 3 };

// Start page ids by task: the scan view's, and the file view's with its
// own page for any other task.
constexpr std::array<std::pair<int, int>, 14> kScanViewPages{
    {{0, 28}, {1, 29}, {3, 26}, {4, 11}, {6, 9}, {7, 13}, {8, 41}, {9, 15}, {10, 6}, {11, 17}, {12, 35}, {13, 19},
     {14, 21}, {16, 46}}};
constexpr std::array<std::pair<int, int>, 10> kFileViewPages{
    {{2, 30}, {3, 27}, {5, 42}, {6, 10}, {7, 14}, {9, 16}, {10, 7}, {13, 20}, {14, 22}, {15, 47}}};
constexpr int kFileViewOtherPage = 43;

template <std::size_t N>
int PageOf(const std::array<std::pair<int, int>, N>& table, int task, int other) {
  for (const auto& [key, page] : table)
    if (key == task) return page;
  return other;
}
}  // namespace

CQCTRCommandLine::CQCTRCommandLine() { Reset(); }

CQCTRCommandLine::~CQCTRCommandLine() {
  m_strFile.Empty();
  m_strDir.Empty();
}

void CQCTRCommandLine::Reset() {
  m_strCmdLine.Empty();
  // Not 0, which is a real mode and a real task.
  m_nMode = kNotGiven;
  m_nTask = kNotGiven;
  m_strFile.Empty();
  m_strDir.Empty();
  m_nDebugLevel = 0;
  m_nStartPage = 0;
}

BOOL CQCTRCommandLine::HasKey(const CString& key) { return m_strCmdLine.Find(key) >= 0; }

int CQCTRCommandLine::GetNumber(CString& value) {
  const char* text = value;
  while (*text == ' ' || *text == '\t') ++text;
  // Digits only, bounded: a long run of digits stays a number, never overflows.
  long long number = 0;
  // The bound is tested before each digit, so twenty nines stop at 999999999, which still fits an
  // int. Text without a leading digit gives 0, so "/m=x" selects the scan view.
  for (; std::isdigit(static_cast<unsigned char>(*text)) && number < 100000000; ++text)
    number = number * 10 + (*text - '0');
  return static_cast<int>(number);
}

void CQCTRCommandLine::ParseToken(const CString& token) {
  const int equals = token.Find('=');
  // A bare "/m" leaves the mode as it was. When an option is repeated, the last one wins: "/m=1
  // /m=0" ends as mode 0.
  if (equals < 0) return;
  const CString key = token.Left(equals);
  CString value = token.Mid(equals + 1);
  if (key.CompareNoCase(kModeKey) == 0) {
    m_nMode = GetNumber(value);
  } else if (key.CompareNoCase(kTaskKey) == 0) {
    m_nTask = GetNumber(value);
  } else if (key.CompareNoCase(kFileKey) == 0) {
    m_strFile = value;
  } else if (key.CompareNoCase(kDirKey) == 0) {
    m_strDir = value;
  } else if (key.CompareNoCase(kDebugKey) == 0) {
    m_nDebugLevel = GetNumber(value);
  }
}

BOOL CQCTRCommandLine::ParseCmdLine() {
  int start = m_strCmdLine.Find('/');
  if (start < 0) return FALSE;
  while (start >= 0) {
    // Each slash starts a new token, blank or not, so "/m=1/t=3" gives two options.
    const int next = m_strCmdLine.Find('/', start + 1);
    CString token = next < 0 ? m_strCmdLine.Mid(start) : m_strCmdLine.Mid(start, next - start);
    // The blank that parts two options belongs to neither; blanks inside
    // a value (a file name) stay.
    if (!token.IsEmpty() && token[token.GetLength() - 1] == ' ') token = token.Left(token.GetLength() - 1);
    token.TrimRight();
    ParseToken(token);
    start = next;
  }
  return TRUE;
}

void CQCTRCommandLine::ComputeStartPage() {
  if (!HasKey(kModeKey) && !HasKey(kTaskKey)) return;
  // Task 4 gives page 11 here, while task 5 isn't in this table and gives 0. Modes other than
  // these two, including one not given, leave the page as it is.
  if (m_nMode == kScanView) m_nStartPage = PageOf(kScanViewPages, m_nTask, 0);
  if (m_nMode == kFileView) m_nStartPage = PageOf(kFileViewPages, m_nTask, kFileViewOtherPage);
}

BOOL CQCTRCommandLine::IsAppSearchMode(const char* cmdLine) {
  m_strCmdLine = cmdLine ? cmdLine : "";
  m_strCmdLine.MakeLower();
  BOOL search = FALSE;
  if (ParseCmdLine()) {
    search = m_nMode == kAppSearch;
  } else {
    Log("Failed parsing Command Line String\n");
  }
  // The answer is taken before this, since Reset overwrites the mode.
  Reset();
  return search;
}

BOOL CQCTRCommandLine::ProcessCommandLine(const char* cmdLine, HWND hwndRunning, BOOL fromRunningCenter) {
  const CString given = cmdLine ? cmdLine : "";
  m_strCmdLine = given;
  m_spy.OutputData(given);
  m_strCmdLine.MakeLower();
  m_strFile.Empty();
  m_strDir.Empty();

  // Tested before the running center, so an empty line is never forwarded.
  if (m_strCmdLine.IsEmpty()) {
    Log("Empty Command Line String\n");
    return hwndRunning == nullptr;
  }
  Log("QCTR Command Line = " + given);

  if (hwndRunning) {
    COPYDATASTRUCT data{};
    data.dwData = 0;
    // The extra byte carries the terminating null: "/m=1 /f=x.jpg" has 13 characters and is sent
    // as 14 bytes.
    data.cbData = static_cast<DWORD>(m_strCmdLine.GetLength() + 1);
    data.lpData = const_cast<char*>(m_strCmdLine.GetString());
    // SendMessage returns only after the receiver has handled the message, so m_strCmdLine's
    // buffer outlives its use; a posted message would not ensure that.
    SendMessageA(hwndRunning, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    return FALSE;
  }

  if (!ParseCmdLine()) {
    m_strCmdLine.Empty();
    Log("Failed parsing Command Line String\n");
    return TRUE;
  }

  // A forwarded search skips this block, matches no view in ComputeStartPage and returns TRUE.
  if (m_nMode == kAppSearch && !fromRunningCenter) {
    CAppListNoticeDlg().DoModal();
    Log("App search dialog shown\n");
    CDevModeHolder& holder = GetDevModeHolder();
    // Network scanning support alone doesn't stop the download; the device must be a network one
    // as well.
    if (holder.IsOptionOn("IDO_OPPANELAPPDOWNLOAD") &&
        !(holder.IsOptionOn("IDO_AIO_NETWORKSCANNING_SUPPORT") && holder.GetScanDeviceInfo().bNetwork != 0)) {
      CAIOTask download(AIO_TASK_OPPANEL_DOWNLOAD);
      CAIOReturn result;
      if (download.operator->() && download->DoTask(&result) == 2)
        Log("CQCTRCommandLine::ProcessCommandLine Failed to \t\t\t\t\t\t\t\t\t  download the applist");
    }
    // The search ends the center whatever the download gave.
    return FALSE;
  }
  if (m_nMode == kAppEditor) {
    CEditAppDlg().DoModal();
    Log("Edit App dialog shown\n");
    return FALSE;
  }
  // The task plays no part: on a network device any line in mode 0 ends here, before a start page
  // is worked out.
  if (m_nMode == kScanView && GetDevModeHolder().IsNetworkDevice()) {
    CString text;
    CString caption;
    text.LoadString(3942);
    caption.LoadString(3933);
    QzvMessageBox(nullptr, text, caption, MB_OK);
    return FALSE;
  }
  ComputeStartPage();
  Log("Completed ProcessCmdLine function\n");
  return TRUE;
}
