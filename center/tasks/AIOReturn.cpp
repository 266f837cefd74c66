#include "center/tasks/AIOReturn.h"

#include "center/util/FileUtilFunc.h"
#include "center/util/UtilFunc.h"

CAIOReturn::CAIOReturn() = default;

CAIOReturn::~CAIOReturn() {
  FreeDIB();
  DeleteHBmp();
}

void CAIOReturn::FreeDIB() {
  if (!m_hDIB) return;
  GlobalUnlock(m_hDIB);
  GlobalFree(m_hDIB);
  m_hDIB = nullptr;
}

void CAIOReturn::DeleteHBmp() {
  if (m_hBmp) DeleteObject(m_hBmp);
  m_hBmp = nullptr;
}

void CAIOReturn::SetDIB(void* dib) {
  if (dib != m_hDIB) FreeDIB();
  m_hDIB = dib;
}

void CAIOReturn::SetHBmp(HBITMAP bitmap) {
  if (bitmap != m_hBmp) DeleteHBmp();
  m_hBmp = bitmap;
}

CString CAIOReturn::GetFileName() const {
  CString name;
  if (!m_strFilePath.IsEmpty()) CFileUtilFunc::GetFileName(m_strFilePath, name);
  return name;
}

CString CAIOReturn::GetFileDirectory() const {
  CString dir;
  if (!m_strFilePath.IsEmpty()) CFileUtilFunc::GetDirFromPath(m_strFilePath, dir);
  return dir;
}

BOOL CAIOReturn::GetFullPath(CString& path) const {
  if (m_strFilePath.Find('\\') < 0) return FALSE;
  const CString name = GetFileName();
  if (name.IsEmpty()) return FALSE;
  const AIO_FILENAME_STATUS verdict = CFileUtilFunc::IsValidName(name);
  if (verdict == AIO_FILENAME_VALID) path = m_strFilePath;
  return verdict;
}

void CAIOReturn::SetMemoryStatus(long status) { m_memoryStatus = CUtilFunc::TranslateMemoryStatus(status); }

void CAIOReturn::SetFileList(CStringList* files) {
  m_fileList.RemoveAll();
  if (!files) return;
  for (POSITION at = files->GetHeadPosition(); at;) m_fileList.AddTail(files->GetNext(at));
}

void CAIOReturn::GetFileList(CStringList& files) const {
  files.RemoveAll();
  for (POSITION at = m_fileList.GetHeadPosition(); at;) files.AddTail(m_fileList.GetNext(at));
}
