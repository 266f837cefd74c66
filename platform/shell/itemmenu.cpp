// The context menu of an item of the file system: the commands that can be
// carried out here, each at the offset from the caller's first command id
// that the system gives it, so that callers that keep or look for one
// command by its number find the same one.
#include "platform/files/files.h"
#include "platform/shell/ShellItems.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <mutex>

const IID IID_IContextMenu = {0x000214E4, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace platform::shell {

namespace {

std::mutex copiedLock;
std::vector<std::string>& copied() {
  static std::vector<std::string> files;
  return files;
}

enum Offset : UINT { kOpen = 0, kExplore = 1, kProperties = 19, kCopy = 25, kPaste = 26 };

struct Command {
  UINT offset;
  const char* verb;
  const char* text;
  const char* help;
  bool foldersOnly;
  bool groupStart;  // a separator goes before it when something precedes
};
// In the menu's order.
constexpr Command kCommands[] = {
    {kOpen, "open", "&Open", "Opens the selected item.", false, false},
    {kExplore, "explore", "E&xplore", "Opens the folder in a tree of folders.", true, false},
    {kCopy, "copy", "&Copy", "Copies the selected item to be pasted elsewhere.", false, true},
    {kPaste, "paste", "&Paste", "Copies the copied files into this folder.", true, false},
    {kProperties, "properties", "P&roperties", "Shows the properties of the selected item.", false, true},
};

class ContextMenu final : public ShellObject<IContextMenu, IID_IContextMenu> {
 public:
  ContextMenu(std::string path, bool folder) : path_(std::move(path)), folder_(folder) {}

  HRESULT QueryContextMenu(HMENU menu, UINT position, UINT first, UINT last, UINT flags) override {
    if (!IsMenu(menu)) return E_INVALIDARG;
    const UINT defaultOffset = folder_ && (flags & CMF_EXPLORE) ? kExplore : kOpen;
    const bool nothingCopied = copiedFiles().empty();
    UINT largest = 0;
    bool any = false;
    for (const Command& command : kCommands) {
      if (!has(command)) continue;
      if ((flags & CMF_DEFAULTONLY) && command.offset != defaultOffset) continue;
      if (last < first || command.offset > last - first) continue;
      if (command.groupStart && any) InsertMenuA(menu, position++, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
      const UINT grey = command.offset == kPaste && nothingCopied ? MF_GRAYED : MF_ENABLED;
      if (!InsertMenuA(menu, position++, MF_BYPOSITION | MF_STRING | grey, first + command.offset, command.text))
        return HRESULT_FROM_WIN32(GetLastError());
      if (command.offset == defaultOffset) SetMenuDefaultItem(menu, first + command.offset, FALSE);
      largest = std::max(largest, command.offset);
      any = true;
    }
    // A success whose code tells the caller how many ids were taken.
    return static_cast<HRESULT>(any ? largest + 1 : 0);
  }

  HRESULT InvokeCommand(LPCMINVOKECOMMANDINFO info) override {
    if (!info || info->cbSize < sizeof(CMINVOKECOMMANDINFO)) return E_INVALIDARG;
    const Command* command = find(info->lpVerb);
    if (!command) return E_INVALIDARG;
    switch (command->offset) {
      case kOpen:
        return reinterpret_cast<INT_PTR>(ShellExecuteA(info->hwnd, "open", path_.c_str(), info->lpParameters,
                                                       info->lpDirectory, info->nShow)) > 32
                   ? S_OK
                   : E_FAIL;
      case kCopy:
        setCopiedFiles({path_});
        return S_OK;
      case kPaste:
        return paste();
      default:
        // Nothing here shows a window of folders or of properties: what
        // would have been shown is recorded.
        recordRequest({command->verb, path_, "", "", info->nShow});
        return S_OK;
    }
  }

  HRESULT GetCommandString(UINT_PTR offset, UINT type, UINT*, LPSTR name, UINT size) override {
    const Command* command = find(MAKEINTRESOURCEA(static_cast<WORD>(offset)));
    if (offset > 0xFFFF || !command) return E_INVALIDARG;
    if (type == GCS_VALIDATEA) return S_OK;
    const char* text = type == GCS_VERBA ? command->verb : type == GCS_HELPTEXTA ? command->help : nullptr;
    if (!text || !name || size == 0) return E_INVALIDARG;
    const std::size_t length = std::min<std::size_t>(std::strlen(text), size - 1);
    std::memcpy(name, text, length);
    name[length] = '\0';
    return S_OK;
  }

 private:
  ~ContextMenu() override = default;

  bool has(const Command& command) const { return folder_ || !command.foldersOnly; }

  // By offset (an integer verb) or by the verb's name, among the item's.
  const Command* find(LPCSTR verb) const {
    for (const Command& command : kCommands) {
      if (!has(command)) continue;
      if (IS_INTRESOURCE(verb) ? LOWORD(reinterpret_cast<ULONG_PTR>(verb)) == command.offset
                               : verb && ::strcasecmp(verb, command.verb) == 0)
        return &command;
    }
    return nullptr;
  }

  // Each copied file into this folder; a name already there is kept, as
  // nothing here asks whether to replace it.
  HRESULT paste() const {
    const std::vector<std::string> files = copiedFiles();
    if (files.empty()) return E_FAIL;
    const std::string folder = path_.back() == '\\' ? path_ : path_ + '\\';
    HRESULT result = S_OK;
    for (const std::string& file : files) {
      const DWORD attributes = GetFileAttributesA(file.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
      const std::string target = folder + file.substr(file.find_last_of('\\') + 1);
      if (!CopyFileA(file.c_str(), target.c_str(), TRUE) && GetLastError() != ERROR_FILE_EXISTS) result = E_FAIL;
    }
    return result;
  }

  std::string path_;
  bool folder_;
};

}  // namespace

IContextMenu* makeContextMenu(std::vector<Item> item) {
  std::string path;
  if (!pathOfItems(item, path)) return nullptr;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return nullptr;
  return new ContextMenu(std::move(path), (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
}

std::vector<std::string> copiedFiles() {
  std::lock_guard<std::mutex> guard(copiedLock);
  return copied();
}

void setCopiedFiles(const std::vector<std::string>& files) {
  std::lock_guard<std::mutex> guard(copiedLock);
  copied() = files;
}

}  // namespace platform::shell
