// Animation controls: nothing is played here; what the control was asked
// to play is recorded for tests.
#include "platform/user/Classes.h"
#include "platform/user/controls/Control.h"

namespace platform::user {
namespace {

struct AnimateState : WindowState {
  AnimationRecord record;
};

}  // namespace

LRESULT animateProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  AnimateState* state = stateOf<AnimateState>(window);
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case ACM_OPENA: {
      const auto* name = reinterpret_cast<LPCSTR>(lParam);
      if (!name) state->record.clip.clear();
      else if (IS_INTRESOURCE(name)) state->record.clip = std::string("#").append(std::to_string(reinterpret_cast<ULONG_PTR>(name)));
      else state->record.clip = name;
      state->record.playing = false;
      if (name && (styleOf(window) & ACS_AUTOPLAY)) SendMessageA(window, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF));
      noteWindowChange();
      return name ? TRUE : FALSE;
    }
    case ACM_PLAY:
      if (state->record.clip.empty()) return FALSE;
      state->record.playing = true;
      ++state->record.plays;
      notifyParent(window, ACN_START);
      noteWindowChange();
      return TRUE;
    case ACM_STOP:
      if (state->record.playing) {
        state->record.playing = false;
        notifyParent(window, ACN_STOP);
        noteWindowChange();
      }
      return TRUE;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return paintControl(window, message == WM_PRINTCLIENT ? wParam : 0, [&](HDC dc) {
        RECT client{};
        GetClientRect(window, &client);
        FillRect(dc, &client, controlBrush(window, dc, WM_CTLCOLORSTATIC));
      });
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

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
