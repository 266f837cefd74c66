#include "ui/util/CDataRetriever.h"

#include "platform/modules/modules.h"
#include "ui/util/CSpy.h"
#include "ui/util/CompanionLibrary.h"
#include "ui/util/QzvProduct.h"
#include "ui/util/UsageData.h"

CDataRetriever::CDataRetriever() = default;

CDataRetriever::~CDataRetriever() { UnloadDataRetrieverDLL(); }

CString CDataRetriever::GetDataRetrieverFilename() {
  QzvProduct product;
  CString name;
  product.GetSetting("IDO_DATARETRIEVER_FILENAME", name);
  return name;
}

BOOL CDataRetriever::LoadDataRetrieverDLL() {
  UnloadDataRetrieverDLL();
  const CString name = GetDataRetrieverFilename();
  if (name.IsEmpty()) return FALSE;
  m_hRetrieverDLL = util::loadCompanion(name);
  m_bRetrieverLoaded = m_hRetrieverDLL != nullptr;
  return m_bRetrieverLoaded;
}

void CDataRetriever::UnloadDataRetrieverDLL() {
  if (m_hRetrieverDLL) FreeLibrary(m_hRetrieverDLL);
  m_hRetrieverDLL = nullptr;
  m_bRetrieverLoaded = FALSE;
}

int CDataRetriever::GetParticipationLevel() {
  int level = 0;
  if (LoadDataRetrieverDLL()) {
    auto query = reinterpret_cast<QueryParticipationLevelFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(m_hRetrieverDLL, "QueryParticipationLevel")));
    if (query) {
      const int answer = query();
      level = answer == 2 || answer == 3 ? answer : 9;
    }
  }
  UnloadDataRetrieverDLL();
  CSpy spy;
  CString line;
  line.Format("CDataRetriever::GetParticipationLevel()...level = %d", level);
  spy.OutputData(line);
  return level;
}

BOOL CDataRetriever::SetParticipationLevel(int level) {
  const int passed = level == 1 ? 2 : 3;
  if (!LoadDataRetrieverDLL()) return FALSE;
  auto set = reinterpret_cast<SetParticipationLevelFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(m_hRetrieverDLL, "SetParticipationLevel")));
  // A retriever without the setter takes no part: nothing to refuse.
  const BOOL result = set ? set(passed) == 1 : TRUE;
  UnloadDataRetrieverDLL();
  return result;
}
