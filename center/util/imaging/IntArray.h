// A growable array of integers with a lookup; the original-size combo box
// of the controls keeps the scan sizes it may offer in one.
#pragma once

#include "platform/classlib/classlib.h"

class CIntArray {
 public:
  CIntArray();
  CIntArray(CIntArray& other);
  virtual ~CIntArray();
  CIntArray& operator=(CIntArray& other);

  CArray<int, int&>* GetArray() { return &m_array; }
  // The index of the first element equal to `value`, -1 when there is none.
  int Find(int value) const;

 protected:
  // Makes this array equal to `src`; 0 when memory ran out for an element
  // (that element is skipped), else 1.
  int Copy(CIntArray& src);

 private:
  CArray<int, int&> m_array;
};
