// The running system's version record, read once per process: it tells the
// Windows 9x line from the NT line, which decides whether security
// descriptors are applied and how registry keys are created.
#pragma once

#include "platform/base/base.h"

class OsVersion {
 public:
  static OsVersion& getInstance();
  // Reads the record again (tests choose a system through the root's settings).
  static void reload();

  bool isWindows9x() const { return info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS; }
  bool isWindowsNT() const { return info.dwPlatformId == VER_PLATFORM_WIN32_NT; }
  DWORD getMajorVersion() const { return info.dwMajorVersion; }
  DWORD getMinorVersion() const { return info.dwMinorVersion; }
  DWORD getPlatformId() const { return info.dwPlatformId; }
  // 1 Windows 95, 2 Windows 98, 3 Windows Me, 4 NT 4.0, 5 Windows 2000,
  // 6 Windows XP, 7 Windows Server 2003, 0 any other.
  int getVersionKind() const;

 private:
  OsVersion();
  void fill();

  OSVERSIONINFOA info{};
};
