/*
 * Scans all photos in one AcquireSegmentedImage call, which fills a block of file names, and then
 * stores each named file in the target folder by a shell move or a SendImage conversion.
 * SetTaskParams prepares the rectangles, and ScanPhotos repeats scan and storing together for as
 * long as the outcome is AIO_TASK_SCAN_AGAIN. The rectangle array and the name block each keep
 * their own entry count, which guards every access against a changed photo count. DoTask releases
 * both after a run that got past translation, so another run needs SetTaskParams again.
 */
#include "center/tasks/MultiPhotoScanToFileTask.h"

#include "center/tasks/EmailTask.h"
#include "center/tasks/TaskWaitCursor.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"
#include "ui/util/CompanionLibrary.h"

#include <cstring>
#include <string>

namespace {

const CString kMultiPhotoUnit("MultiPhotoScanToFileTask");

// The code of a dialog run in which no photo was stored.
constexpr int kNothingStored = -2;

// The caller's rectangle entry.
struct CallerRectangle {
  float left, top, right, bottom;
};
// One byte count both measures the caller's block and sizes the task's own copy, which holds only
// while the two entry types are equally large.
static_assert(sizeof(CallerRectangle) == sizeof(SC_FRECT));

// Clears the whole buffer and copies at most MAX_PATH - 1 characters, so the text always ends with
// a zero. Longer text is cut and null gives an empty text.
void copyText(char (&to)[MAX_PATH], const char* from) {
  std::memset(to, 0, sizeof to);
  if (from) std::memcpy(to, from, strnlen(from, sizeof to - 1));
}

}  // namespace

MultiPhotoScanToFileTask::MultiPhotoScanToFileTask() = default;

// Covers the tasks that never ran and those whose DoTask returned before its own release.
MultiPhotoScanToFileTask::~MultiPhotoScanToFileTask() { FreePhotoArrays(); }

int MultiPhotoScanToFileTask::SetTaskParams(int intent, int use, AIO_SCAN_AREA area, int photoCount, HGLOBAL rectangles,
                                            CString folder, int dialogFlag, const char* printer) {
  SetScanIntentValue(intent);
  SetScanUse(use);
  SetScanAreaValue(area);
  m_nPhotoCount = photoCount;
  // The count is checked before anything is allocated or read: the scan
  // core takes at most SC_MAX_SEGMENTS rectangles.
  const bool countValid = photoCount >= 1 && photoCount <= SC_MAX_SEGMENTS;
  // A refusal does not return early: the folder, dialog flag and printer are still stored, and the
  // caller's block is still freed.
  int accepted = countValid ? 1 : 0;
  if (rectangles) {
    // The old rectangles go even if the new block is then refused, so a refused call cannot leave
    // a run with stale ones.
    FreeRectangles();
    // Three photos need 3 x 16 = 48 bytes; a block holding a single entry is too small and is
    // refused before any entry is read.
    const SIZE_T bytes = countValid ? static_cast<SIZE_T>(photoCount) * sizeof(SC_FRECT) : 0;
    const auto* given = static_cast<const CallerRectangle*>(GlobalLock(rectangles));
    if (countValid && given && GlobalSize(rectangles) >= bytes) {
      m_hRectangles = GlobalAlloc(GPTR, bytes);
      m_pRectangles = m_hRectangles ? static_cast<SC_FRECT*>(GlobalLock(m_hRectangles)) : nullptr;
      if (m_pRectangles) {
        m_nRectangles = photoCount;
        // Corners become an origin with a size: {1, 1, 4, 6} is stored as {1, 1, 3, 5}.
        for (int i = 0; i < photoCount; ++i)
          m_pRectangles[i] = {given[i].left, given[i].top, given[i].right - given[i].left,
                              given[i].bottom - given[i].top};
      } else {
        FreeRectangles();
        accepted = 0;
      }
    } else {
      accepted = 0;
    }
    if (given) GlobalUnlock(rectangles);
    GlobalFree(rectangles);
  } else if (m_pRectangles && m_nRectangles != photoCount) {
    // Rectangles held for another count would be read past their end.
    FreeRectangles();
  }
  if (!accepted)
    m_logger.OutputData("MultiPhotoScanToFileTask: photo count or rectangles refused\n", kMultiPhotoUnit, 0);
  m_strFolder = folder;
  // NumberedTargetName and the dialog path simply append a name, so the folder must end with a
  // backslash. The empty test comes first because an empty text has no last character to look at;
  // an empty folder becomes a lone backslash.
  if (m_strFolder.IsEmpty() || m_strFolder[m_strFolder.GetLength() - 1] != '\\') m_strFolder += "\\";
  m_bDialog = dialogFlag;
  SetPrinterName(printer);
  return accepted;
}

