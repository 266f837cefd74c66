/*
 * Both the copy constructor and assignment go through Copy and drop its result, while lookups scan
 * from the front.
 */
#include "center/util/imaging/IntArray.h"

#include <new>

CIntArray::CIntArray() = default;

CIntArray::CIntArray(CIntArray& other) { Copy(other); }

CIntArray::~CIntArray() = default;

CIntArray& CIntArray::operator=(CIntArray& other) {
  if (&other != this) Copy(other);
  return *this;
}

int CIntArray::Find(int value) const {
  for (int i = 0; i < m_array.GetSize(); ++i) {
    if (m_array.GetAt(i) == value) return i;
  }
  return -1;
}

int CIntArray::Copy(CIntArray& src) {
  int result = 1;
  const int size = src.m_array.GetSize();
  for (int i = 0; i < size; ++i) {
    try {
      // SetAtGrow lengthens the array when i lies past its end, so the target need not be sized
      // beforehand.
      m_array.SetAtGrow(i, src.m_array.ElementAt(i));
    } catch (const std::bad_alloc&) {
      result = 0;
    }
  }
  // A longer array keeps none of its tail.
  m_array.SetSize(size);
  return result;
}
