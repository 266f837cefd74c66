/*
 * Carries one command and its text to the print monitor and collects the binary answer. doXcv
 * picks the spooler route or the library route by the OS major version read at construction. Both
 * routes ask first without a buffer, repeat the command with one of the size the monitor named,
 * and end in finishCall. The open and close calls use the library's exports alone, so without a
 * loaded library they answer FALSE.
 */
#include "monitorui/core/XcvCalls.h"

#include "export/Common/OsVersion.h"
#include "monitorui/core/PortMonitorUi.h"
#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"

#include <cstring>

namespace {

using XcvOpenPort = BOOL (*)(HANDLE, LPCWSTR, DWORD, PHANDLE);
using XcvDataPort = DWORD (*)(HANDLE, LPCWSTR, PBYTE, DWORD, PBYTE, DWORD, PDWORD);
using XcvClosePort = BOOL (*)(HANDLE);

// System code page texts are Latin-1 here.
std::u16string wide(const std::string& narrow) {
  std::u16string out;
  // The unsigned type keeps bytes above 0x7F positive: 0xE9 becomes 0x00E9, where a signed char
  // would give 0xFFE9.
  for (unsigned char c : narrow) out.push_back(c);
  return out;
}

// Null when the library is not loaded or lacks the export, so callers test the result before they
// call through it. Function must match the export's real signature, as the cast checks nothing.
template <typename Function>
Function entry(HMODULE library, const char* name) {
  if (!library) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

XcvCalls::XcvCalls() : osMajorVersion_(OsVersion::getInstance().getMajorVersion()) {
  // NT 5 and later reach the monitor through the spooler, whose calls the
  // platform links; older systems load the monitor library for its own
  // transceive exports.
  if (osMajorVersion_ < 5) library_ = LoadLibraryA((pmui::modulePrefix() + "lmpm.dll").c_str());
}

XcvCalls::~XcvCalls() {
  // The handle is null on NT 5 and later, and also when the load failed.
  if (library_) FreeLibrary(library_);
}

DWORD XcvCalls::doXcv(HANDLE xcv, const std::string& data, const std::string& command) {
  return osMajorVersion_ >= 5 ? doXcvDataCall(xcv, data, command) : doXcvDataPortCall(xcv, data, command);
}

DWORD XcvCalls::finishCall(DWORD status, DWORD needed, const std::vector<BYTE>& answer) {
  // The count comes from the monitor and is held to the buffer's size: a claim of 600 bytes for a
  // buffer of 512 copies 512. On failure output_ stays empty, as the caller cleared it before
  // sending.
  if (status == ERROR_SUCCESS) output_.assign(answer.begin(), answer.begin() + std::min<std::size_t>(needed, answer.size()));
  return status;
}

DWORD XcvCalls::doXcvDataCall(HANDLE xcv, const std::string& data, const std::string& command) {
  pmui::uiLog(8, "Calling XcvCalls::doXcvDataCall portName=" + data);
  const std::u16string name = wide(command);
  std::u16string input = wide(data);
  // A size in bytes, with the terminator counted: "Office" gives (6 + 1) * 2 = 14.
  const DWORD inputSize = static_cast<DWORD>((input.size() + 1) * sizeof(char16_t));
  output_.clear();
  DWORD needed = 0;
  DWORD status = ERROR_SUCCESS;
  XcvDataW(xcv, reinterpret_cast<LPCWSTR>(name.c_str()), reinterpret_cast<PBYTE>(input.data()), inputSize, nullptr, 0,
           &needed, &status);
  // Any other status, success included, ends the call after one send with output_ empty. A command
  // is thus sent twice just when it asks for room, and it must bear being repeated.
  if (status != ERROR_INSUFFICIENT_BUFFER) return status;
  // The answer's room comes from the monitor; a size beyond any answer of
  // these commands is refused rather than trusted.
  if (needed > kMaxOutput) return ERROR_INSUFFICIENT_BUFFER;
  // Allocated after the limit check, so the largest buffer is 4096 bytes.
  std::vector<BYTE> answer(needed);
  DWORD written = 0;
  status = ERROR_SUCCESS;
  XcvDataW(xcv, reinterpret_cast<LPCWSTR>(name.c_str()), reinterpret_cast<PBYTE>(input.data()), inputSize,
           answer.data(), needed, &written, &status);
  return finishCall(status, written, answer);
}

// The same two-step exchange as doXcvDataCall, except that the export returns the monitor's status
// itself instead of writing it through a pointer.
DWORD XcvCalls::doXcvDataPortCall(HANDLE xcv, const std::string& data, const std::string& command) {
  pmui::uiLog(8, "Calling XcvCalls::doXcvDataPortCall portName=" + data);
  auto call = entry<XcvDataPort>(library_, "xcvDataPortExport");
  if (!call) return 0;
  const std::u16string name = wide(command);
  std::u16string input = wide(data);
  const DWORD inputSize = static_cast<DWORD>((input.size() + 1) * sizeof(char16_t));
  output_.clear();
  DWORD needed = 0;
  DWORD status = call(xcv, reinterpret_cast<LPCWSTR>(name.c_str()), reinterpret_cast<PBYTE>(input.data()),
                      inputSize, nullptr, 0, &needed);
  if (status != ERROR_INSUFFICIENT_BUFFER) return status;
  if (needed > kMaxOutput) return ERROR_INSUFFICIENT_BUFFER;
  std::vector<BYTE> answer(needed);
  DWORD written = 0;
  status = call(xcv, reinterpret_cast<LPCWSTR>(name.c_str()), reinterpret_cast<PBYTE>(input.data()), inputSize,
                answer.data(), needed, &written);
  return finishCall(status, written, answer);
}

BOOL XcvCalls::doXcvOpenPortCall(HANDLE monitor, const std::string& object, DWORD access, HANDLE* xcv) {
  pmui::uiLog(8, "Calling XcvCalls::doXcvOpenPortCall");
  auto call = entry<XcvOpenPort>(library_, "xcvOpenPortExport");
  if (!call) return FALSE;
  const std::u16string name = wide(object);
  return call(monitor, reinterpret_cast<LPCWSTR>(name.c_str()), access, xcv);
}

BOOL XcvCalls::doXcvClosePortCall(HANDLE xcv) {
  pmui::uiLog(8, "Calling XcvCalls::doXcvClosePortCall");
  auto call = entry<XcvClosePort>(library_, "xcvClosePortExport");
  if (!call) return FALSE;
  return call(xcv);
}
