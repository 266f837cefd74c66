// A file path with its four parts (drive, directory, title, extension) as
// the run-time library's path splitter gives them, for taking a path apart,
// testing and rewriting it. The existence and folder tests look at the path
// itself and never change the process's current folder.
#pragma once

#include "platform/classlib/classlib.h"

class CFileName {
 public:
  CFileName(CString path = CString());
  CFileName(const CFileName& other) = default;
  CFileName& operator=(const CFileName& other) = default;
  virtual ~CFileName() = default;

  void SetFileName(CString path);
  CString GetFileName() const;       // title + extension
  CString GetFileExtension() const;  // ".txt"
  CString GetFilePath() const;       // "\dir\"
  CString GetDrive() const;          // "C:\", or "\" without a drive
  CString GetRoot() const;           // drive + directory
  CString GetFileTitle() const;
  CString GetDescription() const;  // the shell's type name, or empty
  BOOL IsFolder() const;
  bool Exist() const;
  bool IsFilenameValid() const { return CheckValidity(m_szTitle); }
  bool IsFilepathValid() const { return CheckValidity(m_szDirectory); }
  bool IsFilextnValid() const { return CheckValidity(m_szExtension); }

  // Cuts the path to what follows its last backslash; FALSE (path unchanged)
  // without a backslash or when it ends with one. Touches no directory.
  static BOOL RemoveDirectoryA(CString& path);
  // The user's temporary folder followed by the path's file name; answers
  // the folder's length, 0 (path unchanged) when there is none.
  static DWORD ConvertToUserTempPath(CString& path);

 private:
  void Split();
  static bool CheckValidity(const char* part);

  CString m_strPath;
  char m_szDrive[3] = {};
  char m_szDirectory[256] = {};
  char m_szTitle[256] = {};
  char m_szExtension[256] = {};
};
