#include "center/dialogs/SaveScanFileDlg.h"

#include "center/util/FileUtilFunc.h"
#include "ui/util/CMemDC.h"
#include "ui/util/UtilityExports.h"

#include <cstdio>
#include <cstring>

namespace center::dialogs {

namespace {

constexpr int kNameField = 16018;
constexpr int kRotateButton = 16019;
constexpr int kNextButton = 16020;
constexpr int kSaveButton = 16021;
constexpr int kCancelButton = 16022;
constexpr int kPreview = 16023;
constexpr int kTypeList = 16025;
constexpr int kTexts[4] = {16015, 16016, 16017, 16024};
// A folder and a name together: at most this many characters.
constexpr int kLongestPath = MAX_PATH - 1;
// The refusal of a path that long (ours: the dialog's own text).
constexpr UINT kTooLongText = 16047;

const char* const kImageTypes[] = {"JPG(*.jpg)", "BMP(*.bmp)", "TIFF(*.tif)", "CMP(*.cmp)",
                                   "PCX(*.pcx)", "PSD(*.psd)", "PNG(*.png)"};
const char* const kTextTypes[] = {"RTF(*.rtf)", "TXT(*.txt)"};

// A fixed text of the caller's record, never read past its field.
CString boundedText(const char* field) { return CString(field, static_cast<int>(::strnlen(field, MAX_PATH - 1))); }

// The folder part with its last backslash (empty without one).
CString folderOf(const CString& path) {
  const int backslash = path.ReverseFind('\\');
  return backslash < 0 ? CString() : path.Left(backslash + 1);
}

}  // namespace

BEGIN_MESSAGE_MAP(CSaveScanFileDlg, CTaskDialog)
ON_BN_CLICKED(kSaveButton, OnSave)
ON_BN_CLICKED(kCancelButton, OnCancelButton)
ON_BN_CLICKED(kNextButton, OnNextPage)
ON_BN_CLICKED(kRotateButton, OnRotate)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CSaveScanFileDlg::DoDataExchange(CDataExchange* exchange) {
  CTaskDialog::DoDataExchange(exchange);
  DDX_Control(exchange, kNameField, m_name);
  DDX_Control(exchange, kNextButton, m_next);
  DDX_Control(exchange, kSaveButton, m_save);
  DDX_Control(exchange, kCancelButton, m_cancel);
  DDX_Control(exchange, kRotateButton, m_rotate);
  for (int i = 0; i < 4; ++i) DDX_Control(exchange, kTexts[i], m_texts[i]);
  DDX_Control(exchange, kTypeList, m_types);
  DDX_Control(exchange, kPreview, m_frame);
}

void CSaveScanFileDlg::addTip(int control, UINT textId) {
  const CString tip = LoadTaskText(textId);
  if (tip.IsEmpty() || !m_toolTip.m_hWnd) return;
  if (CWnd* item = GetDlgItem(control)) m_toolTip.AddTool(item, tip.GetString(), nullptr, 0);
}

BOOL CSaveScanFileDlg::OnInitDialog() {
  CTaskDialog::OnInitDialog();
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (m_toolTip.Create(this)) {
    m_toolTip.SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, 500);
    m_toolTip.SendMessage(TTM_SETMAXTIPWIDTH, 0, 256);
    m_toolTip.Activate(TRUE);
  }
  if (!m_pRecord) {
    EndDialog(1);
  } else {
    m_strImagePath = boundedText(m_pRecord->szImagePath);
    m_strResultPath = boundedText(m_pRecord->szResultPath);
    m_bText = m_pRecord->bText;
    CString name;
    if (m_nMode == 0) {
      SetWindowText(LoadTaskText(16030));
      SetItemText(kSaveButton, 16028);
      SetItemText(kCancelButton, 16029);
      HideItem(kNextButton);
      HideItem(16015);
      HideItem(16016);
      CFileUtilFunc::GetFileName(m_strImagePath, name);
      char page[16];
      std::snprintf(page, sizeof page, "%d", m_pRecord->nPageNumber);
      name += page;
    } else if (m_nMode == 1) {
      addTip(kNameField, 20001);
      addTip(kNextButton, 20004);
      addTip(kSaveButton, 20005);
      addTip(kCancelButton, 20006);
      addTip(kRotateButton, 20003);
      addTip(kTypeList, 20002);
      SetWindowText(LoadTaskText(16026));
      CFileUtilFunc::GetFileName(m_strResultPath, name);
      char numbers[32];
      std::snprintf(numbers, sizeof numbers, "%d", m_pRecord->nPageNumber);
      CString pages(numbers);
      pages += "  ";
      pages += LoadTaskText(16027);
      std::snprintf(numbers, sizeof numbers, "  %d", m_pRecord->nPageCount);
      pages += numbers;
      if (CWnd* text = GetDlgItem(16016)) text->SetWindowText(pages);
      if (m_pRecord->nPageNumber == m_pRecord->nPageCount) m_next.EnableWindow(FALSE);
    }
    if (m_nMode == 0 || m_nMode == 1) {
      if (m_bText) {
        for (const char* label : kTextTypes) m_types.AddString(label);
        HideItem(kRotateButton);
      } else {
        for (const char* label : kImageTypes) m_types.AddString(label);
      }
    }
    m_name.SetWindowText(name);
    m_types.SetCurSel(0);
    m_frame.CreatePicFrame(this, 0, 1, 0);
    // A scan that cannot be loaded leaves the preview empty; saving works.
    if (!m_bText) m_frame.CreateBitmap(m_strImagePath, nullptr, nullptr, 0);
    m_frame.SetBackgroundColor(::GetSysColor(COLOR_BTNFACE));
    m_frame.MakeActive(0, 1);
  }
  ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}

