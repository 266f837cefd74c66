// File helpers of the center: name parts, file-type tests, temporary file
// names, and shell copies and moves with the rules that turn a move into a
// copy when the source cannot or must not be removed (a network or CD
// drive, a read-only file). Every operation is static; the class is never
// made.
#pragma once

#include "center/util/AIOTypes.h"
#include "platform/classlib/classlib.h"

class CFileUtilFunc {
 public:
  CFileUtilFunc(const CFileUtilFunc&) {}
  CFileUtilFunc& operator=(const CFileUtilFunc&) { return *this; }

  // A file-system search finds something (wildcards allowed, folders count).
  static int IsFileExist(CString path);
  // The text after the last point; 0 (untouched) without one.
  static int GetFileExtension(CString path, CString& extension);
  static int GetFileName(CString path, CString& name);
  static int GetFileNameWithExt(const CString& path, CString& name);
  static int GetDirFromPath(const CString& path, CString& dir);
  static AIO_FILENAME_STATUS IsValidName(CString name);
  static int IsSameFileType(const CString& first, const CString& second);
  static int IsDocFileType(const CString& path);
  static int IsDocMgrApp(const CString& path);
  static int IsReadOnly(const CString& path);
  static int IsUnmappedNetwork(const CString& path);
  static int TestDriveType(const CString& path, unsigned type);
  // Shell operation codes: a move (FO_MOVE) becomes a copy (FO_COPY).
  static unsigned CheckNetworkForCopyOrMove(const CString& path, unsigned operation);
  static unsigned CheckCDROMForCopyOrMove(const CString& path, unsigned operation);
  static unsigned CheckReadOnlyForCopyOrMove(const CString& path, unsigned operation);
  static unsigned CheckDirForCopyOrMove(const CString& to, const CString& from, unsigned operation);
  // One shell operation of one source onto one target; 1 on success.
  static int ShellFileOperation(CString to, CString from, unsigned operation);
  // A new file "TempImage<n>.<ext>" in the temporary folder (else the
  // pictures folder), made empty so that no other caller takes the name;
  // the caller writes over it. 0 when none can be made.
  static int GetTempFilePath(CString& path, CString extension);
  // Deletes each file (failures ignored) and empties the list; 1.
  static int DeleteFiles(CStringList* files);
  // Saves the image as a new temporary BMP file (GetTempFilePath) through
  // the imaging toolkit, `path` its name; 0 and an empty `path` when it
  // cannot, no file left behind.
  static int SaveDIBToTempFile(void* dib, CString& path);

 private:
  CFileUtilFunc() = default;
  virtual ~CFileUtilFunc() = default;
};
