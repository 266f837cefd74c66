// The presenter: top-level windows as X11 windows (see Presenter.h).
#include "platform/user/presenter/Presenter.h"

#include "platform/user/MouseInput.h"
#include "platform/user/Painting.h"
#include "platform/user/Window.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace platform::user::presenter {
namespace {

// How long the presenter waits for a window's thread (its focus, a hit
// test) before it gives the input to the top-level window itself.
constexpr DWORD kThreadAnswerMs = 1000;

// What a visible top-level window shows: its place and a copy of its
// surface (32-bit BGRX rows, as the X server takes them at depth 24).
struct Frame {
  HWND window = nullptr;
  RECT rect{};
  std::string title;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  // Painted at its present size with nothing left to paint: what the
  // window looks like now, not a picture from before a change.
  bool settled = false;
  // Its thread draws into its surface now: no pixels were copied, and the
  // picture shown stays until the drawing ends (which asks for a pass).
  bool painting = false;
  // The window's region as rectangles (window coordinates); empty for a
  // rectangular window.
  std::vector<RECT> shape;
};

// The rectangles of a window's region.
std::vector<RECT> shapeOf(HRGN region) {
  std::vector<RECT> rects;
  if (!region) return rects;
  const DWORD size = GetRegionData(region, 0, nullptr);
  if (size < sizeof(RGNDATAHEADER)) return rects;
  std::vector<BYTE> bytes(size);
  auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
  if (GetRegionData(region, size, data) != size) return rects;
  const auto* first = reinterpret_cast<const RECT*>(bytes.data() + sizeof(RGNDATAHEADER));
  rects.assign(first, first + data->rdh.nCount);
  // An empty region still shapes the window: to nothing.
  if (rects.empty()) rects.push_back(RECT{0, 0, 0, 0});
  return rects;
}

bool sameRects(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RECT& x, const RECT& y) {
    return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
  });
}

// The visible top-level windows with a surface, back to front. Under the
// tree lock.
std::vector<Frame> snapshotLocked() {
  std::vector<Frame> frames;
  auto& tops = topLevelWindows();
  for (auto each = tops.rbegin(); each != tops.rend(); ++each) {
    Window* window = *each;
    if (window->messageOnly || !window->surface || !isVisibleLocked(window)) continue;
    DIBSECTION section{};
    if (GetObjectA(window->surface, sizeof section, &section) != static_cast<int>(sizeof section) ||
        !section.dsBm.bmBits || section.dsBm.bmBitsPixel != 32)
      continue;
    Frame frame;
    frame.window = window->handle;
    frame.rect = window->windowRect;
    frame.title = window->text;
    frame.shape = shapeOf(window->region);
    frame.width = section.dsBm.bmWidth;
    frame.height = std::abs(section.dsBm.bmHeight);
    frame.painting = paintingLocked(window);
    frame.settled = !window->hasUpdate && !window->frameDirty && !frame.painting &&
                    frame.width == std::max<LONG>(1, frame.rect.right - frame.rect.left) &&
                    frame.height == std::max<LONG>(1, frame.rect.bottom - frame.rect.top);
    if (frame.painting) {
      frames.push_back(std::move(frame));
      continue;
    }
    frame.pixels.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
    const auto* bits = static_cast<const BYTE*>(section.dsBm.bmBits);
    for (int y = 0; y < frame.height; ++y)
      std::memcpy(&frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width)],
                  bits + static_cast<std::size_t>(y) * static_cast<std::size_t>(section.dsBm.bmWidthBytes),
                  static_cast<std::size_t>(frame.width) * 4);
    frames.push_back(std::move(frame));
  }
  return frames;
}

