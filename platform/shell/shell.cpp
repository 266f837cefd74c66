#include "platform/shell/shell.h"

#include "platform/shell/ShellItems.h"

#include <cctype>
#include <deque>
#include <mutex>

namespace {

constexpr std::size_t kKept = 256;

std::mutex lock;
std::deque<platform::shell::ShellRequest>& kept() {
  static std::deque<platform::shell::ShellRequest> list;
  return list;
}

bool isOpenVerb(LPCSTR verb) {
  if (!verb) return true;
  const std::string wanted = "open";
  std::string given(verb);
  if (given.size() != wanted.size()) return false;
  for (std::size_t i = 0; i < given.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(given[i])) != wanted[i]) return false;
  return true;
}

HINSTANCE answer(INT_PTR value) { return reinterpret_cast<HINSTANCE>(value); }

}  // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show) {
  if (!file || !*file) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return answer(SE_ERR_FNF);
  }
  if (!isOpenVerb(verb)) {
    SetLastError(ERROR_NO_ASSOCIATION);
    return answer(SE_ERR_NOASSOC);
  }
  platform::shell::recordRequest(
      {verb ? verb : "open", file, parameters ? parameters : "", directory ? directory : "", show});
  return answer(42);
}

namespace platform::shell {

void recordRequest(ShellRequest request) {
  std::lock_guard<std::mutex> guard(lock);
  if (kept().size() == kKept) kept().pop_front();
  kept().push_back(std::move(request));
}

std::vector<ShellRequest> requests() {
  std::lock_guard<std::mutex> guard(lock);
  return {kept().begin(), kept().end()};
}

void clearRequests() {
  std::lock_guard<std::mutex> guard(lock);
  kept().clear();
}

}  // namespace platform::shell
