// A test double of the edition's participation retriever (pnqtfgrt): answers
// the root setting "participation" (a number, 0 when unset) and writes each
// level it is given as a line of "C:\usage.log"; setting "participationset"
// is its answer to a set (1 when unset).
#include "platform/files/files.h"
#include "ui/testing/UsageLog.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" std::int32_t QueryParticipationLevel() {
  return static_cast<std::int32_t>(std::atoi(platform::rootSetting("participation", "0").c_str()));
}

extern "C" std::int32_t SetParticipationLevel(std::int32_t level) {
  ui::testing::appendUsageLine("participation " + std::to_string(level));
  return static_cast<std::int32_t>(std::atoi(platform::rootSetting("participationset", "1").c_str()));
}
