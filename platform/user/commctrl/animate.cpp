// Animation controls: a clip read whole at ACM_OPENA (platform/gdi/clips.h),
// its frames stepped by a window timer at the clip's frame rate.
#include "platform/files/files.h"
#include "platform/gdi/clips.h"
#include "platform/user/Classes.h"
#include "platform/user/controls/Control.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <memory>

namespace platform::user {
namespace {

// Shows the frames of one clip in a window and tells the parent when playing starts and stops.
// animateProc turns the ACM_ messages into open, play and stop, and play refuses until open has
// loaded a clip. While playing, WM_TIMER leads to step, which picks the next frame and calls show;
// the invalidated window then comes back through paint. They share one AnimateState, whose record
// animationOf copies out for other code.
constexpr UINT_PTR kFrameTimer = 1;
constexpr UINT kLastFrame = 0xFFFF;

// Null until setResourceDataLookup installs a function; readClip then tries the file alone.
std::atomic<ResourceDataLookup> resourceLookup{nullptr};

// The clip holds the pixels, the record what animationOf hands out. A record.frame of -1 means no
// frame is drawn. from, to and timesLeft are set by play and matter only while record.playing is
// true.
struct AnimateState : WindowState {
  AnimationRecord record;
  std::shared_ptr<const AviClip> clip;
  int from = 0, to = 0;
  int timesLeft = 0;  // -1: for ever
};

// The clip resource `name` of `instance`, else (a text) the file of that
// name; null when neither exists or can be read.
std::shared_ptr<const AviClip> readClip(HINSTANCE instance, LPCSTR name) {
  std::vector<BYTE> bytes;
  // Loaded once, so that the null test and the call use the same pointer.
  const ResourceDataLookup lookup = resourceLookup.load();
  bool found = lookup && lookup(instance, name, "AVI", bytes);
  // An integer id is no pointer to text, so it must not reach the path conversion.
  if (!found && !IS_INTRESOURCE(name)) {
    std::string host;
    found = toHostPath(name, host) == ERROR_SUCCESS && readImageFileBytes(host, &bytes) == ERROR_SUCCESS;
  }
  if (!found) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  auto clip = std::make_shared<AviClip>();
  if (DWORD error = decodeAviClip(bytes.data(), bytes.size(), clip.get())) {
    SetLastError(error);
    return nullptr;
  }
  return clip;
}

// Does nothing unless playing, so a start is followed by one ACN_STOP at most. The flag is cleared
// before the parent is told, so an ACM_STOP sent from its handler ends at the first test.
void stop(HWND window, AnimateState& state) {
  if (!state.record.playing) return;
  KillTimer(window, kFrameTimer);
  state.record.playing = false;
  notifyParent(window, ACN_STOP);
  noteWindowChange();
}

void show(HWND window, AnimateState& state, int frame) {
  state.record.frame = frame;
  InvalidateRect(window, nullptr, TRUE);
  noteWindowChange();
}

// Drops the old clip before reading the new one, so a failed open leaves an empty control that
// paints only its background. A null name thus closes the clip, and answers FALSE as well.
BOOL open(HWND window, AnimateState& state, HINSTANCE instance, LPCSTR name) {
  stop(window, state);
  state.clip.reset();
  state.record.clip.clear();
  state.record.frames = 0;
  show(window, state, -1);
  if (!name) return FALSE;
  if (!instance) instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
  state.clip = readClip(instance, name);
  if (!state.clip) return FALSE;
  // A name longer than any path the clip could have been read from is not kept whole.
  constexpr std::size_t kLongestName = 32767;
  if (IS_INTRESOURCE(name)) {
    char number[24];
    std::snprintf(number, sizeof number, "#%lu", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(name)));
    state.record.clip = number;
  } else {
    state.record.clip.assign(name, strnlen(name, kLongestName));
  }
  state.record.frames = static_cast<int>(state.clip->frames.size());
  const DibImage& first = state.clip->frames.front();
  // Without ACS_CENTER the window takes the first frame's size plus its own borders: a window 104
  // wide with a client 100 wide and a frame 60 wide becomes 60 + 104 - 100 = 64 wide.
  if (!(styleOf(window) & ACS_CENTER)) {
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    SetWindowPos(window, nullptr, 0, 0, first.width() + (outer.right - outer.left) - client.right,
                 first.height() + (outer.bottom - outer.top) - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  show(window, state, 0);
  if (styleOf(window) & ACS_AUTOPLAY)
    SendMessageA(window, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, kLastFrame));
  return TRUE;
}

// Checks the request before calling stop, so a refused one leaves a running play undisturbed. An
// accepted one ends the old play first: the parent hears ACN_STOP before ACN_START.
BOOL play(HWND window, AnimateState& state, int times, UINT from, UINT to) {
  if (!state.clip) return FALSE;
  const UINT last = static_cast<UINT>(state.clip->frames.size()) - 1;
  if (to == kLastFrame) to = last;
  if (from > to || to > last) return FALSE;
  // From == to is a seek, whatever the count (the class library's seek
  // asks for none); a play of no times is refused.
  if (times == 0 && from != to) return FALSE;
  stop(window, state);
  show(window, state, static_cast<int>(from));
  if (from == to) return TRUE;
  state.from = static_cast<int>(from);
  state.to = static_cast<int>(to);
  // With 2 times over frames 0 to 3, step lowers the count to 1 at the first end and goes back to
  // 0; at the second end it reaches 0 and stops on frame 3. -1 is not counted down.
  state.timesLeft = times < 0 ? -1 : times;
  // Whole milliseconds, rounded down: 66666 microseconds give 66. Anything under a millisecond is
  // raised to 1.
  SetTimer(window, kFrameTimer, std::max<DWORD>(1, state.clip->frameMicroseconds / 1000), nullptr);
  state.record.playing = true;
  ++state.record.plays;
  notifyParent(window, ACN_START);
  noteWindowChange();
  return TRUE;
}

// The frame's next one; past `to` it starts over or, played enough, stops
// on the last.
void step(HWND window, AnimateState& state) {
  if (!state.record.playing) return;
  if (state.record.frame < state.to) {
    show(window, state, state.record.frame + 1);
  } else if (state.timesLeft > 0 && --state.timesLeft == 0) {
    stop(window, state);
  } else {
    show(window, state, state.from);
  }
}

// A frame's first stored pixel (the bottom-left one of a bottom-up frame).
COLORREF firstPixel(const DibImage& frame) {
  const BYTE* bits = frame.bits.data();
  const int depth = frame.header.biBitCount;
  if (depth > 8) return RGB(bits[2], bits[1], bits[0]);
  // The first pixel sits in the high bits of its byte: 0xA3 gives index 10 at 4 bits a pixel and 1
  // at 1 bit.
  const unsigned index = depth == 8 ? bits[0] : depth == 4 ? bits[0] >> 4 : bits[0] >> 7;
  const RGBQUAD colour = frame.colors[std::min<std::size_t>(index, frame.colors.size() - 1)];
  return RGB(colour.rgbRed, colour.rgbGreen, colour.rgbBlue);
}

void paint(HWND window, const AnimateState& state, HDC dc) {
  RECT client{};
  GetClientRect(window, &client);
  // WM_ERASEBKGND is answered without painting, so the background must be filled here, even when
  // there is no frame to draw.
  FillRect(dc, &client, controlBrush(window, dc, WM_CTLCOLORSTATIC));
  if (!state.clip || state.record.frame < 0) return;
  const DibImage& frame = state.clip->frames[static_cast<std::size_t>(state.record.frame)];
  int x = 0, y = 0;
  if (styleOf(window) & ACS_CENTER) {
    // A frame larger than the client gets a negative corner and is cut on both sides: (100 - 120)
    // / 2 is -10.
    x = (client.right - frame.width()) / 2;
    y = (client.bottom - static_cast<int>(frame.height())) / 2;
  }
  HBITMAP bitmap = dibToBitmap(frame);
  if (!bitmap) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  const int width = frame.width(), height = static_cast<int>(frame.height());
  if (styleOf(window) & ACS_TRANSPARENT)
    TransparentBlt(dc, x, y, width, height, memory, 0, 0, width, height, firstPixel(frame));
  else BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
  // The bitmap has to leave the DC before DeleteObject, which fails on a selected one.
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

}  // namespace

void setResourceDataLookup(ResourceDataLookup lookup) { resourceLookup.store(lookup); }

LRESULT animateProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  AnimateState* state = stateOf<AnimateState>(window);
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case ACM_OPENA:
      return open(window, *state, reinterpret_cast<HINSTANCE>(wParam), reinterpret_cast<LPCSTR>(lParam));
    case ACM_PLAY:
      return play(window, *state, static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
    case ACM_STOP:
      stop(window, *state);
      return TRUE;
    case ACM_ISPLAYING:
      return state->record.playing;
    case WM_TIMER:
      if (wParam == kFrameTimer) step(window, *state);
      return 0;
    case WM_DESTROY:
      // Ends the timer directly rather than through stop, so the parent gets no ACN_STOP here.
      KillTimer(window, kFrameTimer);
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_ERASEBKGND:
      return 1;
    case WM_NCHITTEST:
      // The mouse goes to the window beneath, as over the system's control.
      return HTTRANSPARENT;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return paintControl(window, message == WM_PRINTCLIENT ? wParam : 0, [&](HDC dc) { paint(window, *state, dc); });
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Reads the state on the window's own thread and under the tree lock. Answers false and leaves
// record alone when the window is not found, has no state or is not an animation control, which
// the dynamic_cast finds out.
bool animationOf(HWND control, AnimationRecord& record) {
  bool found = false;
  runOnWindowThread(
      control,
      [&] {
        auto lock = lockTree();
        Window* window = findWindowLocked(control);
        if (!window || !window->state) return;
        if (auto* state = dynamic_cast<AnimateState*>(window->state.get())) {
          record = state->record;
          found = true;
        }
      },
      10000);
  return found;
}

}  // namespace platform::user
