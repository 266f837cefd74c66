// CEmailTask: scans pages or photos into attachments and hands them to the
// user's e-mail program, or mails files the center already has. Each page
// passes the attachment dialog (name, rotation); documents become one
// attachment of all pages, photos one attachment each. Everything the task
// makes lies in a folder of its own in the temporary folder, under unique
// names, and is removed when the task ends: the message holds its copy.
#pragma once

#include "center/tasks/BaseScanTask.h"

// The attachment record of the attachment dialog (548 bytes).
struct AIO_ATTACHMENT_INFO {
  char szPicturePath[MAX_PATH];
  char szAttachmentName[MAX_PATH];
  int nUnread[3];
  int nRotation;
  int nPageNumber;
  int nPageCount;
  int bDocument;
};
static_assert(sizeof(AIO_ATTACHMENT_INFO) == 548);

class CEmailTask : public CBaseScanTask {
 public:
  CEmailTask();
  ~CEmailTask() override;

  // "Scan to Email Task or Scan to Fax Task!": intent, use, area, page prompt mode, device.
  int SetTaskParams(int intent, int use, AIO_SCAN_AREA area, int promptMode, const char* printer) override;
  // "Send to Email Task": the files (NUL-separated), resize percentage, device.
  int SetTaskParams(CString& files, int resizePercent, const char* printer) override;
  BOOL TranslateSettings() override;
  int DoTask(CAIOReturn* result) override;

  int ScanForEmail(CAIOReturn* result);
  int ScanFeederDocument(CAIOReturn* result, AIO_ATTACHMENT_INFO info);
  int ScanFlatbedDocumentType(CAIOReturn* result, AIO_ATTACHMENT_INFO info);
  int ScanPhotosForEmail(CAIOReturn* result, AIO_ATTACHMENT_INFO info);
  int ConvertPhotoForEmail(int rotation);
  int SendEmail(CAIOReturn* result);
  int ShowEmailResult(int result);
  BOOL WantsAnotherPage();

  // The task's own folder (empty until a scan made it).
  const char* Folder() const { return m_szFolder; }

 private:
  // Shows the attachment dialog and takes its name as the attachment in
  // the task's folder; false unless accepted with a bare file name.
  bool AskForAttachment(AIO_ATTACHMENT_INFO& info);
  // A fresh temporary file for the next scan; false when none.
  bool NewScanFile(const char* extension);
  bool MakeOwnFolder();
  void RemoveOwnFiles();

  char m_szFolder[MAX_PATH] = {};
  char m_szScanFile[MAX_PATH] = {};
  char m_szAttachment[MAX_PATH] = {};
  int m_nResizePercent = 100;
  int m_bDeleteAttachment = 0;
};
