/*
 * Pairs a single BeginWaitCursor with a single EndWaitCursor, however often Show runs.
 */
#include "center/tasks/TaskWaitCursor.h"

CTaskWaitCursor::~CTaskWaitCursor() {
  if (m_bShown) m_target.EndWaitCursor();
}

void CTaskWaitCursor::Show() {
  if (m_bShown) {
    m_target.RestoreWaitCursor();
    return;
  }
  m_target.BeginWaitCursor();
  m_bShown = true;
}
