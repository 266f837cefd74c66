#include "ui/util/QzvIniFile.h"

#include "platform/files/files.h"
#include "ui/util/QzvProduct.h"

#include <cstring>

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
  if (m_bFileExists && m_strValue == m_strDefault) m_strValue = ReadKey(file, secondKey, section);
  return m_strValue;
}
