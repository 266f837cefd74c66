/*
 * Reads INI values through the profile-string API and sets a missing file apart from a missing
 * key. The default text is fetched once, when the object is built, and every read hands it to the
 * API. The two-key read then compares its first result with that text to decide whether to try
 * again. The phone-number lookup builds a path and a locale key and ends in that two-key read.
 */
#include "ui/util/QzvIniFile.h"

#include "platform/files/files.h"
#include "ui/util/CompanionLibrary.h"
#include "ui/util/QzvProduct.h"
#include "ui/util/UtilityExports.h"

#include <cstring>
#include <string>

QzvIniFile::QzvIniFile() {
  QzvProduct product;
  product.GetSetting("IDO_DEFAULTSTRING", m_strDefault);
}

QzvIniFile::~QzvIniFile() = default;

CString QzvIniFile::ReadKey(const CString& file, const CString& key, const CString& section) {
  GetPrivateProfileStringA(section, key, m_strDefault, m_szReturned, sizeof m_szReturned, file);
  return CString(m_szReturned, static_cast<int>(strnlen(m_szReturned, sizeof m_szReturned)));
}

CString QzvIniFile::ReadINI(CString file, CString key, CString section) {
  m_bFileExists = m_FileFind.FindFile(file);
  m_FileFind.Close();
  m_strValue = m_bFileExists ? ReadKey(file, key, section) : CString();
  return m_strValue;
}

CString QzvIniFile::ReadINI(CString file, CString key, CString section, CString secondKey) {
  ReadINI(file, key, section);
  // A stored value equal to the default text counts as missing too.
  if (m_bFileExists && m_strValue == m_strDefault) m_strValue = ReadKey(file, secondKey, section);
  return m_strValue;
}

CString SuppliesPhoneNumber(const CString& fileName, const CString& section, const CString& fallbackKey) {
  // A name from the edition must not walk out of the driver's folder.
  if (!util::isBareFileName(fileName)) return CString();
  char system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(system, sizeof system);
  if (length == 0 || length >= sizeof system) return CString();
  char locale[16] = {};
  char language[64] = {};
  Get32CountryLanguage(locale, language);
  // Drops the first four characters: "00000409" gives "  0x0409", while a text under eight
  // characters leaves just "  0x".
  const std::string key = std::string("  0x") + (std::strlen(locale) >= 8 ? locale + 4 : "");
  QzvIniFile ini;
  return ini.ReadINI(
      CString((std::string(system, length) + "\\spool\\drivers\\w32x86\\3\\" + static_cast<LPCSTR>(fileName)).c_str()),
      CString(key.c_str()), section, fallbackKey);
}
