/*
 * Keeps template pointers in a linked list reached by index, and holds at most one rendered page,
 * which is freed before the next is made and on destruction unless ReleaseDIB has handed it away.
 */
#include "center/util/templates/FilledTemplateList.h"

#include "center/util/templates/QZVTemplateDIB.h"

#include <new>

// 10 is the block size: the list allocates its nodes ten at a time.
CFilledTemplateList::CFilledTemplateList() : CTypedPtrList<CPtrList, QZVTemplate*>(10) {}

CFilledTemplateList::~CFilledTemplateList() { FreeDIB(); }

int CFilledTemplateList::Add(QZVTemplate* t) {
  try {
    AddTail(t);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int CFilledTemplateList::IsValidIndex(int index) const { return index >= 0 && index < GetCount() ? 1 : 0; }

QZVTemplate* CFilledTemplateList::GetTemplateAt(int index) {
  if (!IsValidIndex(index)) return nullptr;
  return GetAt(FindIndex(index));
}

int CFilledTemplateList::SetAt(QZVTemplate* t, int index) {
  if (!IsValidIndex(index)) return 1;
  CTypedPtrList<CPtrList, QZVTemplate*>::SetAt(FindIndex(index), t);
  return 0;
}

HGLOBAL CFilledTemplateList::GetFilledTemplateDIB(int index) {
  // Runs before the index is checked, so a bad index also drops the page held so far.
  FreeDIB();
  QZVTemplate* t = GetTemplateAt(index);
  if (t == nullptr) return nullptr;
  CQZVTemplateDIB renderer;
  m_hDib = renderer.CreateTemplateDIB(t);
  return m_hDib;
}

void CFilledTemplateList::FreeDIB() {
  if (m_hDib != nullptr) ::GlobalFree(m_hDib);
  m_hDib = nullptr;
}

HGLOBAL CFilledTemplateList::ReleaseDIB() {
  HGLOBAL page = m_hDib;
  m_hDib = nullptr;
  return page;
}