// The virtual key of an X key symbol (Latin-1 and the keys the system's
// dialogs use), or 0.
UINT virtualKeyOf(xcb_keysym_t symbol) {
  if (symbol >= 'a' && symbol <= 'z') return static_cast<UINT>(symbol - 'a' + 'A');
  if ((symbol >= 'A' && symbol <= 'Z') || (symbol >= '0' && symbol <= '9')) return static_cast<UINT>(symbol);
  struct Pair {
    xcb_keysym_t symbol;
    UINT key;
  };
  static const Pair table[] = {
      {' ', VK_SPACE},      {';', VK_OEM_1},    {'=', VK_OEM_PLUS},  {',', VK_OEM_COMMA},  {'-', VK_OEM_MINUS},
      {'.', VK_OEM_PERIOD}, {'/', VK_OEM_2},    {'`', VK_OEM_3},     {'[', VK_OEM_4},      {'\\', VK_OEM_5},
      {']', VK_OEM_6},      {'\'', VK_OEM_7},   {0xff08, VK_BACK},   {0xff09, VK_TAB},     {0xff0d, VK_RETURN},
      {0xff1b, VK_ESCAPE},  {0xff50, VK_HOME},  {0xff51, VK_LEFT},   {0xff52, VK_UP},      {0xff53, VK_RIGHT},
      {0xff54, VK_DOWN},    {0xff55, VK_PRIOR}, {0xff56, VK_NEXT},   {0xff57, VK_END},     {0xff63, VK_INSERT},
      {0xffff, VK_DELETE},  {0xffe1, VK_SHIFT}, {0xffe2, VK_SHIFT},  {0xffe3, VK_CONTROL}, {0xffe4, VK_CONTROL},
      {0xffe9, VK_MENU},    {0xffea, VK_MENU},  {0xff8d, VK_RETURN},
  };
  for (const Pair& each : table)
    if (each.symbol == symbol) return each.key;
  if (symbol >= 0xffbe && symbol <= 0xffc9) return static_cast<UINT>(VK_F1 + (symbol - 0xffbe));
  return 0;
}

class Presenter {
 public:
  ~Presenter() { stop(); }

