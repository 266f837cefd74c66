#include "export/Common/BasicDll.h"

#include "export/Common/CriticalSection.h"
#include "platform/base/NeverDestroyed.h"

#include <map>

namespace {

// Handles destroyed at exit or at unload still count themselves off: the
// table and its lock outlive every other static.
CriticalSection& tableLock() {
  static platform::NeverDestroyed<CriticalSection> lock;
  return lock.get();
}

std::map<HMODULE, int>& users() {
  static platform::NeverDestroyed<std::map<HMODULE, int>> table;
  return table.get();
}

}  // namespace

namespace basic_dll {

void lockTable() { tableLock().enter(); }

void unlockTable() { tableLock().leave(); }

int addUser(HMODULE module) { return ++users()[module]; }

int removeUser(HMODULE module) {
  auto& table = users();
  auto found = table.find(module);
  if (found == table.end()) return 0;
  const int left = --found->second;
  if (left <= 0) table.erase(found);
  return left < 0 ? 0 : left;
}

int userCount(HMODULE module) {
  auto& table = users();
  auto found = table.find(module);
  return found == table.end() ? 0 : found->second;
}

}  // namespace basic_dll

DllHandler::DllHandler() = default;
DllHandler::~DllHandler() = default;
void DllHandler::onLoad() {}
void DllHandler::onUnload() {}
