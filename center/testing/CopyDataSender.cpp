// A stand-in for the job-status host: sends one WM_COPYDATA to a window of
// another process of the root. Arguments: the window's handle (decimal),
// the message's number and its text (sent with its NUL). The exit code is
// what the window answered, 255 when the arguments are wrong.
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) return 255;
  HWND window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoul(argv[1], nullptr, 10)));
  std::string text = argv[3];
  COPYDATASTRUCT data{};
  data.dwData = std::strtoul(argv[2], nullptr, 10);
  data.cbData = static_cast<DWORD>(text.size() + 1);
  data.lpData = text.data();
  return static_cast<int>(SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
}
