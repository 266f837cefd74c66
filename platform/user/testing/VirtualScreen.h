// The screen of a test of what the presenter shows: an X server of its own
// (Xvfb, on a display it picks itself), DISPLAY set to it for this process
// and the programs it starts (before the first window: the presenter looks
// at DISPLAY once), and a connection to it that types, clicks and takes
// screenshots. DISPLAY is unset again at the end. The size is that of the
// screens the dialogs were laid out for unless a test asks for another.
#pragma once

#include "platform/user/testing/Screenshot.h"
#include "platform/user/testing/XDisplay.h"
#include "platform/user/testing/Xvfb.h"

#include <cstdlib>
#include <string>

namespace platform::user::testing {

class VirtualScreen {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  explicit VirtualScreen(int width = kWidth, int height = kHeight)
      : width_(width),
        height_(height),
        server_(width, height),
        display_(server_.ready() ? server_.display() : std::string("unix:none")) {
    if (server_.ready()) setenv("DISPLAY", server_.display().c_str(), 1);
  }
  ~VirtualScreen() { unsetenv("DISPLAY"); }
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  // Empty once the server runs and the connection is open; else why not.
  std::string failure() const {
    if (!server_.ready()) return server_.failure();
    return display_.open() ? std::string() : "no connection to " + server_.display();
  }
  // ":N".
  const std::string& name() const { return server_.display(); }
  XDisplay& display() { return display_; }
  // The whole screen now (complete() is false when it could not be read).
  Screenshot screenshot() { return Screenshot{width_, height_, display_.screenshot()}; }

 private:
  int width_;
  int height_;
  Xvfb server_;
  XDisplay display_;
};

}  // namespace platform::user::testing
