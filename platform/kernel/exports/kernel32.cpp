// The exports of "kernel32" that programs look up at run time, since older
// systems lack them (the console session query): kernel32.so in the program
// folder, loaded by name, over the functions of platform/kernel. Never link
// this library: load it.
#include "platform/kernel/kernel.h"

#include <type_traits>

extern "C" {
DWORD kernel32_WTSGetActiveConsoleSessionId() __asm__("WTSGetActiveConsoleSessionId");
BOOL kernel32_ProcessIdToSessionId(DWORD processId, DWORD* sessionId) __asm__("ProcessIdToSessionId");
}

DWORD kernel32_WTSGetActiveConsoleSessionId() { return ::WTSGetActiveConsoleSessionId(); }
static_assert(std::is_same_v<decltype(&kernel32_WTSGetActiveConsoleSessionId), decltype(&::WTSGetActiveConsoleSessionId)>);
BOOL kernel32_ProcessIdToSessionId(DWORD processId, DWORD* sessionId) { return ::ProcessIdToSessionId(processId, sessionId); }
static_assert(std::is_same_v<decltype(&kernel32_ProcessIdToSessionId), decltype(&::ProcessIdToSessionId)>);
