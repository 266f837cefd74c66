#include "center/app/shell/AIOGuiLog.h"

void CAIOGuiLog::Write(const CString& text) {
  AddTimeStamp();
  // The text as it stands: the log's entries carry their own line ends.
  m_strBuffer += text;
  WriteBuffer();
  m_strBuffer.Empty();
}
