// AfxBeginThread and the synchronisation objects on the kernel module.
#include "platform/classlib/classlib.h"

#include "platform/kernel/kernel.h"

// Used to set the new thread's object in threadStart, and to save and restore the creator's around
// construction.
void AfxBindThreadObject(CWinThread* thread);
CWinThread* AfxBoundThreadObject();

namespace {

// Runs on the new thread with its CWinThread as argument. A worker procedure takes precedence;
// otherwise InitInstance decides between Run and going straight to ExitInstance.
DWORD threadStart(LPVOID argument) {
  auto* thread = static_cast<CWinThread*>(argument);
  // Bound before any user code, so AfxGetThread answers this object inside the procedure or
  // InitInstance.
  AfxBindThreadObject(thread);
  UINT code = 0;
  if (thread->m_pfnThreadProc) {
    code = thread->m_pfnThreadProc(thread->m_pThreadParams);
  } else if (thread->InitInstance()) {
    code = static_cast<UINT>(thread->Run());
  } else {
    code = static_cast<UINT>(thread->ExitInstance());
  }
  // Unbound before the delete, so the thread never refers to a freed object. The exit code is in a
  // local for the same reason.
  AfxBindThreadObject(nullptr);
  if (thread->m_bAutoDelete) delete thread;
  return code;
}

// Owns the object until it succeeds: on failure it is deleted and NULL is returned.
CWinThread* begin(CWinThread* thread, int priority, UINT stackSize, DWORD flags, LPSECURITY_ATTRIBUTES security) {
  // Suspended whatever the caller asked for, so the priority is set before the thread runs and the
  // object cannot delete itself while it is used here.
  if (!thread->CreateThread(flags | CREATE_SUSPENDED, stackSize, security)) {
    // Saved because the destructor may change the last error.
    const DWORD error = GetLastError();
    delete thread;
    SetLastError(error);
    return nullptr;
  }
  thread->SetThreadPriority(priority);
  // After this an auto-deleting object may already be gone. A caller that needs the pointer passes
  // CREATE_SUSPENDED, clears m_bAutoDelete and resumes the thread itself.
  if (!(flags & CREATE_SUSPENDED)) thread->ResumeThread();
  return thread;
}

}  // namespace

CWinThread::CWinThread(UINT (*procedure)(LPVOID), LPVOID parameter) : CWinThread() {
  m_pfnThreadProc = procedure;
  m_pThreadParams = parameter;
}

BOOL CWinThread::CreateThread(DWORD flags, UINT stackSize, LPSECURITY_ATTRIBUTES security) {
  // One object stands for one thread; a second call would overwrite the first handle.
  if (m_hThread) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  // Always made suspended: the id and handle are stored before the thread
  // runs, since an auto-deleting thread may free this object at any time
  // after it started.
  DWORD id = 0;
  HANDLE handle = ::CreateThread(security, stackSize, &threadStart, this, CREATE_SUSPENDED, &id);
  if (!handle) return FALSE;
  m_hThread = handle;
  m_nThreadID = id;
  if (!(flags & CREATE_SUSPENDED)) ::ResumeThread(handle);
  return TRUE;
}

DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }
DWORD CWinThread::SuspendThread() { return ::SuspendThread(m_hThread); }
BOOL CWinThread::SetThreadPriority(int priority) { return ::SetThreadPriority(m_hThread, priority); }
int CWinThread::GetThreadPriority() { return ::GetThreadPriority(m_hThread); }

CWinThread* AfxBeginThread(AFX_THREADPROC procedure, LPVOID parameter, int priority, UINT stackSize, DWORD flags,
                           LPSECURITY_ATTRIBUTES security) {
  if (!procedure) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  CWinThread* const creators = AfxBoundThreadObject();
  auto* thread = new CWinThread(procedure, parameter);
  // The constructor binds the object to a creator that had none; it
  // belongs to the new thread.
  AfxBindThreadObject(creators);
  return begin(thread, priority, stackSize, flags, security);
}

CWinThread* AfxBeginThread(const CRuntimeClass* threadClass, int priority, UINT stackSize, DWORD flags,
                           LPSECURITY_ATTRIBUTES security) {
  // The derivation check is what makes the static_cast below valid.
  if (!threadClass || !threadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  CWinThread* const creators = AfxBoundThreadObject();
  CObject* made = threadClass->CreateObject();
  // Restored before the null check, so the failing path leaves the creator's binding unchanged
  // too.
  AfxBindThreadObject(creators);
  if (!made) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return begin(static_cast<CWinThread*>(made), priority, stackSize, flags, security);
}

// ===================================================== synchronisation

CSyncObject::~CSyncObject() {
  if (m_hObject) ::CloseHandle(m_hObject);
}

// Without a handle this answers FALSE at once instead of waiting.
BOOL CSyncObject::Lock(DWORD timeout) { return m_hObject && ::WaitForSingleObject(m_hObject, timeout) == WAIT_OBJECT_0; }

CMutex::CMutex(BOOL initiallyOwn, LPCSTR name, LPSECURITY_ATTRIBUTES security) {
  m_hObject = ::CreateMutexA(security, initiallyOwn, name);
}

CEvent::CEvent(BOOL initiallySet, BOOL manualReset, LPCSTR name, LPSECURITY_ATTRIBUTES security) {
  // CreateEventA takes manual reset before the initial state, the reverse of this constructor.
  m_hObject = ::CreateEventA(security, manualReset, initiallySet, name);
}

BOOL CCriticalSection::Lock(DWORD timeout) {
  // A critical section has no time-out: INFINITE waits, else one try.
  if (timeout == INFINITE) return ::EnterCriticalSection(&m_sect), TRUE;
  return ::TryEnterCriticalSection(&m_sect);
}

CSingleLock::CSingleLock(CSyncObject* object, BOOL initialLock) : m_pObject(object) {
  if (initialLock) Lock();
}

BOOL CSingleLock::Lock(DWORD timeout) {
  // A repeated Lock takes no second count, so one Unlock always matches it.
  if (m_bAcquired) return TRUE;
  m_bAcquired = m_pObject && m_pObject->Lock(timeout);
  return m_bAcquired;
}

BOOL CSingleLock::Unlock() {
  if (!m_bAcquired) return TRUE;
  // Cleared first, so the destructor does nothing after an explicit Unlock.
  m_bAcquired = FALSE;
  return m_pObject->Unlock();
}
