#include "export/Common/BasicDll.h"

#include "export/Common/CriticalSection.h"

#include <map>

namespace {

// Load-time objects: the table and its lock exist before any handle.
CriticalSection tableLock;
std::map<HMODULE, int> users;

}  // namespace

namespace basic_dll {

void lockTable() { tableLock.enter(); }

void unlockTable() { tableLock.leave(); }

int addUser(HMODULE module) { return ++users[module]; }

int removeUser(HMODULE module) {
  auto found = users.find(module);
  if (found == users.end()) return 0;
  const int left = --found->second;
  if (left <= 0) users.erase(found);
  return left < 0 ? 0 : left;
}

int userCount(HMODULE module) {
  auto found = users.find(module);
  return found == users.end() ? 0 : found->second;
}

}  // namespace basic_dll

DllHandler::DllHandler() = default;
DllHandler::~DllHandler() = default;
void DllHandler::onLoad() {}
void DllHandler::onUnload() {}
