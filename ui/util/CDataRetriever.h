// Tells and sets the user's participation in usage-data collection through
// the edition's retriever library ("IDO_DATARETRIEVER_FILENAME"), loaded for
// each call from the utility library's folder only.
#pragma once

#include "platform/classlib/classlib.h"

class CDataRetriever {
 public:
  CDataRetriever();
  virtual ~CDataRetriever();
  CDataRetriever(const CDataRetriever&) = delete;
  CDataRetriever& operator=(const CDataRetriever&) = delete;

  // 2 or 3 as the retriever answers, 9 for any other answer, 0 without one.
  int GetParticipationLevel();
  // Passes 2 for level 1 and 3 otherwise.
  BOOL SetParticipationLevel(int level);

 private:
  CString GetDataRetrieverFilename();
  BOOL LoadDataRetrieverDLL();
  void UnloadDataRetrieverDLL();

  HMODULE m_hRetrieverDLL = nullptr;
  BOOL m_bRetrieverLoaded = FALSE;
};
