// Reads one key of an INI file (preload files of a maker's installation,
// phone-number and user-guide files named by options). A missing key or
// section reads as the edition's default text (option "IDO_DEFAULTSTRING"),
// a missing file as an empty text; values are cut to 255 characters.
// Callers pass full paths.
#pragma once

#include "platform/classlib/classlib.h"

class QzvIniFile {
 public:
  QzvIniFile();
  virtual ~QzvIniFile();
  QzvIniFile(const QzvIniFile&) = delete;
  QzvIniFile& operator=(const QzvIniFile&) = delete;

  // Note the order: file, key, section.
  CString ReadINI(CString file, CString key, CString section);
  // When `key` reads as the default text, `secondKey` of the same section.
  CString ReadINI(CString file, CString key, CString section, CString secondKey);

 private:
  CString ReadKey(const CString& file, const CString& key, const CString& section);

  char m_szReturned[256] = {};
  CString m_strDefault;
  CString m_strValue;
  CFileFind m_FileFind;
  BOOL m_bFileExists = FALSE;
};

// The supplies telephone number of the user's locale from the printer
// driver's INI file `fileName` (a bare name in the driver's folder of the
// system directory): the key of two blanks, "0x" and the locale's last four
// hexadecimal digits in `section`, else `fallbackKey`. Empty when the name
// is not bare or the file is missing.
CString SuppliesPhoneNumber(const CString& fileName, const CString& section, const CString& fallbackKey);
