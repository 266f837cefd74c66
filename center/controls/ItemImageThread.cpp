#include "center/controls/ItemImageThread.h"

#include "center/controls/GUIListCtrl.h"

IMPLEMENT_DYNCREATE(CItemImageThread, CWinThread)

CItemImageThread::CItemImageThread() = default;

CItemImageThread::~CItemImageThread() = default;

int CItemImageThread::Run() {
  if (!m_pList) return -1;
  const HANDLE waits[] = {m_hStop, m_hWork};
  for (;;) {
    const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    if (woke != WAIT_OBJECT_0 + 1) {
      SetEvent(m_hDone);
      return 0;
    }
    // A cancel left from before this piece of work is not for it.
    WaitForSingleObject(m_hCancel, 0);
    m_pList->LoadImageThreadFunc();
    SetEvent(m_hDone);
  }
}
