#include "export/Common/OsVersion.h"

#include "export/Common/Win32Exception.h"

OsVersion::OsVersion() { fill(); }

void OsVersion::fill() {
  OSVERSIONINFOA record{};
  record.dwOSVersionInfoSize = sizeof(record);
  if (!GetVersionExA(&record)) THROW_WIN32("OsVersion::OsVersion(): GetVersionEx failed", GetLastError());
  info = record;
}

OsVersion& OsVersion::getInstance() {
  static OsVersion instance;
  return instance;
}

void OsVersion::reload() { getInstance().fill(); }

int OsVersion::getVersionKind() const {
  const DWORD major = info.dwMajorVersion;
  const DWORD minor = info.dwMinorVersion;
  if (isWindows9x() && major == 4) {
    if (minor == 0) return 1;
    if (minor == 10) return 2;
    if (minor == 90) return 3;
  }
  if (isWindowsNT()) {
    if (major == 4 && minor == 0) return 4;
    if (major == 5 && minor == 0) return 5;
    if (major == 5 && minor == 1) return 6;
    if (major == 5 && minor == 2) return 7;
  }
  return 0;
}
