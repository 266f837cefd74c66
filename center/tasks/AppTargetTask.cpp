/*
 * Prepares the handing of an image to an application: whether it should arrive as text, whether
 * the program can be used, and what the send record must say. The three methods work from the
 * borrowed application record, which must stay alive as long as the task uses it. The send record
 * is optional, and its settings are skipped when there is none.
 */
#include "center/tasks/AppTargetTask.h"

#include "center/tasks/TaskTexts.h"
#include "center/util/AppUtil.h"
#include "center/util/FileUtilFunc.h"

#include <cstring>

CAppTargetTask::CAppTargetTask() = default;

CAppTargetTask::~CAppTargetTask() = default;

int CAppTargetTask::WantsTextRecognition(int intent) {
  const int text = CAppUtil::DoesAppSupportText(m_pAppInfo);
  const int image = CAppUtil::DoesAppSupportImage(m_pAppInfo);
  if (!text) return 0;
  // An application that takes only text gets text whatever the intent; the switch below matters
  // only when it takes both.
  if (!image) return 1;
  const APP_DEFAULT_FILETYPE type = CAppUtil::GetAppDefaultFileType(m_pAppInfo);
  switch (intent) {
    case AIO_SCAN_BW_DOCUMENT:
    case AIO_SCAN_COLOR_DOCUMENT:
    case AIO_SCAN_NO_SELECTION:
      break;
    case AIO_SCAN_ADVANCED:
      if (!m_pAdvSettings || !(m_pAdvSettings->bOcr & 0xFF)) return 0;
      break;
    default:
      return 0;
  }
  if (type == APP_FILETYPE_RTF || type == APP_FILETYPE_TXT) return 1;
  // An application whose default is neither RTF nor TXT gets 13 when it supports RTF and 12
  // otherwise.
  if (m_pSendInfo) m_pSendInfo->SetOutFileType(CAppUtil::IsFileTypeSupported(m_pAppInfo, CString("RTF")) ? 13 : 12);
  return 1;
}

int CAppTargetTask::CheckProgramPath() {
  if (!m_pAppInfo) return 0;
  // The length is bounded by the array because a path that fills it may have no terminator.
  const CString program(m_pAppInfo->szAppPath, static_cast<int>(strnlen(m_pAppInfo->szAppPath, sizeof m_pAppInfo->szAppPath)));
  if (!CFileUtilFunc::IsFileExist(program)) return 1;
  if (program.GetLength() < 4) return 0;
  CString last = program.Right(4);
  last.MakeUpper();
  return last == center::tasks::kExeExtension ? 1 : 0;
}

void CAppTargetTask::SetAppSendInfo() {
  if (!m_pSendInfo) return;
  if (m_pAppInfo) {
    m_pSendInfo->SetSendDestination(DDS_APPLICATION);
    const CString program(m_pAppInfo->szAppPath,
                          static_cast<int>(strnlen(m_pAppInfo->szAppPath, sizeof m_pAppInfo->szAppPath)));
    m_pSendInfo->SetAppName(program);
    // Only the first three characters count: a list starting with "rtf" gives "RTF".
    CString type(m_pAppInfo->szFileTypes, static_cast<int>(strnlen(m_pAppInfo->szFileTypes, 3)));
    type.MakeUpper();
    SetOutFileTypeFromExt(type);
  } else {
    m_pSendInfo->SetSendDestination(DDS_CLIPBOARD);
  }
  // The handler is a member of this task, so the task must outlive any send that reports through
  // it.
  m_pSendInfo->SetStatusContext(&m_dlgHandler);
  m_pSendInfo->SetStatusCallback(&CTaskDlgHandler::SendStatusCallback);
}
