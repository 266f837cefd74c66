#include "center/app/shell/AIOGuiLog.h"

void CAIOGuiLog::Write(const CString& text) {
  AddTimeStamp();
  AddToBuffer(text);
  WriteBuffer();
  m_strBuffer.Empty();
}
