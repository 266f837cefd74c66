// The scan core's companions, the imaging toolkit (iptk) and the data
// director (pnqtDDS): loaded by their full path in the core's own folder,
// never by a bare name, and their objects made through their exports.
// Each is started at its first need and kept for the scan core object's
// life.
#pragma once

#include "platform/base/base.h"
#include "scan/director/DataDirector.h"
#include "scan/toolkit/Iptk.h"

#include <string>

namespace scan {

// The Windows path of the folder of the module holding this code, with its
// backslash ("" when it cannot be read).
std::string coreFolder();
// LoadLibraryA of the file in that folder; null when it cannot be loaded.
HMODULE loadCompanion(const char* fileName);

class ToolkitLink {
 public:
  ToolkitLink() = default;
  ~ToolkitLink();
  ToolkitLink(const ToolkitLink&) = delete;
  ToolkitLink& operator=(const ToolkitLink&) = delete;

  // The toolkit object, or null (the scan core answers SC_ERROR_TOOLKIT).
  CIptk* get();

 private:
  HMODULE module_ = nullptr;
  CIptk* toolkit_ = nullptr;
  DestroyIPTKInstanceFunction destroy_ = nullptr;
  bool tried_ = false;
};

// A send record of the director's, made for one of the core's send records
// and living as long as it: it remembers the document it wrote, so that
// the next page sent with the same record is appended. It holds a use of
// the director's library of its own.
class DirectorRecord {
 public:
  DirectorRecord(HMODULE module, CSendInfo* record, DestroySendInfoInstanceFunction destroy)
      : module_(module), record_(record), destroy_(destroy) {}
  ~DirectorRecord();
  DirectorRecord(const DirectorRecord&) = delete;
  DirectorRecord& operator=(const DirectorRecord&) = delete;
  CSendInfo* get() const { return record_; }

 private:
  HMODULE module_;
  CSendInfo* record_;
  DestroySendInfoInstanceFunction destroy_;
};

class DirectorLink {
 public:
  DirectorLink() = default;
  ~DirectorLink();
  DirectorLink(const DirectorLink&) = delete;
  DirectorLink& operator=(const DirectorLink&) = delete;

  // The director object, or null (the scan core answers SC_ERROR_DATA_DIRECTOR).
  CDataDirector* get();
  // A new record of the director's, or null.
  DirectorRecord* makeRecord();

 private:
  HMODULE module_ = nullptr;
  CDataDirector* director_ = nullptr;
  DestroyDDSInstanceFunction destroy_ = nullptr;
  bool tried_ = false;
};

}  // namespace scan
