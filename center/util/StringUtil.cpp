/*
 * Gives each request a newly allocated copy and frees the one before it first, so after a failed
 * allocation the object holds neither text nor length.
 */
#include "center/util/StringUtil.h"

#include <cstring>
#include <new>

CStringUtil::CStringUtil() = default;

CStringUtil::~CStringUtil() = default;

char* CStringUtil::GetBuffer(const CString& text) {
  m_pBuffer.reset();
  m_nLength = 0;
  const int length = text.GetLength();
  m_pBuffer.reset(new (std::nothrow) char[static_cast<std::size_t>(length) + 1]);
  if (!m_pBuffer) return nullptr;
  std::memcpy(m_pBuffer.get(), static_cast<LPCSTR>(text), static_cast<std::size_t>(length));
  m_pBuffer[length] = '\0';
  m_nLength = length;
  return m_pBuffer.get();
}