  // Starts the thread (it connects; a display that does not answer leaves
  // the presenter off).
  void start() {
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) return;
    thread_ = std::thread([this] { run(); });
    started_.store(true);
  }

  void wake() {
    if (!started_.load()) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
  }

  bool running() {
    std::unique_lock lock(mutex_);
    // Started, it connects on its own thread: the answer waits for that
    // (a loaded machine can take a while to start it).
    if (started_.load())
      shownChanged_.wait_for(lock, std::chrono::seconds(10), [this] { return connected_ || ended_; });
    return connected_ && !ended_;
  }

  bool waitUntilShown(HWND window, DWORD milliseconds) {
    if (!started_.load()) return false;
    std::uint64_t wanted = 0;
    {
      std::lock_guard guard(mutex_);
      wanted = ++requested_;
    }
    wake();
    // A pass that began after the request copied the window as it is now.
    std::unique_lock lock(mutex_);
    return shownChanged_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] {
      return ended_ || (completed_ >= wanted && settled_.count(window) != 0);
    }) && !ended_;
  }

 private:
  struct Shown {
    xcb_window_t id = 0;
    RECT rect{};
    std::string title;
    std::vector<RECT> shape;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
  };

  void stop() {
    if (!started_.load()) return;
    stopping_.store(true);
    wake();
    if (thread_.joinable()) thread_.join();
    close(wakeFd_);
  }

  bool connect() {
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_)) return false;
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) return false;
    screen_ = screens.data;
    // Surfaces are 32-bit BGRX: the screen must take 24-bit depth in 32-bit
    // pixels, least significant byte first.
    bool fits = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats))
      if (formats.data->depth == 24 && formats.data->bits_per_pixel == 32) fits = true;
    if (!fits || screen_->root_depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;

    firstKeycode_ = setup->min_keycode;
    auto mapping = xcb_get_keyboard_mapping_reply(
        connection_,
        xcb_get_keyboard_mapping(connection_, setup->min_keycode,
                                 static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1)),
        nullptr);
    if (mapping) {
      symbolsPerKeycode_ = mapping->keysyms_per_keycode;
      const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
      keysyms_.assign(symbols, symbols + xcb_get_keyboard_mapping_keysyms_length(mapping));
      std::free(mapping);
    }
    gc_ = xcb_generate_id(connection_);
    xcb_create_gc(connection_, gc_, screen_->root, 0, nullptr);
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection_, &xcb_shape_id);
    shapeable_ = shape && shape->present;
    return true;
  }

  void run() {
    // The server can go away at any time (a test's display ends while its
    // windows still change): a write to its socket must fail here, not end
    // the process. The signal a write raises goes to the writing thread.
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
    const bool connected = connect();
    {
      std::lock_guard guard(mutex_);
      connected_ = connected;
      ended_ = !connected;
    }
    shownChanged_.notify_all();
    if (!connected) {
      if (connection_) xcb_disconnect(connection_);
      connection_ = nullptr;
      return;
    }
    pollfd waits[2] = {{xcb_get_file_descriptor(connection_), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    bool due = true;
    while (!stopping_.load() && !xcb_connection_has_error(connection_)) {
      if (due) {
        due = false;
        present();
      }
      // Events already read (during a round trip) are not signalled again
      // by the descriptor.
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        handle(event);
        std::free(event);
      }
      if (poll(waits, 2, -1) < 0 && errno != EINTR) break;
      if (waits[1].revents & POLLIN) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = read(wakeFd_, &count, sizeof count);
        due = true;
      }
    }
    for (auto& [window, shown] : shown_) xcb_destroy_window(connection_, shown.id);
    xcb_flush(connection_);
    xcb_disconnect(connection_);
    connection_ = nullptr;
    std::lock_guard guard(mutex_);
    ended_ = true;
    settled_.clear();
    shownChanged_.notify_all();
  }

  // Brings the X windows up to date with the visible top-level windows.
  void present() {
    std::uint64_t pass = 0;
    {
      std::lock_guard guard(mutex_);
      pass = requested_;
    }
    std::vector<Frame> frames;
    {
      auto lock = lockTree();
      frames = snapshotLocked();
    }
    std::set<HWND> seen;
    std::set<HWND> settled;
    std::vector<xcb_window_t> order;
    for (Frame& frame : frames) {
      seen.insert(frame.window);
      if (frame.settled) settled.insert(frame.window);
      auto found = shown_.find(frame.window);
      if (found == shown_.end()) found = shown_.emplace(frame.window, create(frame)).first;
      Shown& shown = found->second;
      order.push_back(shown.id);
      if (shown.rect.left != frame.rect.left || shown.rect.top != frame.rect.top ||
          shown.rect.right != frame.rect.right || shown.rect.bottom != frame.rect.bottom) {
        const std::uint32_t values[] = {
            static_cast<std::uint32_t>(frame.rect.left), static_cast<std::uint32_t>(frame.rect.top),
            static_cast<std::uint32_t>(std::max<LONG>(1, frame.rect.right - frame.rect.left)),
            static_cast<std::uint32_t>(std::max<LONG>(1, frame.rect.bottom - frame.rect.top))};
        xcb_configure_window(
            connection_, shown.id,
            XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        shown.rect = frame.rect;
      }
      if (!sameRects(shown.shape, frame.shape)) {
        reshape(shown.id, frame.shape);
        shown.shape = std::move(frame.shape);
      }
      if (shown.title != frame.title) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, shown.id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(frame.title.size()), frame.title.data());
        shown.title = frame.title;
      }
      if (frame.painting) continue;
      if (shown.width != frame.width || shown.height != frame.height || shown.pixels != frame.pixels) {
        shown.width = frame.width;
        shown.height = frame.height;
        shown.pixels = std::move(frame.pixels);
        put(shown);
      }
    }
    for (auto each = shown_.begin(); each != shown_.end();) {
      if (seen.count(each->first)) {
        ++each;
        continue;
      }
      byId_.erase(each->second.id);
      xcb_destroy_window(connection_, each->second.id);
      each = shown_.erase(each);
    }
    if (order != stacking_) {
      // Back to front, each raised above the ones before it.
      for (xcb_window_t id : order) {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection_, id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
      }
      stacking_ = order;
    }
    // A round trip: the server has taken all of it.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    {
      std::lock_guard guard(mutex_);
      completed_ = std::max(completed_, pass);
      settled_ = std::move(settled);
    }
    shownChanged_.notify_all();
  }

  Shown create(const Frame& frame) {
    Shown shown;
    shown.id = xcb_generate_id(connection_);
    shown.rect = frame.rect;
    // The window system draws the frames itself: no window manager frame,
    // and the place is the window's own.
    const std::uint32_t values[] = {XCB_NONE, 1,
                                    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                        XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                        XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, shown.id, screen_->root,
                      static_cast<std::int16_t>(frame.rect.left), static_cast<std::int16_t>(frame.rect.top),
                      static_cast<std::uint16_t>(std::max<LONG>(1, frame.rect.right - frame.rect.left)),
                      static_cast<std::uint16_t>(std::max<LONG>(1, frame.rect.bottom - frame.rect.top)), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                      XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(connection_, shown.id);
    // Without a window manager nobody gives the keyboard to it.
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, shown.id, XCB_CURRENT_TIME);
    byId_[shown.id] = frame.window;
    return shown;
  }

  // The window's shape on the screen (the shape extension): its region's
  // rectangles, or the whole window again without a region. A click in a
  // transparent corner then reaches what lies below.
  void reshape(xcb_window_t id, const std::vector<RECT>& rects) {
    if (!shapeable_) return;
    if (rects.empty()) {
      xcb_shape_mask(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, 0, 0, XCB_NONE);
      return;
    }
    std::vector<xcb_rectangle_t> shaped;
    for (const RECT& each : rects)
      if (each.right > each.left && each.bottom > each.top)
        shaped.push_back(xcb_rectangle_t{static_cast<std::int16_t>(each.left), static_cast<std::int16_t>(each.top),
                                         static_cast<std::uint16_t>(each.right - each.left),
                                         static_cast<std::uint16_t>(each.bottom - each.top)});
    xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0,
                         static_cast<std::uint32_t>(shaped.size()), shaped.data());
  }

  // Puts the window's pixels, in strips that fit the server's request size.
  void put(const Shown& shown) {
    if (shown.width <= 0 || shown.height <= 0) return;
    const std::size_t rowBytes = static_cast<std::size_t>(shown.width) * 4;
    const std::size_t maxBytes = static_cast<std::size_t>(xcb_get_maximum_request_length(connection_)) * 4;
    // A connection the server has closed answers 0: nothing to put.
    if (maxBytes <= 64) return;
    const int rows =
        static_cast<int>(std::clamp<std::size_t>((maxBytes - 64) / rowBytes, 1, static_cast<std::size_t>(shown.height)));
    for (int y = 0; y < shown.height; y += rows) {
      const int count = std::min(rows, shown.height - y);
      xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, shown.id, gc_, static_cast<std::uint16_t>(shown.width),
                    static_cast<std::uint16_t>(count), 0, static_cast<std::int16_t>(y), 0, 24,
                    static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(count)),
                    reinterpret_cast<const std::uint8_t*>(
                        &shown.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(shown.width)]));
    }
    xcb_flush(connection_);
  }

  void handle(xcb_generic_event_t* event) {
    switch (event->response_type & 0x7F) {
      case XCB_EXPOSE: {
        auto* expose = reinterpret_cast<xcb_expose_event_t*>(event);
        if (expose->count != 0) break;
        auto found = byId_.find(expose->window);
        if (found != byId_.end()) put(shown_[found->second]);
        break;
      }
      case XCB_BUTTON_PRESS:
      case XCB_BUTTON_RELEASE: {
        auto* button = reinterpret_cast<xcb_button_press_event_t*>(event);
        const bool press = (event->response_type & 0x7F) == XCB_BUTTON_PRESS;
        if (press) xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, button->event, XCB_CURRENT_TIME);
        mouse(button->event, POINT{button->root_x, button->root_y}, button->detail, press, button->state);
        break;
      }
      case XCB_MOTION_NOTIFY: {
        auto* motion = reinterpret_cast<xcb_motion_notify_event_t*>(event);
        mouse(motion->event, POINT{motion->root_x, motion->root_y}, 0, false, motion->state);
        break;
      }
      case XCB_KEY_PRESS:
      case XCB_KEY_RELEASE: {
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        keyboard(key->event, key->detail, (event->response_type & 0x7F) == XCB_KEY_PRESS);
        break;
      }
      default:
        break;
    }
  }

  // Mouse input goes where a person's would on the system: to the capture,
  // else to the window the point hits (see MouseInput.h). Buttons 4 and 5
  // are the wheel's notches.
  void mouse(xcb_window_t id, POINT screen, std::uint8_t button, bool press, std::uint16_t state) {
    if (byId_.find(id) == byId_.end()) return;
    WPARAM modifiers = 0;
    if (state & XCB_MOD_MASK_SHIFT) modifiers |= MK_SHIFT;
    if (state & XCB_MOD_MASK_CONTROL) modifiers |= MK_CONTROL;
    if (button == 4 || button == 5) {
      if (press) routeMouseWheel(screen, button == 4 ? WHEEL_DELTA : -WHEEL_DELTA, modifiers);
      return;
    }
    if (button > 5) return;
    static const MouseAction actions[][2] = {{MouseAction::Move, MouseAction::Move},
                                             {MouseAction::LeftUp, MouseAction::LeftDown},
                                             {MouseAction::MiddleUp, MouseAction::MiddleDown},
                                             {MouseAction::RightUp, MouseAction::RightDown}};
    routeMouseInput(screen, actions[button][press ? 1 : 0], modifiers);
  }

  // Keys go to the focus of the window's thread, as system keys with Alt.
  void keyboard(xcb_window_t id, xcb_keycode_t code, bool press) {
    auto top = byId_.find(id);
    if (top == byId_.end() || symbolsPerKeycode_ == 0 || code < firstKeycode_) return;
    const std::size_t index = static_cast<std::size_t>(code - firstKeycode_) * symbolsPerKeycode_;
    if (index >= keysyms_.size()) return;
    const UINT key = virtualKeyOf(keysyms_[index]);
    if (!key) return;
    setAsyncKeyState(static_cast<int>(key), press);
    HWND target = nullptr;
    runOnWindowThread(
        top->second, [&] { target = GetFocus(); }, kThreadAnswerMs);
    if (!target) target = top->second;
    const bool alt = GetAsyncKeyState(VK_MENU) < 0;
    const bool system = alt || key == VK_F10;
    LPARAM data = 1 | (static_cast<LPARAM>((code - 8) & 0xFF) << 16);
    if (alt) data |= static_cast<LPARAM>(1) << 29;
    if (!press) data |= (static_cast<LPARAM>(1) << 30) | (static_cast<LPARAM>(1) << 31);
    const UINT message = press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    POINT cursor{};
    GetCursorPos(&cursor);
    postInputMessage(target, message, key, data, cursor);
  }

  std::atomic<bool> started_{false};
  std::atomic<bool> stopping_{false};
  int wakeFd_ = -1;
  std::thread thread_;

  // The presenter thread's own.
  xcb_connection_t* connection_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  xcb_gcontext_t gc_ = 0;
  bool shapeable_ = false;
  std::map<HWND, Shown> shown_;
  std::map<xcb_window_t, HWND> byId_;
  std::vector<xcb_window_t> stacking_;
  std::vector<xcb_keysym_t> keysyms_;
  std::uint8_t symbolsPerKeycode_ = 0;
  xcb_keycode_t firstKeycode_ = 0;

  // Guarded by mutex_ (a leaf lock).
  std::mutex mutex_;
  std::condition_variable shownChanged_;
  bool connected_ = false;
  bool ended_ = false;
  std::uint64_t requested_ = 0;  // passes asked for by waiters
  std::uint64_t completed_ = 0;  // the latest request a finished pass covered
  std::set<HWND> settled_;       // shown as they look now (Frame::settled)
};

// Made at the first window change, after the window table it reads, so
// that it stops (and joins its thread) before that table goes at exit.
Presenter& instance() {
  static Presenter presenter;
  return presenter;
}

}  // namespace

void noteChange() {
  static std::once_flag once;
  std::call_once(once, [] {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) instance().start();
  });
  instance().wake();
}

bool running() { return instance().running(); }

bool waitUntilShown(HWND window, DWORD milliseconds) { return instance().waitUntilShown(window, milliseconds); }

}  // namespace platform::user::presenter
