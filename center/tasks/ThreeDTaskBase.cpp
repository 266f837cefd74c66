#include "center/tasks/ThreeDTaskBase.h"

#include "center/tasks/AIOLogger.h"
#include "center/util/FileUtilFunc.h"
#include "center/util/IPTKInterface.h"
#include "center/util/templates/FilledTemplateList.h"

namespace {

const CString kThreeDUnit("ThreeDTaskBase");

// The named events of the 3D progress window. They are made as they always
// were, but a task neither stops nor waits through them: another 3D task
// running at the same time may take an auto-reset event's signal first.
constexpr const char* kProgressShowName = "ThreeDProgressDlg";
constexpr const char* kProgressClosedName = "ThreeDProgressDlgClosed";

// The dots per inch of the page pictures.
constexpr int kPreviewDpi = 75;
constexpr int kPrintDpi = 200;

}  // namespace

struct CThreeDTaskBase::ProgressWindow {
  CTaskDlgHandler dialogs;
  HANDLE stop = nullptr;   // this task's own: set once the window is to close
  HANDLE shown = nullptr;  // set once the window was shown the first time
  HANDLE named[2] = {};    // kProgressShowName, kProgressClosedName

  ~ProgressWindow() {
    for (HANDLE handle : {stop, shown, named[0], named[1]})
      if (handle) CloseHandle(handle);
  }
};

CThreeDTaskBase::CThreeDTaskBase() = default;

CThreeDTaskBase::~CThreeDTaskBase() { ShowProgress(0); }

int CThreeDTaskBase::ExtensionStart() const {
  const int point = m_strBasePath.ReverseFind('.');
  const int separator = m_strBasePath.ReverseFind('\\');
  // A "." of a folder's name is no extension.
  return point > separator ? point : m_strBasePath.GetLength();
}

int CThreeDTaskBase::MakeTempName(CString& out, const char* suffix) const {
  const int start = ExtensionStart();
  out = m_strBasePath.Left(start) + (suffix ? suffix : "") + m_strBasePath.Mid(start);
  return out.IsEmpty() ? 0 : 1;
}

CString CThreeDTaskBase::MakeOutputBase() const { return m_strBasePath.Left(ExtensionStart()); }

int CThreeDTaskBase::MakeNumberedNames(CStringList& names, int count) const {
  names.RemoveAll();
  for (int i = 0; i < count; ++i) {
    CString number;
    number.Format("%d", i);
    CString name;
    MakeTempName(name, number);
    names.AddTail(name);
  }
  return count > 0 ? 1 : 0;
}

int CThreeDTaskBase::MakeTempFile(CString& path) const {
  const int start = ExtensionStart();
  CString extension = start < m_strBasePath.GetLength() ? m_strBasePath.Mid(start + 1) : CString();
  if (extension.IsEmpty()) extension = "jpg";
  return CFileUtilFunc::GetTempFilePath(path, extension);
}

int CThreeDTaskBase::SaveTemplateImages(CStringList& files) {
  files.RemoveAll();
  int result = AIO_TASK_SUCCESS;
  const int dpi = IsPreviewKind(m_nEffectKind) ? kPreviewDpi : kPrintDpi;
  const int count = m_pPages ? static_cast<int>(m_pPages->GetCount()) : 0;
  CIPTKInterface toolkit;
  for (int i = 0; i < count; ++i) {
    // The list hands the page over: the toolkit may replace it by a new
    // image, and whichever image is left is freed here, once.
    void* page = m_pPages->GetFilledTemplateDIB(i) ? m_pPages->ReleaseDIB() : nullptr;
    if (!page) result = AIO_TASK_FAILURE;
    if (result == AIO_TASK_SUCCESS) {
      CString name;
      if (!toolkit.ChangeResolution(page, dpi, dpi) || !MakeTempFile(name)) {
        result = AIO_TASK_FAILURE;
      } else if (!toolkit.SaveDIBToFile(page, name, 0, 125)) {
        DeleteFileA(name);
        result = AIO_TASK_FAILURE;
      } else {
        files.AddTail(name);
      }
    }
    if (page) GlobalFree(page);
  }
  if (result != AIO_TASK_SUCCESS) CFileUtilFunc::DeleteFiles(&files);
  return result;
}

int CThreeDTaskBase::GetPairNames(CStringList& files, CString& first, CString& second) {
  if (files.GetCount() <= 1) return 0;
  POSITION at = files.GetHeadPosition();
  first = files.GetNext(at);
  second = files.GetNext(at);
  return 1;
}

int CThreeDTaskBase::ValidateEffect(bool print) const {
  const bool kind = print ? IsPrintKind(m_nEffectKind) : IsPreviewKind(m_nEffectKind);
  const bool pages = m_pPages && m_pPages->GetCount() > 1;
  return kind && pages && !m_strBasePath.IsEmpty() ? AIO_TASK_SUCCESS : AIO_TASK_NO_RESULT_RECORD;
}

int CThreeDTaskBase::StartEffect(int valid, CAIOReturn* result, CStringList& pictures) {
  if (valid != AIO_TASK_SUCCESS) return valid;
  if (!result) return AIO_TASK_NO_RESULT_RECORD;
  const int saved = SaveTemplateImages(pictures);
  if (saved != AIO_TASK_SUCCESS) return saved;
  ShowProgress(1);
  return AIO_TASK_SUCCESS;
}

DWORD WINAPI CThreeDTaskBase::ProgressThread(LPVOID parameter) {
  const std::unique_ptr<std::shared_ptr<ProgressWindow>> held(static_cast<std::shared_ptr<ProgressWindow>*>(parameter));
  ProgressWindow& window = **held;
  window.dialogs.ShowThreeDProgress(1);
  SetEvent(window.shown);
  while (WaitForSingleObject(window.stop, kProgressBeatMs) == WAIT_TIMEOUT) window.dialogs.ShowThreeDProgress(1);
  window.dialogs.ShowThreeDProgress(0);
  if (window.named[1]) SetEvent(window.named[1]);
  return 0;
}

void CThreeDTaskBase::ShowProgress(int on) {
  if (on) {
    if (m_hProgressThread) return;
    auto window = std::make_shared<ProgressWindow>();
    window->named[0] = CreateEventA(nullptr, FALSE, FALSE, kProgressShowName);
    window->named[1] = CreateEventA(nullptr, FALSE, FALSE, kProgressClosedName);
    window->stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    window->shown = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!window->named[0] || !window->named[1] || !window->stop || !window->shown) return;
    auto* parameter = new std::shared_ptr<ProgressWindow>(window);
    m_hProgressThread = CreateThread(nullptr, 0, &ProgressThread, parameter, 0, &m_dwProgressThreadId);
    if (!m_hProgressThread) {
      delete parameter;
      m_dwProgressThreadId = 0;
      return;
    }
    m_pProgress = window;
    // The window is up before the library starts: it shows while the
    // effect renders, however short that is.
    WaitForSingleObject(window->shown, kProgressShownBoundMs);
    return;
  }
  if (!m_hProgressThread) return;
  SetEvent(m_pProgress->stop);
  if (WaitForSingleObject(m_hProgressThread, kProgressCloseBoundMs) != WAIT_OBJECT_0) {
    // The dialogs library did not come back in time: the task goes on, and
    // the thread ends on its own state when it does.
    CAIOLogger logger;
    logger.OutputData("The 3D progress window did not close in time", kThreeDUnit, 1);
  }
  CloseHandle(m_hProgressThread);
  m_hProgressThread = nullptr;
  m_dwProgressThreadId = 0;
  m_pProgress.reset();
}