BOOL MultiPhotoScanToFileTask::TranslateSettings() {
  const BOOL made =
      CreateScanObjects(AIO_CREATE_IMAGE_INFO | AIO_CREATE_SCAN_INFO | AIO_CREATE_SEND_INFO | AIO_CREATE_PROGRESS);
  if (made) {
    // The send record keeps its defaults: no printer, no progress callback.
    SetScanInfo();
    SetImageInfo();
    SetAdvancedSettings();
  }
  return m_bAreaAccepted ? made : FALSE;
}

int MultiPhotoScanToFileTask::DoTask(CAIOReturn* result) {
  int done = CheckAndTranslate(result);
  if (done != AIO_TASK_SUCCESS) return done;
  done = CheckScanReady(result);
  if (done == AIO_TASK_SUCCESS) done = ScanPhotos(result);
  // Also reached when the scanner check failed, so the rectangles are gone after that too.
  FreePhotoArrays();
  return done;
}

CString MultiPhotoScanToFileTask::NumberedTargetName(int number) const {
  CString name;
  name.Format("%s%d%s", static_cast<LPCSTR>(m_strFolder + "IMAGE"), number, ".JPG");
  return name;
}

const char* MultiPhotoScanToFileTask::PhotoFile(int index) const {
  // Null covers an index out of range as well as a buffer with an empty name; the storing loops
  // skip such a photo.
  if (!m_pNames || index < 0 || index >= m_nNames || !m_pNames[index][0]) return nullptr;
  return m_pNames[index];
}

int MultiPhotoScanToFileTask::ScanPhotos(CAIOReturn* result) {
  m_logger.OutputData(m_pScanInfo, kMultiPhotoUnit, 245);
  m_logger.OutputData(m_pImageInfo, kMultiPhotoUnit, 246);
  m_logger.OutputData(m_pSendInfo, kMultiPhotoUnit, 247);
  // This return is outside the loop below, so here AIO_TASK_SCAN_AGAIN reaches the caller without
  // any scan having been made.
  if (!m_pRectangles || m_nRectangles != m_nPhotoCount || !m_pScanCore) return AIO_TASK_SCAN_AGAIN;
  if (!m_hNames) {
    // GPTR zeroes the block, so a buffer the scan core leaves unwritten reads as a photo without a
    // file. Three photos take 3 x 260 = 780 bytes.
    m_hNames = GlobalAlloc(GPTR, static_cast<SIZE_T>(m_nPhotoCount) * MAX_PATH);
    m_pNames = m_hNames ? static_cast<char(*)[MAX_PATH]>(GlobalLock(m_hNames)) : nullptr;
    if (!m_pNames) return AIO_TASK_SCAN_AGAIN;
    m_nNames = m_nPhotoCount;
  }
  int done = AIO_TASK_FAILURE;
  do {
    CTaskWaitCursor cursor;
    cursor.Show();
    const int code = m_pScanCore->AcquireSegmentedImage(m_pScanInfo, m_nPhotoCount, m_pRectangles, m_pNames, nullptr);
    cursor.Show();
    if (result) result->SetHResult(code);
    if (code != SC_OK) {
      const int status = CheckDeviceStatus(result, 1);
      // HandleScanResult may turn a failed scan into AIO_TASK_SCAN_AGAIN, for instance after the
      // person chose to go on in the attention dialog.
      done = HandleScanResult(code, status, 1);
    } else {
      done = m_bDialog ? SaveEachPhotoWithDialog() : MovePhotosToFolder();
    }
    // The new scan writes new files into the same buffers.
    if (done == AIO_TASK_SCAN_AGAIN) RemoveLeftPhotoFiles();
  } while (done == AIO_TASK_SCAN_AGAIN);
  // The path is the folder, not a single photo, and it is set on success only.
  if (done == AIO_TASK_SUCCESS && result) result->SetFilePath(m_strFolder);
  return done;
}

