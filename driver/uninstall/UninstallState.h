// What one run of the uninstaller knows (the program is single-threaded and
// runs once): the resource library, the model's printers chosen for
// removal, whether the run is a full uninstall, the INF files and the
// driver's file list. Made by the sequence and passed to every step.
#pragma once

#include "driver/uninstall/ResourceTexts.h"
#include "platform/base/base.h"

#include <string>
#include <vector>

struct HWND__;

namespace uninstall {

struct PrinterRecord {
  std::string name;
  std::string driver;
  std::string datatype;
};

// One file of the driver's list; a shared file is never deleted.
struct FileListEntry {
  std::string name;
  bool shared = false;
};

struct UninstallState {
  HINSTANCE instance = nullptr;
  HMODULE resources = nullptr;
  // MB_RIGHT | MB_RTLREADING for right-to-left languages, else 0.
  UINT messageStyle = 0;
  // False once the user chose fewer printers than the model has: only
  // those print queues and their settings go.
  bool fullUninstall = true;
  // The printers to remove (all of the model's, or the user's choice, in
  // that order) and how many the model has; all local printers of any
  // driver.
  std::vector<PrinterRecord> printers;
  DWORD modelPrinterCount = 0;
  DWORD allPrinterCount = 0;
  // The names of the INF folder's INF files (full uninstall only) and the
  // model's printer INF among them (full path, or empty).
  std::vector<std::string> infList;
  std::string printerInf;
  std::string language = "english";
  // The driver's files; `hasFileList` is false when the driver's record
  // or its dependent files are missing.
  std::vector<FileListEntry> fileList;
  bool hasFileList = false;
  HWND__* progressWindow = nullptr;

  ResourceTexts texts() const { return ResourceTexts(resources); }
};

}  // namespace uninstall
