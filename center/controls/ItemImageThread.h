// The file list's thumbnail worker: a thread of the class library that
// waits for work or stop, and for each piece of work runs the list's
// loading pass (CGUIListCtrl::LoadImageThreadFunc), which makes the
// thumbnails of the items around the visible page. The list creates it
// suspended, hands it the events and itself, starts it, and stops and joins
// it before the list goes.
#pragma once

#include "platform/classlib/classlib.h"

class CGUIListCtrl;

class CItemImageThread : public CWinThread {
  DECLARE_DYNCREATE(CItemImageThread)

 public:
  CItemImageThread();
  ~CItemImageThread() override;

  BOOL InitInstance() override { return TRUE; }
  // -1 without a list; 0 once stop is signalled.
  int Run() override;

  HANDLE m_hStop = nullptr;
  HANDLE m_hWork = nullptr;
  HANDLE m_hDone = nullptr;
  HANDLE m_hCancel = nullptr;
  CGUIListCtrl* m_pList = nullptr;
};
