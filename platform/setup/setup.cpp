// The disk prompt as a dialog of the window system. Where the file is
// looked for is the folder the user leaves in the path field, joined with
// the file's name as the setup library joins them (one backslash between).
#include "platform/setup/setup.h"

#include "platform/files/files.h"

#include <string>

namespace {

// The backslash is added only where the folder does not already end in one: "D:\" and "disc2.id"
// give "D:\disc2.id", and "D:\data" gives "D:\data\disc2.id". An empty folder leaves the bare
// name, which is then looked up in the current directory.
std::string joined(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '\\') return folder + name;
  return folder + "\\" + name;
}

// An empty name counts as absent; without that check the joined path would be the folder itself,
// which may well exist.
bool present(const std::string& folder, const std::string& name) {
  return !name.empty() && GetFileAttributesA(joined(folder, name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Shared by SetupPromptForDiskA and the dialog procedure for as long as the modal window runs.
// `folder` goes in as the suggestion and comes out as what the user typed.
struct Prompt {
  std::string title;
  std::string disk;
  std::string folder;
  std::string file;
  DWORD style = 0;
};

platform::user::DialogTemplate promptTemplate(const Prompt& prompt) {
  using platform::user::dialogItem;
  platform::user::DialogTemplate form;
  form.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  form.cx = 260;
  form.cy = 96;
  form.title = prompt.title;
  const std::string text = "Insert " + prompt.disk + " and click OK.";
  form.items = {
      dialogItem("STATIC", text.c_str(), kDiskPromptText, SS_LEFT, 8, 8, 244, 18),
      dialogItem("STATIC", "Copy files from:", -1, SS_LEFT, 8, 30, 244, 9),
      dialogItem("EDIT", prompt.folder.c_str(), kDiskPromptPath, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 8, 40, 244,
                 12),
      dialogItem("STATIC", "", kDiskPromptProblem, SS_LEFT, 8, 56, 244, 9),
      dialogItem("BUTTON", "OK", IDOK, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 96, 76, 50, 14),
      dialogItem("BUTTON", "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 150, 76, 50, 14),
  };
  // Skip is the rightmost button, so leaving it out moves neither OK nor Cancel.
  if (!(prompt.style & IDF_NOSKIP))
    form.items.push_back(dialogItem("BUTTON", "&Skip", kDiskPromptSkip, WS_TABSTOP | BS_PUSHBUTTON, 204, 76, 50, 14));
  return form;
}

// Text longer than MAX_PATH - 1 characters is cut off to fit.
std::string fieldText(HWND dialog) {
  char text[MAX_PATH] = {};
  GetDlgItemTextA(dialog, kDiskPromptPath, text, sizeof text);
  return text;
}

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Keeps the pointer to the caller's Prompt with the window, because later messages do not
    // carry it.
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  auto* prompt = reinterpret_cast<Prompt*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (LOWORD(wParam)) {
    case IDOK:
      // Stored before the check, so a successful OK leaves the accepted folder for
      // SetupPromptForDiskA to answer with.
      prompt->folder = fieldText(dialog);
      if (present(prompt->folder, prompt->file)) {
        EndDialog(dialog, DPROMPT_SUCCESS);
      } else {
        const std::string problem = "The file " + prompt->file + " is not in this place.";
        SetDlgItemTextA(dialog, kDiskPromptProblem, problem.c_str());
      }
      return TRUE;
    // Escape arrives here too: the dialog manager turns it into IDCANCEL.
    case IDCANCEL:
      EndDialog(dialog, DPROMPT_CANCEL);
      return TRUE;
    case kDiskPromptSkip:
      EndDialog(dialog, DPROMPT_SKIPFILE);
      return TRUE;
    default:
      return FALSE;
  }
}

UINT answer(const std::string& folder, LPSTR buffer, DWORD size, LPDWORD required) {
  const DWORD needed = static_cast<DWORD>(folder.size() + 1);
  // Set before any return, so a caller with no buffer or a short one still learns the size. "D:\"
  // needs 4: three characters and the NUL.
  if (required) *required = needed;
  if (!buffer) return DPROMPT_SUCCESS;
  if (size < needed) return DPROMPT_BUFFERTOOSMALL;
  folder.copy(buffer, folder.size());
  // std::string::copy writes no terminator.
  buffer[folder.size()] = '\0';
  return DPROMPT_SUCCESS;
}

}  // namespace

UINT SetupPromptForDiskA(HWND parent, LPCSTR dialogTitle, LPCSTR diskName, LPCSTR pathToSource, LPCSTR fileSought,
                         LPCSTR tagFile, DWORD style, LPSTR pathBuffer, DWORD pathBufferSize, LPDWORD requiredSize) {
  Prompt prompt;
  prompt.title = dialogTitle && *dialogTitle ? dialogTitle : "Files Needed";
  prompt.disk = diskName && *diskName ? diskName : "the disk";
  prompt.folder = pathToSource ? pathToSource : "";
  // The tag file, when given, is looked for in place of the file sought.
  prompt.file = tagFile && *tagFile ? tagFile : fileSought ? fileSought : "";
  prompt.style = style;
  if ((style & IDF_CHECKFIRST) && present(prompt.folder, prompt.file))
    return answer(prompt.folder, pathBuffer, pathBufferSize, requiredSize);
  // Held in a local because the dialog call reads the template through a bare pointer.
  const auto bytes = platform::user::encodeDialogTemplate(promptTemplate(prompt));
  const INT_PTR result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), parent,
                                                 &procedure, reinterpret_cast<LPARAM>(&prompt));
  if (result < 0) return DPROMPT_OUTOFMEMORY;
  // Cancel and Skip leave the caller's buffer and size untouched.
  if (result != DPROMPT_SUCCESS) return static_cast<UINT>(result);
  return answer(prompt.folder, pathBuffer, pathBufferSize, requiredSize);
}