BOOL CSaveScanFileDlg::PreTranslateMessage(MSG* message) {
  if (m_toolTip.m_hWnd) m_toolTip.RelayEvent(message);
  return CTaskDialog::PreTranslateMessage(message);
}

BOOL CSaveScanFileDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  if (!m_bText && m_frame.m_hWnd) m_frame.DrawFrame(&memory);
  return TRUE;
}

void CSaveScanFileDlg::OnRotate() {
  m_frame.OnRotate();
  m_frame.MakeActive(1, 1);
  m_nRotation += 90;
}

int CSaveScanFileDlg::HasKnownExtension(const CString& name) const {
  const int point = name.ReverseFind('.');
  const CString extension = point < 0 ? name : name.Mid(point + 1);
  if (extension.IsEmpty()) return 0;
  static const char* const kImageExtensions[] = {"JPG", "BMP", "TIF", "CMP", "PCX", "PSD", "PNG"};
  static const char* const kTextExtensions[] = {"RTF", "TXT"};
  if (m_bText) {
    for (const char* known : kTextExtensions)
      if (extension.CompareNoCase(known) == 0) return 1;
    return 0;
  }
  for (const char* known : kImageExtensions)
    if (extension.CompareNoCase(known) == 0) return 1;
  return 0;
}

void CSaveScanFileDlg::refuseName(const CString& name) {
  m_name.SetWindowText(name);
  m_name.SetFocus();
}

void CSaveScanFileDlg::OnSave() {
  if (!m_pRecord) return;
  CString name;
  m_name.GetWindowText(name);
  CString extension;
  const int selected = m_types.GetCurSel();
  if (selected >= 0) {
    CString label;
    m_types.GetLBText(selected, label);
    extension = label.Left(3);
  }
  const AIO_FILENAME_STATUS status = CFileUtilFunc::IsValidName(name);
  if (status == AIO_FILENAME_EMPTY) {
    m_name.SetFocus();
    return;
  }
  if (status == AIO_FILENAME_INVALID_CHARACTER) {
    QzvMessageBox(nullptr, LoadTaskText(16043), LoadTaskText(16042), MB_OK);
    refuseName(name);
    return;
  }
  const CString folder = folderOf(m_nMode == 1 ? m_strResultPath : m_strImagePath);
  const CString file = HasKnownExtension(name) ? name : name + "." + extension;
  const CString path = folder + file;
  if (path.GetLength() > kLongestPath) {
    QzvMessageBox(nullptr, LoadTaskText(kTooLongText), LoadTaskText(16042), MB_OK);
    refuseName(name);
    return;
  }
  if (CFileUtilFunc::IsFileExist(path)) {
    CString question = LoadTaskText(16041);
    CString upper = file;
    upper.MakeUpper();
    ReplaceOnePlaceholder(question, upper);
    if (QzvMessageBox(nullptr, question, LoadTaskText(16040), MB_YESNO | MB_ICONQUESTION) == IDNO) {
      refuseName(name);
      return;
    }
  }
  // The name and its extension only: the callers put their folder before it.
  std::memset(m_pRecord->szResultPath, 0, sizeof m_pRecord->szResultPath);
  std::memcpy(m_pRecord->szResultPath, file.GetString(), static_cast<std::size_t>(file.GetLength()));
  m_pRecord->nRotation = m_nRotation % 360;
  EndDialog(kSaved);
}

}  // namespace center::dialogs
