// The class library's threads and locks (part of classlib.h; include
// that): AfxBeginThread for worker functions and for CWinThread classes
// made by name, and the synchronisation objects with CSingleLock.
#pragma once

using AFX_THREADPROC = UINT (*)(LPVOID parameter);

// A worker: `procedure(parameter)` on a new thread; its result is the
// thread's exit code. A CWinThread class (made with its run-time class's
// CreateObject, so DECLARE_DYNCREATE): InitInstance on the new thread, then
// Run (or ExitInstance when InitInstance answered FALSE). With
// CREATE_SUSPENDED in `flags` the thread waits for ResumeThread (the
// caller can clear m_bAutoDelete first); an auto-deleting thread object
// deletes itself when the thread ends. NULL when the thread cannot be made
// (or the class is not a creatable CWinThread).
CWinThread* AfxBeginThread(AFX_THREADPROC procedure, LPVOID parameter, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD flags = 0, LPSECURITY_ATTRIBUTES security = nullptr);
CWinThread* AfxBeginThread(const CRuntimeClass* threadClass, int priority = THREAD_PRIORITY_NORMAL, UINT stackSize = 0,
                           DWORD flags = 0, LPSECURITY_ATTRIBUTES security = nullptr);

// ===================================================== synchronisation

class CSyncObject : public CObject {
 public:
  ~CSyncObject() override;
  CSyncObject(const CSyncObject&) = delete;
  CSyncObject& operator=(const CSyncObject&) = delete;
  // TRUE when taken within `timeout` milliseconds.
  virtual BOOL Lock(DWORD timeout = INFINITE);
  virtual BOOL Unlock() = 0;
  operator HANDLE() const { return m_hObject; }

  HANDLE m_hObject = nullptr;

 protected:
  CSyncObject() = default;
};

class CMutex : public CSyncObject {
 public:
  explicit CMutex(BOOL initiallyOwn = FALSE, LPCSTR name = nullptr, LPSECURITY_ATTRIBUTES security = nullptr);
  BOOL Unlock() override { return ::ReleaseMutex(m_hObject); }
};

class CEvent : public CSyncObject {
 public:
  explicit CEvent(BOOL initiallySet = FALSE, BOOL manualReset = FALSE, LPCSTR name = nullptr,
                  LPSECURITY_ATTRIBUTES security = nullptr);
  BOOL SetEvent() { return ::SetEvent(m_hObject); }
  BOOL ResetEvent() { return ::ResetEvent(m_hObject); }
  BOOL Unlock() override { return TRUE; }
};

// A lock of this process's threads; the owner may take it again.
class CCriticalSection : public CSyncObject {
 public:
  CCriticalSection() { ::InitializeCriticalSection(&m_sect); }
  ~CCriticalSection() override { ::DeleteCriticalSection(&m_sect); }
  BOOL Lock(DWORD timeout = INFINITE) override;
  BOOL Unlock() override { return ::LeaveCriticalSection(&m_sect), TRUE; }
  CRITICAL_SECTION m_sect{};
};

// Holds a sync object for a scope: the destructor unlocks what Lock took.
class CSingleLock {
 public:
  explicit CSingleLock(CSyncObject* object, BOOL initialLock = FALSE);
  ~CSingleLock() { Unlock(); }
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;
  BOOL Lock(DWORD timeout = INFINITE);
  BOOL Unlock();
  BOOL IsLocked() const { return m_bAcquired; }

 private:
  CSyncObject* m_pObject;
  BOOL m_bAcquired = FALSE;
};
