// A list of file or program names kept twice: as full strings, and packed
// into one buffer of NUL-ended names, each cut to a maximum length, as the
// device's operator panel takes its list of destinations. The application
// list builds the panel's list with it; the tasks keep the image files of a
// job in it and split a file dialog's multiple selection with it.
#pragma once

#include "platform/classlib/classlib.h"

class CAIOFileList {
 public:
  CAIOFileList();
  virtual ~CAIOFileList();
  CAIOFileList(const CAIOFileList&) = delete;
  CAIOFileList& operator=(const CAIOFileList&) = delete;

  // 0: no limit. A negative length is kept as 0 and packs nothing.
  void SetMaxNameLen(int length);
  void SetMaxListSize(int size);
  // Nonzero: the panel shows its own list, and the packed list is sent
  // empty. 0 also empties the packed buffer (the names stay).
  void SetIsDBCS(int isDBCS);

  // 1, or 0 for an empty name or when memory runs out (the full name is
  // kept even then).
  int Add(const CString& name);
  // String `id` of the current resource module; 0 when there is none.
  int Add(int id);
  // Names separated by NULs, ended by an empty name, as the multiple
  // selection of a file dialog gives them.
  int CreateFileList(CString names);
  int CheckFileNameInList(const CString& name);
  CString GetFileName(int index);
  int GetNumberOfFiles();
  int GetBufferSize();
  // The packed names with a closing NUL (count 0), or the first `count`
  // names and the closing NUL; null when memory runs out. Valid until the
  // list changes.
  BYTE* GetFileList(int count);
  void RemoveAll();

 private:
  CByteArray m_PackedList;
  CByteArray m_ShortList;
  int m_nMaxNameLen = 0;
  int m_nWritePosition = 0;
  int m_nMaxListSize = 0;
  int m_nCount = 0;
  int m_bIsDBCS = 0;
  CStringArray m_Names;
};
