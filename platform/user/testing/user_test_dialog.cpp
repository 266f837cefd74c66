// The program whose dialog the driver tests drive from another process:
//   user_test_dialog <result-file>
// shows the modal dialog "Add Port" (class "#32770") and, once it closes,
// writes what it held to the result file (a host path) and exits with the
// dialog's answer (IDOK 1, IDCANCEL 2; 100 and up for a failure). Its
// controls:
//   101 edit "Port name"     102 check box "&Shared"
//   103 list box USB001, LPT1, COM1 (notifying)
//   104 button "&Check..."   shows the message box "Replace the port?"
//                            (Yes/No, caption "Add Port") and puts the
//                            answer into 105 as "answer: yes" / "answer: no"
//   105 static "answer: none"  IDOK, IDCANCEL
// The result file has one "name=value" line each for name, shared, port
// (the chosen item's text) and answer (the message box's number, 0 for none).
#include "platform/user/user.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kName = 101;
constexpr int kShared = 102;
constexpr int kPorts = 103;
constexpr int kCheck = 104;
constexpr int kAnswer = 105;

struct Result {
  std::string name;
  UINT shared = 0;
  std::string port;
  int answer = 0;
};
Result result;

constexpr auto item = platform::user::dialogItem;

INT_PTR CALLBACK addPortProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      for (const char* port : {"USB001", "LPT1", "COM1"})
        SendDlgItemMessageA(dialog, kPorts, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(port));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kCheck:
          result.answer = MessageBoxA(dialog, "Replace the port?", "Add Port", MB_YESNO | MB_ICONQUESTION);
          SetDlgItemTextA(dialog, kAnswer, result.answer == IDYES ? "answer: yes" : "answer: no");
          return TRUE;
        case IDOK: {
          char text[256] = {};
          GetDlgItemTextA(dialog, kName, text, sizeof text);
          result.name = text;
          result.shared = IsDlgButtonChecked(dialog, kShared);
          const LRESULT chosen = SendDlgItemMessageA(dialog, kPorts, LB_GETCURSEL, 0, 0);
          if (chosen >= 0) {
            SendDlgItemMessageA(dialog, kPorts, LB_GETTEXT, static_cast<WPARAM>(chosen), reinterpret_cast<LPARAM>(text));
            result.port = text;
          }
          EndDialog(dialog, IDOK);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

// Font lookup keeps caches for the life of the process and never frees them
// (as in the test main): not our leaks, and they must not change the exit code.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
  if (argc != 2) return 100;
  platform::user::DialogTemplate form;
  form.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;
  form.cx = 220;
  form.cy = 120;
  form.title = "Add Port";
  form.items = {
      item("Static", "&Port name:", -1, SS_LEFT, 5, 7, 45, 10),
      item("Edit", "", kName, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 55, 5, 100, 12),
      item("Button", "&Shared", kShared, WS_TABSTOP | BS_AUTOCHECKBOX, 55, 20, 100, 10),
      item("ListBox", "", kPorts, WS_TABSTOP | WS_BORDER | LBS_NOTIFY, 55, 33, 100, 40),
      item("Button", "&Check...", kCheck, WS_TABSTOP | BS_PUSHBUTTON, 160, 33, 55, 14),
      item("Static", "answer: none", kAnswer, SS_LEFT, 55, 78, 100, 10),
      item("Button", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 110, 100, 50, 14),
      item("Button", "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 165, 100, 50, 14),
  };
  const auto bytes = platform::user::encodeDialogTemplate(form);
  const INT_PTR answer = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
                                                 addPortProc, 0);
  if (answer <= 0) return 101;
  FILE* file = std::fopen(argv[1], "w");
  if (!file) return 102;
  std::fprintf(file, "name=%s\nshared=%u\nport=%s\nanswer=%d\n", result.name.c_str(), result.shared,
               result.port.c_str(), result.answer);
  std::fclose(file);
  return static_cast<int>(answer);
}