int MultiPhotoScanToFileTask::MovePhotosToFolder() {
  int done = AIO_TASK_SUCCESS;
  // One failure does not stop the others; it only makes the final result a failure. Numbers follow
  // the rectangles, so if photo 2 has no file, photo 3 still becomes IMAGE3.JPG.
  for (int number = 1; number <= m_nPhotoCount; ++number) {
    const char* name = PhotoFile(number - 1);
    if (!name) continue;
    const CString photo(name);
    if (!PhotoFileOperation(NumberedTargetName(number), photo, FO_MOVE)) {
      PhotoFileOperation(CString(), photo, FO_DELETE);
      done = AIO_TASK_FAILURE;
    }
  }
  return done;
}

int MultiPhotoScanToFileTask::SaveEachPhotoWithDialog() {
  if (!m_pSendInfo || !m_pImageInfo || !m_pScanCore) return AIO_TASK_FAILURE;
  // Holds the latest code from a move that worked or from a conversion; skipped photos leave it
  // alone. Storing the first photo and stopping at the second therefore ends in success, while
  // skipping them all leaves kNothingStored.
  int code = kNothingStored;
  m_pSendInfo->SetSendDestination(DDS_FILE);
  AIO_ATTACHMENT_INFO info{};
  info.nPageCount = m_nPhotoCount;
  for (int number = 1; number <= m_nPhotoCount; ++number) {
    const char* name = PhotoFile(number - 1);
    if (!name) continue;
    const CString photo(name);
    copyText(info.szPicturePath, photo);
    // The suggestion goes in with its folder, as in C:\Photos\IMAGE1.JPG, but the name that comes
    // back must be bare.
    copyText(info.szAttachmentName, NumberedTargetName(number));
    info.nPageNumber = number;
    if (CWnd* main = AfxGetMainWnd()) main->SetForegroundWindow();
    const int answer = m_dlgHandler.DisplayTaskDlg(AIO_DLG_ATTACHMENT, 1, nullptr, &info);
    if (answer == AIO_DLG_CANCELLED) break;
    if (answer != AIO_DLG_GO_ON) continue;
    // The dialog's name is a file in the folder and nothing else; a photo
    // not stored is removed with the others at the end.
    info.szAttachmentName[MAX_PATH - 1] = '\0';
    const CString out = m_strFolder + info.szAttachmentName;
    // The joined path may have at most 259 characters, which leaves room for the ending zero in a
    // MAX_PATH buffer.
    if (!util::isBareFileName(info.szAttachmentName) || out.GetLength() >= static_cast<int>(MAX_PATH)) {
      m_logger.OutputData("MultiPhotoScanToFileTask: the photo's name is not a file name\n", kMultiPhotoUnit, 360);
      continue;
    }
    m_pSendInfo->SetInFile(photo);
    m_pSendInfo->SetImageOutFile(out);
    int rotation = info.nRotation;
    m_pImageInfo->SetRotateAngle(&rotation);
    // The last point counts, so Beach.jpg.png gives .png. Without a point the whole path is
    // compared, which cannot equal .JPG, and the photo is converted.
    const int point = out.ReverseFind('.');
    const CString extension = point >= 0 ? out.Mid(point) : out;
    // The photo file is already a JPEG, so an unturned .jpg name in any case needs only a move.
    // Beach.JpG at 0 is moved, while the same name at 90 goes through SendImage.
    if (extension.CompareNoCase(".JPG") == 0 && info.nRotation <= 0) {
      if (PhotoFileOperation(out, photo, FO_MOVE)) code = SC_OK;
      else PhotoFileOperation(CString(), photo, FO_DELETE);
    } else {
      m_logger.OutputData(m_pImageInfo, kMultiPhotoUnit, 391);
      m_logger.OutputData(m_pSendInfo, kMultiPhotoUnit, 392);
      code = m_pScanCore->SendImage(nullptr, nullptr, m_pImageInfo, m_pSendInfo);
      // The conversion writes a new file and leaves its input, so the photo file is deleted
      // whatever the code was.
      PhotoFileOperation(CString(), photo, FO_DELETE);
    }
  }
  // The attention dialog can make this AIO_TASK_SCAN_AGAIN as well, and ScanPhotos then scans
  // every photo anew, including those already stored.
  return code == SC_OK ? AIO_TASK_SUCCESS : HandleScanResult(code, AIO_TASK_FAILURE, 1);
}

