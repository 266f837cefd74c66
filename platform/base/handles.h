// The per-process handle table that every module of the layer shares: kernel
// objects, files, devices and file mappings are all reached through HANDLEs
// that this table hands out and CloseHandle takes back. Internal to platform/.
#pragma once

#include "platform/base/base.h"

#include <memory>

namespace platform {

// The interfaces that the calls of every transfer look their handle up as
// carry a tag, so that the lookup checks it before a static_cast instead of
// walking the type's hierarchy in a dynamic_cast each time.
enum class HandleKind : unsigned char { Other, Io };

// Anything a HANDLE can name. The object lives while a handle or another
// reference to it lives; close() runs when its last handle is closed, so that
// a module can release outside resources (a descriptor, a shared slot) at
// the moment the system would.
class HandleObject : public std::enable_shared_from_this<HandleObject> {
 public:
  HandleObject() = default;
  explicit HandleObject(HandleKind kind) : handleKind_(kind) {}
  virtual ~HandleObject() = default;
  virtual void onLastHandleClosed() {}

  HandleKind handleKind() const { return handleKind_; }

 private:
  HandleKind handleKind_ = HandleKind::Other;
};

// Specialised for a class whose objects all carry one HandleKind (the class
// itself, not the classes derived from it): lookupHandleAs then casts
// statically.
template <class T>
struct HandleKindOf {
  static constexpr bool tagged = false;
};

// Inserts the object and answers its new handle (a multiple of 4, never null
// and never one of the pseudo-handles). Each insert counts as one handle.
HANDLE insertHandle(std::shared_ptr<HandleObject> object);

// The object of a handle, or null with the last error set to
// ERROR_INVALID_HANDLE.
std::shared_ptr<HandleObject> lookupHandle(HANDLE handle);

// The object of a handle as a T, or null with the last error set to
// ERROR_INVALID_HANDLE also when the handle names another kind of object.
template <class T>
std::shared_ptr<T> lookupHandleAs(HANDLE handle) {
  if constexpr (HandleKindOf<T>::tagged) {
    auto object = lookupHandle(handle);
    if (object && object->handleKind() == HandleKindOf<T>::kind) return std::static_pointer_cast<T>(std::move(object));
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  } else {
    auto object = std::dynamic_pointer_cast<T>(lookupHandle(handle));
    if (!object) SetLastError(ERROR_INVALID_HANDLE);
    return object;
  }
}

// Removes the handle; false (ERROR_INVALID_HANDLE) when it is not open.
bool removeHandle(HANDLE handle);

// The kernel module answers the pseudo-handles of the current process and
// thread with real objects, so that they can be waited on and duplicated.
using PseudoHandleResolver = std::shared_ptr<HandleObject> (*)(HANDLE);
void setPseudoHandleResolver(PseudoHandleResolver resolver);

// Number of open handles that name the object (for tests and the layer's
// own bookkeeping).
int handleCountOf(const HandleObject* object);

}  // namespace platform

// Pseudo-handles of the calling process and thread, as the system gives them.
HANDLE GetCurrentProcess();
HANDLE GetCurrentThread();

BOOL CloseHandle(HANDLE handle);

inline constexpr DWORD DUPLICATE_CLOSE_SOURCE = 0x1;
inline constexpr DWORD DUPLICATE_SAME_ACCESS = 0x2;
// Within the calling process only (source and target process must be the
// current one).
BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, LPHANDLE target,
                     DWORD access, BOOL inherit, DWORD options);
