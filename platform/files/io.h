// The object behind a handle that ReadFile, WriteFile, DeviceIoControl,
// CancelIo, GetOverlappedResult and the file-pointer calls work on. Files
// are one kind; the devices module serves device paths with its own kinds.
// Internal to platform/.
#pragma once

#include "platform/files/files.h"

namespace platform {

class IoObject : public HandleObject {
 public:
  IoObject() : HandleObject(HandleKind::Io) {}

  // Every operation answers 0 or a Win32 error number. An operation that
  // completes later answers ERROR_IO_PENDING after setting Internal to
  // STATUS_PENDING, and finishes with completeOverlapped(). A finished one
  // answers its result and the caller fills the OVERLAPPED (if any).
  virtual DWORD read(void* buffer, DWORD size, DWORD& transferred, OVERLAPPED* overlapped);
  virtual DWORD write(const void* buffer, DWORD size, DWORD& transferred, OVERLAPPED* overlapped);
  virtual DWORD deviceIoControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize,
                                DWORD& returned, OVERLAPPED* overlapped);
  // Ends the pending operations the calling thread started (they complete
  // with ERROR_OPERATION_ABORTED). Nothing pending is not an error.
  virtual DWORD cancel();
  virtual DWORD flush();
  // FILE_BEGIN / FILE_CURRENT / FILE_END; answers the new position.
  virtual DWORD seek(LONGLONG distance, DWORD method, LONGLONG& position);
  virtual DWORD size(ULONGLONG& bytes);
  virtual DWORD setEndOfFile();
  // The result of an overlapped operation. The default reads the OVERLAPPED
  // and, asked to wait, waits for its hEvent; without an event a pending
  // operation answers ERROR_IO_INCOMPLETE, so objects whose operations pend
  // without one override this to wait for their completion.
  virtual DWORD overlappedResult(OVERLAPPED* overlapped, DWORD& transferred, bool wait);

  // Whether the handle was opened with FILE_FLAG_OVERLAPPED.
  bool isOverlapped() const { return overlapped_; }
  void setOverlapped(bool overlapped) { overlapped_ = overlapped; }

 private:
  bool overlapped_ = false;
};

// Every IoObject, and nothing else, carries HandleKind::Io.
template <>
struct HandleKindOf<IoObject> {
  static constexpr bool tagged = true;
  static constexpr HandleKind kind = HandleKind::Io;
};

// Records the end of an overlapped operation in the OVERLAPPED (status from
// the Win32 error, bytes transferred) and signals its event if it has one.
void completeOverlapped(OVERLAPPED* overlapped, DWORD error, DWORD transferred);
// The Win32 error of a finished operation's status (0 when it succeeded);
// ERROR_IO_INCOMPLETE while it is pending.
DWORD overlappedError(const OVERLAPPED* overlapped);

}  // namespace platform