int MultiPhotoScanToFileTask::PhotoFileOperation(const CString& target, const CString& source, UINT operation) {
  // The shell reads lists of names: each path ends with a second zero.
  std::string from(static_cast<LPCSTR>(source));
  from.push_back('\0');
  std::string to(static_cast<LPCSTR>(target));
  to.push_back('\0');
  SHFILEOPSTRUCTA request{};
  CWnd* main = AfxGetMainWnd();
  request.hwnd = main ? main->GetSafeHwnd() : nullptr;
  request.wFunc = operation;
  request.pFrom = from.c_str();
  request.pTo = to.c_str();
  // A move asks before it replaces a file of the same name.
  request.fFlags = FOF_NOCONFIRMMKDIR | FOF_SILENT;
  if (operation == FO_DELETE) request.fFlags |= FOF_NOCONFIRMATION;
  // A No to the replace question still counts as done; the photo file it leaves is picked up later
  // by RemoveLeftPhotoFiles.
  return SHFileOperationA(&request) == 0 ? 1 : 0;
}

void MultiPhotoScanToFileTask::RemoveLeftPhotoFiles() {
  for (int index = 0; index < m_nNames && m_pNames; ++index) {
    const char* name = PhotoFile(index);
    // Photos that were moved away keep their name in the buffer, so existence is tested before the
    // shell is asked to delete.
    if (name && GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES) PhotoFileOperation(CString(), name, FO_DELETE);
    // An emptied name keeps a later call, or the next scan's storing loop, from meeting the old
    // file again.
    m_pNames[index][0] = '\0';
  }
}

void MultiPhotoScanToFileTask::FreeRectangles() {
  if (m_hRectangles) {
    GlobalUnlock(m_hRectangles);
    GlobalFree(m_hRectangles);
  }
  // Cleared handles make a second call harmless, which matters because DoTask and the destructor
  // both come here.
  m_hRectangles = nullptr;
  m_pRectangles = nullptr;
  m_nRectangles = 0;
}

void MultiPhotoScanToFileTask::FreePhotoArrays() {
  // The photos skipped in the dialog, or after its stop, are not left behind.
  RemoveLeftPhotoFiles();
  // The block goes only after the files, since the names needed to delete them are stored in it.
  if (m_hNames) {
    GlobalUnlock(m_hNames);
    GlobalFree(m_hNames);
  }
  m_hNames = nullptr;
  m_pNames = nullptr;
  m_nNames = 0;
  FreeRectangles();
}
