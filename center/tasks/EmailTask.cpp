/*
 * Runs one e-mail job in one of two forms, told apart by whether the destination name is empty. If
 * it is empty, DoTask scans into a folder made for this run, collects attachments in m_pFileList
 * and mails them; otherwise it mails the files named there. One send record, m_pSendInfo, serves
 * scanning, joining, converting and mailing in turn, so each step must set the fields it depends
 * on. m_szScanFile holds a path only while a scan has not yet reached its attachment or page list,
 * and the destructor uses it to remove leftovers.
 */
#include "center/tasks/EmailTask.h"

#include "center/util/FileUtilFunc.h"
#include "center/util/UtilFunc.h"
#include "platform/files/files.h"

#include <cstring>

namespace {

const CString kEmailUnit("EmailTask");
constexpr int kOwnFolders = 1000;

// Null gives an empty string, and longer text is cut to 259 characters plus the terminator. The
// target is cleared first, so the source must not lie inside it.
void copyText(char (&to)[MAX_PATH], const char* from) {
  std::memset(to, 0, sizeof to);
  if (from) std::memcpy(to, from, strnlen(from, sizeof to - 1));
}

// A name from the dialog names a file in the task's folder and nothing else.
bool isBareFileName(const char* name) {
  // The name is later appended to m_szFolder, so separators, a drive colon and the dot names must
  // be refused here. "a.jpg" passes; "..\a.jpg", "C:a.jpg" and ".." do not.
  if (!name || !name[0]) return false;
  const std::size_t length = strnlen(name, MAX_PATH);
  if (length >= MAX_PATH) return false;
  if (std::strpbrk(name, "\\/:")) return false;
  return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

}  // namespace

CEmailTask::CEmailTask() = default;

// The base part of the object still exists here, so RemoveOwnFiles can read the destination name
// and the file list.
CEmailTask::~CEmailTask() {
  if (m_bDeleteAttachment && m_szAttachment[0]) DeleteFileA(m_szAttachment);
  RemoveOwnFiles();
}

int CEmailTask::SetTaskParams(int intent, int use, AIO_SCAN_AREA area, int promptMode, const char* printer) {
  SetScanIntentValue(intent);
  SetScanUse(use);
  SetScanAreaValue(area);
  SetPagePromptMode(promptMode);
  // An empty destination name marks the scan form; DoTask, SendEmail and RemoveOwnFiles all test
  // it.
  SetDestinationName(CString());
  SetPrinterName(printer);
  return 1;
}

int CEmailTask::SetTaskParams(CString& files, int resizePercent, const char* printer) {
  SetDestinationName(files);
  m_nResizePercent = resizePercent;
  SetPrinterName(printer);
  return 1;
}

BOOL CEmailTask::TranslateSettings() {
  return TranslateWithFileList(!GetDestinationName().IsEmpty(), AIO_CREATE_IMAGE_INFO | AIO_CREATE_SEND_INFO);
}

int CEmailTask::DoTask(CAIOReturn* result) {
  int done = CheckAndTranslate(result);
  // Nothing below may run after a failed translation, and this early return also bypasses
  // ShowEmailResult.
  if (done != AIO_TASK_SUCCESS) return done;
  // Asked before scanning, so nobody scans pages that cannot be mailed.
  if (!m_pScanCore->CanEmail()) {
    done = AIO_TASK_EMAIL_NOT_POSSIBLE;
  } else {
    if (GetDestinationName().IsEmpty()) {
      done = CheckScanReady(result);
      if (done == AIO_TASK_SUCCESS) done = ScanForEmail(result);
    }
    if (done == AIO_TASK_SUCCESS) done = SendEmail(result);
  }
  return ShowEmailResult(done);
}

// Only the "not possible" result brings up the dialog; other results pass through unchanged.
// Answering No turns it into success, and any other answer keeps it.
int CEmailTask::ShowEmailResult(int result) {
  if (result != AIO_TASK_EMAIL_NOT_POSSIBLE) return result;
  const int answer = m_dlgHandler.DisplayTaskDlg(AIO_DLG_NO_EMAIL, GetDestinationName().IsEmpty() ? 1 : 0);
  return answer == AIO_DLG_NO ? AIO_TASK_SUCCESS : AIO_TASK_EMAIL_NOT_POSSIBLE;
}

bool CEmailTask::MakeOwnFolder() {
  if (m_szFolder[0]) return true;
  char temporary[MAX_PATH] = {};
  const DWORD length = GetTempPathA(sizeof temporary, temporary);
  CString base;
  // GetTempPathA returns 0 on failure and the needed size when the buffer is too small, so both
  // cases go to the pictures folder. The temporary path already ends in a backslash; the pictures
  // path gets one added.
  if (length > 0 && length < sizeof temporary) {
    base = temporary;
  } else {
    char pictures[MAX_PATH] = {};
    if (!CUtilFunc::GetMyPicturesDirectory(pictures, sizeof pictures)) return false;
    base = CString(pictures) + "\\";
  }
  // A new folder: nothing of anyone else is ever replaced or removed.
  for (int number = 0; number < kOwnFolders; ++number) {
    CString folder;
    folder.Format("%sEmail%d", static_cast<LPCSTR>(base), number);
    // CreateDirectoryA fails on an existing name, so success proves the folder is new. If Email0
    // and Email1 exist, Email2 is taken; an error other than "already exists" would not be cured
    // by another number and ends the search.
    if (CreateDirectoryA(folder, nullptr)) {
      copyText(m_szFolder, folder + "\\");
      return true;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

bool CEmailTask::NewScanFile(const char* extension) {
  CString path;
  if (!CFileUtilFunc::GetTempFilePath(path, CString(extension))) return false;
  copyText(m_szScanFile, path);
  return true;
}

void CEmailTask::RemoveOwnFiles() {
  if (m_szScanFile[0]) DeleteFileA(m_szScanFile);
  if (!m_szFolder[0]) return;
  // The scan case only: in the send-files case the list holds the user's files.
  if (GetDestinationName().IsEmpty()) DeleteTempFiles();
  WIN32_FIND_DATAA found{};
  const CString folder(m_szFolder);
  HANDLE search = FindFirstFileA(folder + "*", &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      // The search also returns "." and "..", which the directory test skips along with any
      // subfolder.
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA(folder + found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  // m_szFolder is stored with a trailing backslash, which is cut off here. RemoveDirectoryA needs
  // an empty folder, so the files go first.
  RemoveDirectoryA(folder.Left(folder.GetLength() - 1));
}

bool CEmailTask::AskForAttachment(AIO_ATTACHMENT_INFO& info) {
  info.szAttachmentName[0] = '\0';
  if (m_dlgHandler.DisplayTaskDlg(AIO_DLG_ATTACHMENT, 0, nullptr, &info) != AIO_DLG_GO_ON) return false;
  // The dialog fills a fixed array, so it is terminated before being read as a string.
  info.szAttachmentName[MAX_PATH - 1] = '\0';
  if (!isBareFileName(info.szAttachmentName)) {
    m_logger.OutputData("CEmailTask: the attachment name is not a file name\n", kEmailUnit, 300);
    return false;
  }
  copyText(m_szAttachment, CString(m_szFolder) + info.szAttachmentName);
  return true;
}

int CEmailTask::ScanForEmail(CAIOReturn* result) {
  if (!MakeOwnFolder()) return AIO_TASK_FAILURE;
  // The photos' scan files are made page by page (ScanPhotosForEmail).
  AIO_ATTACHMENT_INFO info{};
  info.nPageNumber = 1;
  m_pSendInfo->SetSendDestination(DDS_FILE);
  const DWORD feeder = IsADFLoaded();
  int done;
  if (m_scanIntent == AIO_SCAN_COLOR_DOCUMENT || m_scanIntent == AIO_SCAN_BW_DOCUMENT) {
    info.bDocument = 1;
    done = feeder ? ScanFeederDocument(result, info) : ScanFlatbedDocumentType(result, info);
  } else {
    info.bDocument = 0;
    done = ScanPhotosForEmail(result, info);
  }
  // A cancelled or refused attachment dialog comes back as success with nothing listed. It becomes
  // a failure here, because SendEmail would take an empty list for the send-files form.
  if (done == AIO_TASK_SUCCESS && m_pFileList && m_pFileList->GetNumberOfFiles() == 0) return AIO_TASK_FAILURE;
  return done;
}

int CEmailTask::ScanFeederDocument(CAIOReturn* result, AIO_ATTACHMENT_INFO info) {
  // The name is asked before the scan because MultiPageScan writes all sheets straight into the
  // attachment.
  if (!AskForAttachment(info)) return AIO_TASK_SUCCESS;
  m_pSendInfo->SetImageOutFile(m_szAttachment);
  const int done = MultiPageScan(result, kEmailUnit, 363);
  if (done == AIO_TASK_SUCCESS) m_pFileList->Add(CString(m_szAttachment));
  return done;
}

// Asks for the name once, scans each page into its own TIFF, then joins the pages into the
// attachment with a send that scans nothing.
int CEmailTask::ScanFlatbedDocumentType(CAIOReturn* result, AIO_ATTACHMENT_INFO info) {
  if (!AskForAttachment(info)) return AIO_TASK_SUCCESS;
  int done = AIO_TASK_SUCCESS;
  do {
    CString page;
    if (!CFileUtilFunc::GetTempFilePath(page, CString("tif"))) {
      m_logger.OutputData("Fail to create a temp file", kEmailUnit, 436);
      return AIO_TASK_FAILURE;
    }
    // Listed at once: removed with the others however the run ends.
    m_pFileList->Add(page);
    copyText(m_szScanFile, page);
    m_pSendInfo->SetImageOutFile(m_szScanFile);
    done = SinglePageScan(result, kEmailUnit, 446, 1);
    if (done != AIO_TASK_SUCCESS) break;
    // The page now belongs to the list, which removes it later; on failure the path is kept so
    // that the code below can delete the file.
    m_szScanFile[0] = '\0';
    ++info.nPageNumber;
  } while (WantsAnotherPage());
  if (done != AIO_TASK_SUCCESS) {
    // The failed page's file is not a page.
    DeleteFileA(m_szScanFile);
    m_szScanFile[0] = '\0';
  }
  if (!CreateDestinationFileList()) {
    m_logger.OutputData("CEmailTask::ScanFlatbedDocumentType fails to CreateDestinationFileList\n", kEmailUnit, 470);
    return AIO_TASK_FAILURE;
  }
  // A failed page was listed before its scan and is the last entry, so it is left out: three
  // listed with the third failed joins two.
  int pages = m_nPageFiles - (done != AIO_TASK_SUCCESS ? 1 : 0);
  if (pages <= 0) return done;
  m_pSendInfo->SetInFileList(m_ppPageFiles, pages);
  m_pSendInfo->SetImageOutFile(m_szAttachment);
  const int code = m_pScanCore->SendImage(nullptr, nullptr, nullptr, m_pSendInfo);
  if (code != SC_OK) {
    m_logger.OutputData("CEmailTask::ScanFlatbedDocumentType fails to do OCR\n", kEmailUnit, 487);
    return HandleScanResult(code, AIO_TASK_FAILURE, 1);
  }
  // Makes SendEmail mail the joined file instead of the single pages still in the list.
  m_bDeleteAttachment = 1;
  return done;
}

int CEmailTask::ScanPhotosForEmail(CAIOReturn* result, AIO_ATTACHMENT_INFO info) {
  int done = AIO_TASK_SUCCESS;
  do {
    if (!m_szScanFile[0] && !NewScanFile("jpg")) return AIO_TASK_FAILURE;
    copyText(info.szPicturePath, m_szScanFile);
    m_pSendInfo->SetImageOutFile(m_szScanFile);
    m_pSendInfo->SetNumOfADFPages(1);
    done = SinglePageScan(result, kEmailUnit, 555, 1);
    if (done != AIO_TASK_SUCCESS) return done;
    // Cancelling drops this photo only: those already listed are still mailed, and m_szScanFile
    // stays set so the destructor deletes the scan.
    if (!AskForAttachment(info)) return done;
    done = ConvertPhotoForEmail(info.nRotation);
    if (done == AIO_TASK_FAILURE) return AIO_TASK_FAILURE;
    // A photo saved twice under one name is attached once.
    if (!m_pFileList->CheckFileNameInList(CString(m_szAttachment))) {
      m_pFileList->Add(CString(m_szAttachment));
      ++info.nPageNumber;
    }
  } while (WantsAnotherPage());
  return done;
}

// Brings the scan to its attachment name by moving it, or by a file-to-file send if it must be
// rotated or change type. For a JPEG scan, "a.jpg" at 0 is moved, while "a.jpg" at 90 and "a.bmp"
// at 0 are converted.
int CEmailTask::ConvertPhotoForEmail(int rotation) {
  const CString scanFile(m_szScanFile);
  const CString attachment(m_szAttachment);
  if (rotation < 1 && scanFile.CompareNoCase(attachment) == 0) return AIO_TASK_SUCCESS;
  if (rotation >= 1) m_pImageInfo->SetRotateAngle(&rotation);
  CString extension;
  bool convert = rotation > 0;
  if (!CFileUtilFunc::IsSameFileType(scanFile, attachment) && CFileUtilFunc::GetFileExtension(attachment, extension)) {
    SetOutFileTypeFromExt(extension);
    convert = true;
  }
  int done = AIO_TASK_SUCCESS;
  if (convert) {
    m_pSendInfo->SetInFile(scanFile);
    m_pSendInfo->SetImageOutFile(attachment);
    m_logger.OutputData(m_pImageInfo, kEmailUnit, 755);
    m_logger.OutputData(m_pSendInfo, kEmailUnit, 756);
    const int code = m_pScanCore->SendImage(nullptr, nullptr, m_pImageInfo, m_pSendInfo);
    if (code != SC_OK) {
      done = HandleScanResult(code, AIO_TASK_FAILURE, 1);
    } else {
      DeleteFileA(scanFile);
      m_pSendInfo->SetInFile("");
    }
    m_pSendInfo->SetImageOutFile(scanFile);
    int none = 0;
    // The image record is shared with the next page, which would otherwise inherit this rotation.
    m_pImageInfo->SetRotateAngle(&none);
  } else {
    // Replacing an attachment of the same name in the task's own folder.
    DeleteFileA(attachment);
    // Without MOVEFILE_REPLACE_EXISTING the move fails on an existing target, hence the delete
    // before it. The copy flag lets it cross volumes.
    if (!MoveFileExA(scanFile, attachment, MOVEFILE_COPY_ALLOWED)) return AIO_TASK_FAILURE;
  }
  if (done == AIO_TASK_SUCCESS) m_szScanFile[0] = '\0';  // the next page gets a new file
  return done;
}

BOOL CEmailTask::WantsAnotherPage() {
  if (m_nPagePromptMode == AIO_PROMPT_SINGLE_PAGE) return FALSE;
  const int answer = AskForNextPage();
  // A dialog that could not be shown counts as No, so the page loop ends.
  return answer != AIO_DLG_NO && answer != AIO_DLG_NOTHING_SHOWN;
}

int CEmailTask::SendEmail(CAIOReturn* result) {
  // Only the send-files form arrives with an empty list; it is filled from the destination name,
  // and only then is the resize set.
  if (m_pFileList && m_pFileList->GetNumberOfFiles() == 0) {
    if (!m_pFileList->CreateFileList(GetDestinationName())) return AIO_TASK_FAILURE;
    int normal = SC_RESIZE_NORMAL;
    long percent = m_nResizePercent;
    m_pImageInfo->SetResizePercent(&normal, &percent);
  }
  if (!CreateDestinationFileList()) return AIO_TASK_FAILURE;
  m_pSendInfo->SetSendDestination(DDS_EMAIL);
  if (m_bDeleteAttachment) m_pSendInfo->SetInFile(m_szAttachment);
  else m_pSendInfo->SetInFileList(m_ppPageFiles, m_nPageFiles);
  // What the scan made is as the person saved it, each attachment under
  // its name in its type: the mail takes each as it is, whatever type the
  // last conversion left in the record.
  if (GetDestinationName().IsEmpty()) m_pSendInfo->SetOutFileType(SC_FILETYPE_DEFAULT);
  m_pSendInfo->SetImageOutFile("");
  const int code =
      m_pScanCore->SendImage(nullptr, nullptr, m_nResizePercent <= 99 ? m_pImageInfo : nullptr, m_pSendInfo);
  if (result) result->SetHResult(code);
  return code == SC_OK ? AIO_TASK_SUCCESS : AIO_TASK_FAILURE;
}
