#include "driver/ui/events/EventsServices.h"

#include "driver/ui/DevmodeOps.h"
#include "driver/ui/Library.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resources.h"

#include <optional>

namespace driver::ui {
namespace {

std::optional<EventsServices>& replaced() {
  static std::optional<EventsServices> services;
  return services;
}

// The loaded interface library's state, read at each call: the library
// fills it when it loads, after this module's statics exist.
EventsServices libraryServices() {
  LibraryState& library = Library();
  EventsServices services;
  services.prefix = library.prefix;
  services.stringLibrary = library.strings;
  services.lock = library.initialized ? &library.lock : nullptr;
  services.readPrinterDevmode = GetPrinterDevmode;
  services.extEscape = ExtEscape;
  return services;
}

}  // namespace

void SetEventsServices(const EventsServices& services) { replaced() = services; }

void ResetEventsServices() { replaced().reset(); }

// A copy each time: nothing of the answer lives in thread storage, which
// would outlast the library when the spooler unloads it.
EventsServices Services() { return replaced() ? *replaced() : libraryServices(); }

ServicesLock::ServicesLock() : lock_(Services().lock) {
  if (lock_) EnterCriticalSection(lock_);
}

ServicesLock::~ServicesLock() {
  if (lock_) LeaveCriticalSection(lock_);
}

std::string LibraryString(UINT id) {
  const HMODULE library = Services().stringLibrary;
  if (!library) return std::string();
  char text[1024] = {};
  const int length = LoadStringA(library, id, text, sizeof text);
  return length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace driver::ui
