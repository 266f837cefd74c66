#include "platform/files/io.h"

#include "platform/kernel/kernel.h"

#include <atomic>

namespace platform {
namespace {

// NT status values that an OVERLAPPED carries for the errors the system maps
// back one to one; any other error travels in the Win32 facility.
constexpr DWORD kStatusEndOfFile = 0xC0000011u;
constexpr DWORD kStatusCancelled = 0xC0000120u;
constexpr DWORD kStatusBufferOverflow = 0x80000005u;
constexpr DWORD kStatusWin32Facility = 0xC0070000u;

DWORD statusOf(DWORD error) {
  switch (error) {
    case ERROR_SUCCESS: return 0;
    case ERROR_HANDLE_EOF: return kStatusEndOfFile;
    case ERROR_OPERATION_ABORTED: return kStatusCancelled;
    case ERROR_MORE_DATA: return kStatusBufferOverflow;
    default: return kStatusWin32Facility | (error & 0xFFFF);
  }
}

}  // namespace

DWORD IoObject::read(void*, DWORD, DWORD& transferred, OVERLAPPED*) {
  transferred = 0;
  return ERROR_INVALID_FUNCTION;
}

DWORD IoObject::write(const void*, DWORD, DWORD& transferred, OVERLAPPED*) {
  transferred = 0;
  return ERROR_INVALID_FUNCTION;
}

DWORD IoObject::deviceIoControl(DWORD, const void*, DWORD, void*, DWORD, DWORD& returned, OVERLAPPED*) {
  returned = 0;
  return ERROR_INVALID_FUNCTION;
}

DWORD IoObject::cancel() { return ERROR_SUCCESS; }
DWORD IoObject::flush() { return ERROR_SUCCESS; }
DWORD IoObject::seek(LONGLONG, DWORD, LONGLONG&) { return ERROR_INVALID_FUNCTION; }
DWORD IoObject::size(ULONGLONG&) { return ERROR_INVALID_FUNCTION; }
DWORD IoObject::setEndOfFile() { return ERROR_INVALID_FUNCTION; }

DWORD IoObject::overlappedResult(OVERLAPPED* overlapped, DWORD& transferred, bool wait) {
  DWORD error = overlappedError(overlapped);
  // The event is signalled after the status is stored (completeOverlapped).
  const auto event = reinterpret_cast<HANDLE>(reinterpret_cast<UINT_PTR>(overlapped->hEvent) & ~UINT_PTR{1});
  if (error == ERROR_IO_INCOMPLETE && wait && event) {
    if (WaitForSingleObject(event, INFINITE) == WAIT_FAILED) return GetLastError();
    error = overlappedError(overlapped);
  }
  transferred = error == ERROR_IO_INCOMPLETE ? 0 : static_cast<DWORD>(overlapped->InternalHigh);
  return error;
}

void completeOverlapped(OVERLAPPED* overlapped, DWORD error, DWORD transferred) {
  overlapped->InternalHigh = transferred;
  // Published last: a reader that sees the status sees the count.
  std::atomic_ref<ULONG_PTR>(overlapped->Internal).store(statusOf(error), std::memory_order_release);
  // The low bit of hEvent only tells the system not to post to a completion port.
  const auto event = reinterpret_cast<HANDLE>(reinterpret_cast<UINT_PTR>(overlapped->hEvent) & ~UINT_PTR{1});
  if (event) SetEvent(event);
}

DWORD overlappedError(const OVERLAPPED* overlapped) {
  const auto status = static_cast<DWORD>(
      std::atomic_ref<ULONG_PTR>(const_cast<OVERLAPPED*>(overlapped)->Internal).load(std::memory_order_acquire));
  switch (status) {
    case 0: return ERROR_SUCCESS;
    case STATUS_PENDING: return ERROR_IO_INCOMPLETE;
    case kStatusEndOfFile: return ERROR_HANDLE_EOF;
    case kStatusCancelled: return ERROR_OPERATION_ABORTED;
    case kStatusBufferOverflow: return ERROR_MORE_DATA;
    default:
      if ((status & 0xFFFF0000u) == kStatusWin32Facility) return status & 0xFFFF;
      return ERROR_GEN_FAILURE;
  }
}

}  // namespace platform
