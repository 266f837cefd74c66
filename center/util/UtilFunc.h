// The helpers the center's tasks, controls, dialogs and program share: the
// user's and the system's folders, path texts, the expansion of folder
// placeholders in stored command lines, registry texts, the last "save to"
// folder and the default folder of the center, this edition's printer among
// the installed ones, the size of a scan, and scan-core memory statuses as
// task results. Every operation is static.
//
// Buffers: a folder function fills the caller's buffer of `size` bytes and
// answers 0 when its answer does not fit; functions without a size take a
// buffer of MAX_PATH bytes, and write no more than that.
#pragma once

#include "center/util/AIOTypes.h"
#include "platform/classlib/classlib.h"
#include "platform/registry/registry.h"

class CUtilFunc : public CObject {
  DECLARE_DYNCREATE(CUtilFunc)

 public:
  CUtilFunc();

  // ---- folders: 1, or 0 on failure
  // "c:\" first; then the shell's program-files folder (made when missing),
  // else the registry's "ProgramFilesDir".
  static int GetProgramFilesDirectory(char* buffer, int size);
  static int GetMyDocumentsDirectory(char* buffer, int size);
  static int GetMyPicturesDirectory(char* buffer, int size);
  // The registry's "ProgramFilesDir"; the buffer untouched when it is missing.
  static void GetProgramFilesFolderFromRegistry(char* buffer, unsigned size);
  static int GetSystem32Directory(char* buffer, int size);
  // "C:" of the Windows folder (empty when it cannot be read); always 1.
  static int GetRootDirectory(char* buffer, int size);
  // <program files>\<"SM_AccessoriesName">\, and the same below "Windows NT".
  static int GetAccessoriesDirectory(char* buffer, int size);
  static int GetAccessories_NTDirectory(char* buffer, int size);
  // The default e-mail program's name and its open command, expanded; each
  // output (MAX_PATH bytes) may be null.
  static void GetDefaultEmailApplication(char* name, char* command);
  // The folder (with its backslash) of the center program loaded in this
  // process; 0 and `folder` untouched in any other process.
  static int GetAIOPath(CString& folder);

  // ---- paths and texts
  static void GetFileName(char* path, char* out);
  // The extension with its point, or empty.
  static void GetFileExt(char* path, char* extension, unsigned short unused);
  static void RemoveChar(char* text, char c);
  // "C:\a\b\" and "C:\a\b.exe" both give "C:\a\"; "C:" stays.
  static void MovePathBackward(char* path);
  // Cuts at the last point anywhere; 0 without one.
  static int RemoveFileExt(char* path);
  static char* AddBackSlashToString(char* text);
  // 1 when the file opens for reading (a folder does not).
  static int IsFileExist(char* path);
  // Expands one folder placeholder ("%WINDOWS%", "%APPDIR%" ...) in place;
  // the path stays as it is when the result would not fit MAX_PATH. 0.
  static int ConvertPathName(char* path);
  // A REG_SZ or REG_EXPAND_SZ value of up to 255 bytes into `out` (256).
  static int GetRegValString(HKEY root, char* key, char* value, char* out);
  // The file's small shell icon, for the caller to destroy.
  static HICON GetIcon(const char* path);
  // Appends what fits of `src` (at most `count` bytes unless all ones)
  // without splitting a two-byte character; 0 for a null text.
  static int SafeAppend(char* dst, const char* src, unsigned size, unsigned count);

  // ---- the center's settings
  static int GetSaveToDir(CString& dir);
  static int UpdateSaveToDir(CString& dir);
  // "DefaultDir" when it names something that exists, else the pictures folder.
  static void GetDefaultDirectory(CString& dir);
  static int GetFriendlyNameFromRegistry(char* name);
  // This edition's printer: one whose driver is named the edition's
  // product name (case counts). "TestPrinterToUse" when set (1); otherwise
  // the last matching local printer's name, and the number of matches.
  static int GetPrinterFriendlyName(char* name);
  // The default printer's name when it is this edition's printer; 0 and
  // nothing written otherwise.
  static int GetDefaultPrinterName(char* name);
  static int IsCurrentPrinter(char* name);
  static int Is9xOS();
  // Records one usage item for the attached printer's serial number.
  static void LogCATSData(unsigned short item);

  // ---- scans and results
  // The scan's bytes (-1 for an unknown intent); `size` in `unit`s.
  static long double CreateFileSize(float width, float height, AIO_COLOR_INTENT intent, int resolution, double& size,
                                    FILE_SIZE_UNIT& unit);
  static AIO_COLOR_INTENT ConvertScanIntentToColorIntent(AIO_SCAN_INTENT intent);
  static AIO_TASK_RESULT TranslateMemoryStatus(long status);
  static int IsHResultMemErr(long status);
  static int IsTaskResultMemErr(AIO_TASK_RESULT result);
  // Frees a block of operator new and clears the pointer.
  static void SafeDelete(void** pointer);

 protected:
  ~CUtilFunc() override;
};
