// CException: exceptions thrown by value or made with new; Delete frees
// only the latter, so that a catcher that calls Delete on whatever it got
// neither leaks nor frees an object it does not own.
#include "platform/classlib/classlib.h"

#include <new>

namespace {
// Set by operator new between the allocation and the constructor of the
// same object (a new-expression runs them back to back on one thread).
thread_local void* allocatedBlock = nullptr;
}  // namespace

void* CException::operator new(std::size_t size) {
  void* block = ::operator new(size);
  allocatedBlock = block;
  return block;
}

void CException::operator delete(void* object) noexcept { ::operator delete(object); }

CException::CException(BOOL autoDelete) : m_bAutoDelete(autoDelete), m_bHeap(false) {
  // Only the object that new made starts at the block (an object built by
  // value meanwhile, say in the new-initializer, leaves the mark alone).
  if (allocatedBlock == static_cast<void*>(this)) {
    m_bHeap = true;
    allocatedBlock = nullptr;
  }
}

// A copy is a new object: it was made with new only if new made it.
CException::CException(const CException& other) : CException(other.m_bAutoDelete) {}

void CException::Delete() {
  if (m_bHeap && m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPSTR buffer, UINT size, UINT* helpId) const {
  if (helpId) *helpId = 0;
  if (buffer && size) buffer[0] = '\0';
  return FALSE;
}

int CException::ReportError(UINT type, UINT messageId) {
  char text[512];
  if (GetErrorMessage(text, sizeof text)) return AfxMessageBox(text, type);
  if (messageId) return AfxMessageBox(messageId, type);
  return AfxMessageBox("An unsupported operation was attempted.", type);
}
