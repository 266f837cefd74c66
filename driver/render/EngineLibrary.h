// The functions of the outside print engine library ("RVKC"), as the gate
// binds them by name and as an engine (or the tests' double) exports them.
// Every function but CreateRvkEngine takes the engine handle first; a
// status of 0 is success.
#pragma once

#include "platform/base/base.h"

namespace driver {

using RvkEngine = ULONG_PTR;
// The engine's output: the printer data of the job, in pieces.
using RvkOutputRoutine = void (*)(void* context, const BYTE* bytes, DWORD count);

struct RvkDropEntry {
  DWORD type;
  DWORD kind;
  DWORD values[6];
};
struct RvkDropCounts {
  RvkDropEntry entries[2];
};
static_assert(sizeof(RvkDropCounts) == 64);

// The status that asks the driver to show its help topic.
inline constexpr LONG RVK_STATUS_HELP = 47;

using PFN_CreateRvkEngine = RvkEngine (*)();
using PFN_RVKInitialize = LONG (*)(RvkEngine, const char*, const char*, const char*);
using PFN_DestroyRvkEngine = void (*)(RvkEngine);
using PFN_RVKStartDoc = LONG (*)(RvkEngine, RvkOutputRoutine, const char* colorTable, DWORD, DWORD,
                                 DWORD basePrinterId, void* context);
using PFN_RVKEndDoc = LONG (*)(RvkEngine, DWORD cancel);
using PFN_RVKStartPage = LONG (*)(RvkEngine);
using PFN_RVKEndPage = LONG (*)(RvkEngine, DWORD cancel);
using PFN_RVKSendBand = LONG (*)(RvkEngine, DWORD, DWORD line, DWORD, DWORD pixels, DWORD bytes, const BYTE* data);
using PFN_RvkSet1 = LONG (*)(RvkEngine, DWORD);
using PFN_RvkSet2 = LONG (*)(RvkEngine, DWORD, DWORD);
using PFN_RvkSet3 = LONG (*)(RvkEngine, DWORD, DWORD, DWORD);
using PFN_RvkSetText = LONG (*)(RvkEngine, const char*);
using PFN_RvkGetDropCounts = LONG (*)(RvkEngine, RvkDropCounts*);
using PFN_RvkValidate = LONG (*)(RvkEngine);

}  // namespace driver
