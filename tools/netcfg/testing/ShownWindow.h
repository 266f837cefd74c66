// A tool program's window on a real (virtual) X display: waits, on the
// display's own events, until the program's presenter maps a top-level
// window, and then until the window's pixels are on the screen (text
// drawn: dark pixels in its rectangle). Header only: the tests that use it
// link xcb and xcb-xtest.
#pragma once

#include "platform/user/testing/XDisplay.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace netcfg_testing {

class ShownWindow {
 public:
  // Watches the root window for new mapped windows from now on.
  explicit ShownWindow(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {
    if (xcb_connection_has_error(connection_)) return;
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, screen_->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
  }
  ~ShownWindow() { xcb_disconnect(connection_); }
  ShownWindow(const ShownWindow&) = delete;
  ShownWindow& operator=(const ShownWindow&) = delete;

  bool open() const { return screen_ != nullptr; }

  // The screen rectangle of the first window mapped at least `minWidth`
  // wide; false when none is mapped in time.
  bool waitForMapped(int minWidth, RECT& rect, int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (xcb_generic_event_t* event = next(deadline)) {
      const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
      const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
      std::free(event);
      if (!mapped) continue;
      auto* geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
      if (!geometry) continue;
      rect = RECT{geometry->x, geometry->y, geometry->x + geometry->width, geometry->y + geometry->height};
      const bool wide = geometry->width >= minWidth;
      std::free(geometry);
      if (wide) return true;
    }
    return false;
  }

  // Waits until the rectangle shows at least `count` dark pixels; the last
  // screenshot goes to `shot`. Looks again whenever the display reports
  // anything, and at least every 100 ms, until the time is up.
  bool waitForDrawn(platform::user::testing::XDisplay& display, const RECT& rect, int count, int milliseconds,
                    std::vector<std::uint32_t>& shot) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    const int width = screen_->width_in_pixels;
    for (;;) {
      shot = display.screenshot();
      int dark = 0;
      for (LONG y = std::max<LONG>(rect.top, 0); y < rect.bottom && y < screen_->height_in_pixels; ++y)
        for (LONG x = std::max<LONG>(rect.left, 0); x < rect.right && x < width; ++x) {
          const std::uint32_t pixel = shot[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                           static_cast<std::size_t>(x)];
          if ((pixel & 0xFF) < 0x40 && ((pixel >> 8) & 0xFF) < 0x40 && ((pixel >> 16) & 0xFF) < 0x40) ++dark;
        }
      if (dark >= count) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      if (xcb_generic_event_t* event = next(std::min(deadline, std::chrono::steady_clock::now() +
                                                                   std::chrono::milliseconds(100))))
        std::free(event);
    }
  }

 private:
  xcb_generic_event_t* next(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
      if (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) return event;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || xcb_connection_has_error(connection_)) return nullptr;
      pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
      if (::poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) return nullptr;
    }
  }

  xcb_connection_t* connection_;
  xcb_screen_t* screen_ = nullptr;
};

}  // namespace netcfg_testing
