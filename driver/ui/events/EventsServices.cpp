#include "driver/ui/events/EventsServices.h"

#include "platform/resources/resources.h"

namespace driver::ui {
namespace {

EventsServices& current() {
  static auto* services = new EventsServices;
  return *services;
}

}  // namespace

void SetEventsServices(const EventsServices& services) { current() = services; }

const EventsServices& Services() { return current(); }

std::string LibraryString(UINT id) {
  const HMODULE library = Services().stringLibrary;
  if (!library) return std::string();
  char text[1024] = {};
  const int length = LoadStringA(library, id, text, sizeof text);
  return length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace driver::ui
