// The exports of pnqtins, the peer-to-peer install program's dialog
// library: Initialize loads the resource and bitmap companions, DisplayDialog
// shows one numbered dialog modally, Terminate frees everything. Each export
// switches to this library's module state, so that templates and texts come
// from its resource library pnqtinsr.
#include "hostdialogs/ins/InstallDialogs.h"
#include "hostdialogs/ins/resource.h"
#include "platform/modules/modules.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

using InitResourceChainFunction = BOOL (*)();

// The library's interface object: its companions while initialised.
class InstallInterface {
 public:
  // False can leave the object partly loaded; the destructor frees what was reached.
  bool load();
  ~InstallInterface();
  InstallContext context;

 private:
  HMODULE resources_ = nullptr;
  HMODULE pictures_ = nullptr;
};

// The one object behind the exports, created empty on first use; it is null until Initialize
// succeeds and again after Terminate.
std::unique_ptr<InstallInterface>& current() {
  static std::unique_ptr<InstallInterface> object;
  return object;
}

// Puts the suffix before the extension of this module's path: "C:\App\pnqtins.dll" with "r" gives
// "C:\App\pnqtinsr.dll". A dot before the last separator belongs to a directory name, so the
// suffix then goes at the end.
std::string companionName(const char* suffix) {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(AfxGetInstanceHandle(), path, sizeof path);
  std::string name(path, length);
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.find_last_of("\\/");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + suffix;
  return name.substr(0, dot) + suffix + name.substr(dot);
}

bool InstallInterface::load() {
  resources_ = LoadLibraryA(companionName("r").c_str());
  if (!resources_) return false;
  context.strings = resources_;
  // From here on dialog templates are looked up in the resource library.
  AfxSetResourceHandle(resources_);
  pictures_ = LoadLibraryA(companionName("b").c_str());
  if (!pictures_) return false;
  auto chain = reinterpret_cast<InitResourceChainFunction>(
      reinterpret_cast<void*>(GetProcAddress(pictures_, "InitResourceChain")));
  // The picture library must export this function and the call must succeed, whereas a missing
  // bitmap only leaves the picture null, which the dialogs accept.
  if (!chain || !chain()) return false;
  context.picture = LoadBitmapA(pictures_, MAKEINTRESOURCEA(IDB_SHARE));
  return true;
}

// Each handle is tested because load may have stopped halfway. The resource handle goes back to
// this module, since the library it named is released.
InstallInterface::~InstallInterface() {
  if (context.picture) DeleteObject(context.picture);
  if (pictures_) FreeLibrary(pictures_);
  if (resources_) FreeLibrary(resources_);
  AfxSetResourceHandle(AfxGetInstanceHandle());
}

}  // namespace

extern "C" {

BOOL Initialize() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  auto object = std::make_unique<InstallInterface>();
  // On failure the object is destroyed on return, together with whatever it had loaded; only a
  // fully loaded one becomes current.
  if (!object->load()) return FALSE;
  current() = std::move(object);
  return TRUE;
}

// Gives 0 without showing anything when the library is not initialised, the callback is null or
// the number is unknown. The shown dialog refers to the object's context, so Terminate must not
// run before DoModal returns.
int DisplayDialog(int dialog, INSCALLBACK callback) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  InstallInterface* object = current().get();
  if (!object || !callback) return 0;
  object->context.callback = callback;
  switch (dialog) {
    case INS_DIALOG_CONNECTION: {
      ConnectionDialog shown(object->context);
      return static_cast<int>(shown.DoModal());
    }
    case INS_DIALOG_SHARED_PRINTER: {
      SharedPrinterDialog shown(object->context);
      return static_cast<int>(shown.DoModal());
    }
    case INS_DIALOG_PC_NAME: {
      PcNameDialog shown(object->context);
      return static_cast<int>(shown.DoModal());
    }
    default:
      return 0;
  }
}

void Terminate() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // Without a current object this does nothing, so a second call has no effect.
  current().reset();
}

}  // extern "C"
