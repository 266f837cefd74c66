// An interface library double for GDI's document events: it keeps every
// event it hears (with the escape code of ESCAPE events and whether a
// context came with it), hands back a copy of the application's devmode at
// CREATEDCPRE and frees it at CREATEDCPOST, sends an escape of its own at
// STARTPAGE, and refuses the one event a test names. Tests load it by the
// same path as GDI, so both share its state.
#include "driver/ui/events/DocumentEvents.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace {

namespace ui = driver::ui;

struct Heard {
  int event;
  int escape;
  bool withContext;
};

std::mutex lock;
std::vector<Heard> heard;
int refused = 0;
DWORD refusalError = 0;
int outstanding = 0;  // devmodes handed out and not yet freed

void keep(int event, int escape, HDC dc) {
  std::lock_guard<std::mutex> guard(lock);
  heard.push_back(Heard{event, escape, dc != nullptr});
}

}  // namespace

extern "C" int DrvDocumentEvent(HANDLE, HDC dc, int event, ULONG, PVOID input, ULONG, PVOID output) {
  int escape = 0;
  if (event == 11 && input) escape = *static_cast<const int*>(input);
  keep(event, escape, dc);
  auto refusal = [event] {
    std::lock_guard<std::mutex> guard(lock);
    if (event != refused) return false;
    SetLastError(refusalError);
    return true;
  };
  // A refused CREATEDCPRE makes no devmode; any other event is handled,
  // then refused.
  if (event == DOCUMENTEVENT_CREATEDCPRE && refusal()) return DOCUMENTEVENT_FAILURE;
  if (event == DOCUMENTEVENT_CREATEDCPRE) {
    const DEVMODEW* given = static_cast<const DOCEVENT_CREATEDCPRE*>(input)->pdm;
    if (!given) return DOCUMENTEVENT_SUCCESS;
    const std::size_t size = static_cast<std::size_t>(given->dmSize) + given->dmDriverExtra;
    void* made = LocalAlloc(LPTR, size);
    std::memcpy(made, given, size);
    *static_cast<void**>(output) = made;
    std::lock_guard<std::mutex> guard(lock);
    ++outstanding;
  } else if (event == DOCUMENTEVENT_CREATEDCPOST) {
    void* made = *static_cast<void* const*>(input);
    if (made) {
      LocalFree(made);
      std::lock_guard<std::mutex> guard(lock);
      --outstanding;
    }
  } else if (event == DOCUMENTEVENT_STARTPAGE) {
    // An escape of the library's own: the driver answers it, and it is not
    // told back as an event.
    const DWORD code = QUERYESCSUPPORT;
    ExtEscape(dc, QUERYESCSUPPORT, sizeof code, reinterpret_cast<const char*>(&code), 0, nullptr);
  }
  return refusal() ? DOCUMENTEVENT_FAILURE : DOCUMENTEVENT_SUCCESS;
}

// The events heard since the last call, as event numbers (ESCAPE events as
// 1100 + the escape code's low byte, events without a context negated).
extern "C" int EventRecorderTake(int* events, int max) {
  std::lock_guard<std::mutex> guard(lock);
  int count = 0;
  for (const Heard& one : heard) {
    if (count == max) break;
    const int number = one.event == 11 ? 1100 + (one.escape & 0xFF) : one.event;
    events[count++] = one.withContext ? number : -number;
  }
  heard.clear();
  return count;
}

// The event to refuse from now on (0: none) with its error.
extern "C" void EventRecorderRefuse(int event, DWORD error) {
  std::lock_guard<std::mutex> guard(lock);
  refused = event;
  refusalError = error;
}

extern "C" int EventRecorderOutstanding() {
  std::lock_guard<std::mutex> guard(lock);
  return outstanding;
}
