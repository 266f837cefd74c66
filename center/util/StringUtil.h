// Lends a writable, NUL-ended copy of a string to interfaces that take a
// non-constant character pointer. The copy belongs to the object and lives
// until its next GetBuffer or its destruction.
#pragma once

#include "platform/classlib/classlib.h"

#include <memory>

class CStringUtil {
 public:
  CStringUtil();
  virtual ~CStringUtil();
  CStringUtil(const CStringUtil&) = delete;
  CStringUtil& operator=(const CStringUtil&) = delete;

  // Exactly the text's length plus one bytes; null when memory runs out.
  char* GetBuffer(const CString& text);

 private:
  int m_nLength = 0;
  std::unique_ptr<char[]> m_pBuffer;
};
