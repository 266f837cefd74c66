#include "center/util/HiddenWnd.h"

#include "center/util/OwnModule.h"

namespace {

constexpr const char* kHiddenWindowClass = "QCTR Hidden Window Class";

// Destroying the window posts nothing: a quit message would reach the
// thread, which goes on after the object, and end its next modal loop.
LRESULT CALLBACK hiddenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}

// The class belongs to the utilities' module; a second object of the
// process finds it registered already and uses it.
bool classRegistered(HINSTANCE module) {
  WNDCLASSA windowClass{};
  windowClass.style = CS_HREDRAW;
  windowClass.lpfnWndProc = hiddenWindowProc;
  windowClass.hInstance = module;
  windowClass.lpszClassName = kHiddenWindowClass;
  return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

CHiddenWnd::CHiddenWnd() = default;

CHiddenWnd::~CHiddenWnd() {
  if (m_hWnd) DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
}

HWND CHiddenWnd::CreateHiddenWnd() {
  if (m_hWnd) return m_hWnd;
  const HINSTANCE module = center::util::ownModule();
  if (module && classRegistered(module))
    m_hWnd = CreateWindowExA(0, kHiddenWindowClass, "QCTR Hidden Window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, module, nullptr);
  if (m_hWnd) ShowWindow(m_hWnd, SW_HIDE);
  return m_hWnd;
}
