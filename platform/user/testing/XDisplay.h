// A test's own connection to an X display (the virtual one a presenter test
// starts): screenshots of the whole screen and clicks through the XTEST
// extension, and keys typed. Header only: the tests that use it link xcb and xcb-xtest.
#pragma once

#include "platform/user/user.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform::user::testing {

class XDisplay {
 public:
  explicit XDisplay(const std::string& name) : connection_(xcb_connect(name.c_str(), nullptr)) {
    if (xcb_connection_has_error(connection_)) return;
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  }
  ~XDisplay() { xcb_disconnect(connection_); }
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  bool open() const { return screen_ != nullptr; }

  // The whole screen, 32-bit BGRX.
  std::vector<std::uint32_t> screenshot() {
    std::vector<std::uint32_t> pixels;
    auto* image = xcb_get_image_reply(connection_,
                                      xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root, 0, 0,
                                                    screen_->width_in_pixels, screen_->height_in_pixels, 0xFFFFFFFFu),
                                      nullptr);
    if (!image) return pixels;
    const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image));
    pixels.assign(data, data + xcb_get_image_data_length(image) / 4);
    std::free(image);
    return pixels;
  }

  // A left click at a screen point.
  void clickAt(POINT screen) {
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen_->root,
                        static_cast<std::int16_t>(screen.x), static_cast<std::int16_t>(screen.y), 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
  }

  // A left click in the middle of a window (a button, a field).
  void clickOn(HWND window) {
    RECT box{};
    GetWindowRect(window, &box);
    clickAt(POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
  }

  // The pointer to a screen point; a button (1 left, 3 right) down or up
  // where the pointer is.
  void moveTo(POINT screen) {
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen_->root,
                        static_cast<std::int16_t>(screen.x), static_cast<std::int16_t>(screen.y), 0);
    xcb_flush(connection_);
  }
  void press(std::uint8_t button) {
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
  }
  void release(std::uint8_t button) {
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
  }

  // Presses and releases the key of an unshifted character.
  bool type(char character) { return pressKeysym(static_cast<xcb_keysym_t>(static_cast<unsigned char>(character))); }

  // Presses and releases the key that makes the keysym (0xff1b Escape ...),
  // with the key of `held` (0xffe9 Alt ...) held down meanwhile when given.
  bool pressKeysym(xcb_keysym_t keysym, xcb_keysym_t held = 0) {
    const xcb_keycode_t code = keycodeOf(keysym);
    const xcb_keycode_t modifier = held ? keycodeOf(held) : 0;
    if (!code || (held && !modifier)) return false;
    if (modifier) xcb_test_fake_input(connection_, XCB_KEY_PRESS, modifier, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    if (modifier) xcb_test_fake_input(connection_, XCB_KEY_RELEASE, modifier, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
    return true;
  }

 private:
  // The key that makes the keysym unshifted, or 0.
  xcb_keycode_t keycodeOf(xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    auto* mapping = xcb_get_keyboard_mapping_reply(
        connection_,
        xcb_get_keyboard_mapping(connection_, setup->min_keycode,
                                 static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1)),
        nullptr);
    if (!mapping) return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
    const int count = xcb_get_keyboard_mapping_keysyms_length(mapping);
    xcb_keycode_t code = 0;
    for (int i = 0; i < count && !code; i += mapping->keysyms_per_keycode)
      if (symbols[i] == keysym)
        code = static_cast<xcb_keycode_t>(setup->min_keycode + i / mapping->keysyms_per_keycode);
    std::free(mapping);
    return code;
  }

  xcb_connection_t* connection_;
  xcb_screen_t* screen_ = nullptr;
};

}  // namespace platform::user::testing
