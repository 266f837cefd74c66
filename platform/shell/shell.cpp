/*
 * Takes requests to open a document and records them. ShellExecuteA and ShellExecuteExA both go
 * through openDocument, which refuses a missing file or a foreign verb and passes the rest to
 * recordRequest. That writes a line to the root's log and adds the request to a list of the
 * process, which requests() copies and clearRequests() empties. One mutex guards the list and this
 * process's writes to the log.
 */
#include "platform/shell/shell.h"

#include "platform/shell/ShellItems.h"

#include <sys/stat.h>

#include <cctype>
#include <deque>
#include <fstream>
#include <mutex>

namespace {

constexpr std::size_t kKept = 256;

std::mutex lock;
// Built on first use, so a call from another file's static constructor finds it ready. Callers
// hold `lock`.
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

// A text of the log stays on its line and in its column.
std::string logText(std::string text) {
  // A tab or line break in a name would shift the columns or start a new record: "a<TAB>b" becomes
  // "a b". The cast keeps bytes from 128 up, which would be negative where char is signed.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return text;
}

void appendToRootLog(const platform::shell::ShellRequest& request) {
  const std::string folder = platform::rootPath() + "/shell";
  ::mkdir(folder.c_str(), 0700);
  std::ofstream log(folder + "/opened.log", std::ios::app);
  log << logText(request.verb) << '\t' << logText(request.file) << '\t' << logText(request.parameters) << '\t'
      << logText(request.directory) << '\t' << request.show << '\n';
}

// The checks of both openers: 42, or the shell's error number with the
// last error set.
INT_PTR openDocument(LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show) {
  if (!file || !*file) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return SE_ERR_FNF;
  }
  if (!isOpenVerb(verb)) {
    SetLastError(ERROR_NO_ASSOCIATION);
    return SE_ERR_NOASSOC;
  }
  platform::shell::recordRequest(
      {verb ? verb : "open", file, parameters ? parameters : "", directory ? directory : "", show});
  return 42;
}

}  // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show) {
  return answer(openDocument(verb, file, parameters, directory, show));
}

BOOL ShellExecuteExA(LPSHELLEXECUTEINFOA info) {
  if (!info || info->cbSize != sizeof(SHELLEXECUTEINFOA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->hProcess = nullptr;
  // `file` may point into this string, so it must live until openDocument has returned.
  std::string fromList;
  LPCSTR file = info->lpFile;
  // A given lpFile wins over the list. A list without a path leaves the empty string, which
  // openDocument refuses with SE_ERR_FNF.
  if ((info->fMask & SEE_MASK_IDLIST) == SEE_MASK_IDLIST && !file && info->lpIDList) {
    char path[MAX_PATH] = {};
    if (SHGetPathFromIDListA(static_cast<LPCITEMIDLIST>(info->lpIDList), path)) fromList = path;
    file = fromList.c_str();
  }
  const INT_PTR result = openDocument(info->lpVerb, file, info->lpParameters, info->lpDirectory, info->nShow);
  info->hInstApp = answer(result);
  return result > 32 ? TRUE : FALSE;
}

namespace platform::shell {

void recordRequest(ShellRequest request) {
  std::lock_guard<std::mutex> guard(lock);
  // Logged first, because the move below leaves the request's texts unspecified.
  appendToRootLog(request);
  // At 256 entries the oldest goes before the new one comes, so the list never grows past that.
  if (kept().size() == kKept) kept().pop_front();
  kept().push_back(std::move(request));
}

std::vector<ShellRequest> requests() {
  std::lock_guard<std::mutex> guard(lock);
  return {kept().begin(), kept().end()};
}

// Empties only the list; the log keeps its lines.
void clearRequests() {
  std::lock_guard<std::mutex> guard(lock);
  kept().clear();
}

}  // namespace platform::shell
