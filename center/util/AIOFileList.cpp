/*
 * Keeps each added name twice: whole in m_Names, and cut to the limit and NUL-ended in a packed
 * buffer whose next free byte is m_nWritePosition. GetFileList closes that buffer, or copies its
 * first names to m_ShortList, and returns a pointer into the object's own storage. RemoveAll
 * empties only the packed side, so lookups and the count carry on.
 */
#include "center/util/AIOFileList.h"

#include <new>
#include <stdexcept>

CAIOFileList::CAIOFileList() = default;

CAIOFileList::~CAIOFileList() = default;

void CAIOFileList::SetMaxNameLen(int length) { m_nMaxNameLen = length; }

void CAIOFileList::SetMaxListSize(int size) { m_nMaxListSize = size; }

void CAIOFileList::SetIsDBCS(int isDBCS) {
  m_bIsDBCS = isDBCS;
  if (!isDBCS) RemoveAll();
}

int CAIOFileList::Add(const CString& name) {
  if (name.IsEmpty()) return 0;
  int length = name.GetLength();
  if (m_nMaxNameLen != 0 && m_nMaxNameLen < length) length = m_nMaxNameLen;
  // A negative limit packs no byte of this name and is no limit after it.
  if (m_nMaxNameLen < 0) m_nMaxNameLen = 0;
  int result = 1;
  try {
    for (int i = 0; i < length; ++i) m_PackedList.SetAtGrow(m_nWritePosition++, static_cast<BYTE>(name[i]));
    m_PackedList.SetAtGrow(m_nWritePosition++, 0);
  } catch (const std::bad_alloc&) {
    result = 0;
  } catch (const std::length_error&) {
    result = 0;
  }
  try {
    m_Names.Add(name);
  } catch (const std::bad_alloc&) {
    result = 0;
  }
  ++m_nCount;
  return result;
}

int CAIOFileList::Add(int id) {
  CString name;
  if (!name.LoadString(static_cast<UINT>(id))) return 0;
  return Add(name);
}

int CAIOFileList::CreateFileList(CString names) {
  names += '\0';
  const int length = names.GetLength();
  int added = 0;
  for (int at = 0; at < length;) {
    int end = at;
    while (end < length && names[end] != '\0') ++end;
    // For "a", NUL, "b", NUL the appended NUL makes five characters: the names start at 0 and 2,
    // and the empty one at 4 stops the loop.
    if (end == at) break;  // the empty name that ends the list
    // Names added before a failure stay in the list.
    if (!Add(names.Mid(at, end - at))) return 0;
    ++added;
    at = end + 1;
  }
  return added > 0 ? 1 : 0;
}

int CAIOFileList::CheckFileNameInList(const CString& name) {
  for (int i = 0; i < m_Names.GetSize(); ++i)
    if (m_Names[i].CompareNoCase(name) == 0) return 1;
  return 0;
}

CString CAIOFileList::GetFileName(int index) {
  if (index < 0 || index >= m_Names.GetSize()) return CString();
  return m_Names.GetAt(index);
}

int CAIOFileList::GetNumberOfFiles() { return m_nCount; }

int CAIOFileList::GetBufferSize() { return m_PackedList.GetSize(); }

BYTE* CAIOFileList::GetFileList(int count) {
  try {
    // The packed names are dropped for good here; one NUL plus the closing one makes the two-byte
    // empty list.
    if (m_bIsDBCS) {
      RemoveAll();
      m_PackedList.SetAtGrow(m_nWritePosition++, 0);
    }
    // The closing NUL; a later Add writes over it.
    m_PackedList.SetAtGrow(m_nWritePosition, 0);
    if (count <= 0) return m_PackedList.GetData();
    m_ShortList.RemoveAll();
    int names = 0;
    // Each NUL ends a name, so a count above the number held simply copies them all.
    for (int i = 0; i < m_nWritePosition && names < count; ++i) {
      const BYTE byte = m_PackedList[i];
      m_ShortList.Add(byte);
      if (byte == 0) ++names;
    }
    m_ShortList.Add(0);
    return m_ShortList.GetData();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void CAIOFileList::RemoveAll() {
  m_PackedList.RemoveAll();
  m_nWritePosition = 0;
}
