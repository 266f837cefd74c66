#include "client/print/PrintBuffers.h"

#include "export/Common/QmxSettings.h"

#include <algorithm>
#include <cstring>

namespace client {

namespace {
constexpr int kFlushAttempts = 10;
constexpr std::chrono::milliseconds kRetryWait{2000};
constexpr std::chrono::milliseconds kMonitorTick{1000};
}  // namespace

PrintBuffer::PrintBuffer(ComClient& com, LONG clientId, LONG handle)
    : com(com), clientId(clientId), handle(handle), buffer(kSize, 0),
      lastAppend(std::chrono::steady_clock::now()) {
  monitorThread = std::thread([this] { monitor(); });
}

PrintBuffer::~PrintBuffer() {
  {
    std::lock_guard guard(lock);
    stop = true;
  }
  stopped.notify_all();
  monitorThread.join();
}

DWORD PrintBuffer::append(const unsigned char* data, DWORD size, DWORD* written) {
  std::unique_lock guard(lock);
  *written = 0;
  if (failure != 0) return failure;
  while (*written < size) {
    const std::size_t piece = std::min<std::size_t>(size - *written, kSize);
    if (count + piece > kSize) {
      const DWORD result = write();
      if (count + piece > kSize) return result != 0 ? result : ERROR_GEN_FAILURE;
    }
    std::memcpy(buffer.data() + count, data + *written, piece);
    count += piece;
    *written += static_cast<DWORD>(piece);
    lastAppend = std::chrono::steady_clock::now();
  }
  return 0;
}

DWORD PrintBuffer::write() {
  if (count == 0) return 0;
  LONG taken = 0;
  const DWORD result = com.forward(clientId, [&](IQmx* qmx, LONG* out) {
    return qmx->writePrinter(out, clientId, handle, buffer.data(), static_cast<LONG>(count), &taken);
  });
  const std::size_t sent = result == 0 ? std::min<std::size_t>(static_cast<std::size_t>(std::max<LONG>(taken, 0)), count)
                                       : 0;
  if (sent > 0) {
    std::memmove(buffer.data(), buffer.data() + sent, count - sent);
    count -= sent;
    std::memset(buffer.data() + count, 0, sent);
  }
  if (result != 0) {
    if (failure == 0) failure = result;
    clientLog(1, "PrintBuffer::write() handle=" + std::to_string(handle) + " failed=" + std::to_string(result));
  }
  return result;
}

DWORD PrintBuffer::flushLocked() {
  std::unique_lock guard(lock, std::adopt_lock);
  for (int attempt = 0; count != 0 && failure == 0 && attempt < kFlushAttempts; ++attempt) {
    const std::size_t before = count;
    write();
    // A server that takes nothing without an error is given time; an error
    // ends the job's sending at once.
    if (count != 0 && count == before && failure == 0)
      stopped.wait_for(guard, kRetryWait, [this] { return stop; });
  }
  if (count != 0 && failure == 0) failure = ERROR_GEN_FAILURE;
  guard.release();
  return failure;
}

DWORD PrintBuffer::flush() {
  lock.lock();
  const DWORD result = flushLocked();
  lock.unlock();
  return result;
}

void PrintBuffer::monitor() {
  std::unique_lock guard(lock);
  while (!stop) {
    stopped.wait_for(guard, kMonitorTick, [this] { return stop; });
    if (stop) break;
    if (count != 0 && failure == 0 && std::chrono::steady_clock::now() - lastAppend >= kIdleFlush) {
      guard.release();
      flushLocked();
      guard = std::unique_lock(lock, std::adopt_lock);
    }
  }
}

PrintBuffers::PrintBuffers(ComClient& com) : com(com) {
  try {
    QmxSettings settings;
    DWORD value = 0;
    if (settings.getLong("Settings\\", "ClientBufferPrintData", value, 0)) buffering = value != 0;
    if (settings.getLong("Settings\\", "ClientDiscardPrintData", value, 0)) discarding = value != 0;
  } catch (...) {
    // Unreadable settings keep the defaults.
  }
}

PrintBuffers::~PrintBuffers() {
  std::map<LONG, std::unique_ptr<PrintBuffer>> left;
  {
    std::lock_guard guard(lock);
    left.swap(buffers);
  }
  for (auto& [handle, buffer] : left) buffer->flush();
}

PrintBuffer* PrintBuffers::find(LONG handle) {
  std::lock_guard guard(lock);
  auto found = buffers.find(handle);
  if (found == buffers.end()) return nullptr;
  ++inUse[handle];
  return found->second.get();
}

std::unique_ptr<PrintBuffer> PrintBuffers::take(LONG handle) {
  std::unique_lock guard(lock);
  released.wait(guard, [&] { return inUse[handle] == 0; });
  inUse.erase(handle);
  auto found = buffers.find(handle);
  if (found == buffers.end()) return nullptr;
  auto buffer = std::move(found->second);
  buffers.erase(found);
  return buffer;
}

DWORD PrintBuffers::startJobPrinter(LONG clientId, LONG handle, LONG spoolerJobId, const char* job1,
                                    const char* job2, const char* job3, const char* job4) {
  // A job started again on the same handle replaces the earlier one's
  // buffer after sending what it held.
  if (auto earlier = take(handle)) earlier->flush();
  const DWORD result = com.forward(clientId, [&](IQmx* qmx, LONG* out) {
    return qmx->startJobPrinter(out, clientId, handle, spoolerJobId, job1, job2, job3, job4);
  });
  if (result == 0 && buffering) {
    auto buffer = std::make_unique<PrintBuffer>(com, clientId, handle);
    std::lock_guard guard(lock);
    buffers[handle] = std::move(buffer);
  }
  return result;
}

DWORD PrintBuffers::writePrinter(LONG clientId, LONG handle, const unsigned char* data, DWORD size,
                                 DWORD* written) {
  if (discarding) {
    *written = size;
    return 0;
  }
  if (PrintBuffer* buffer = find(handle)) {
    const DWORD result = buffer->append(data, size, written);
    {
      std::lock_guard guard(lock);
      --inUse[handle];
    }
    released.notify_all();
    return result;
  }
  LONG taken = 0;
  const DWORD result = com.forward(clientId, [&](IQmx* qmx, LONG* out) {
    return qmx->writePrinter(out, clientId, handle, data, static_cast<LONG>(size), &taken);
  });
  *written = static_cast<DWORD>(taken);
  return result;
}

DWORD PrintBuffers::endJobPrinter(LONG clientId, LONG handle) {
  DWORD lost = 0;
  if (auto buffer = take(handle)) lost = buffer->flush();
  if (lost != 0) {
    // Data of this job did not reach the device: it must not end as a
    // finished job. A server that is gone took its job with it.
    if (lost != RPC_S_SERVER_UNAVAILABLE)
      com.forward(clientId, [&](IQmx* qmx, LONG* out) { return qmx->cancelJobPrinter(out, clientId, handle); });
    clientLog(1, "PrintBuffers::endJobPrinter() handle=" + std::to_string(handle) +
                     " print data lost, job cancelled, error=" + std::to_string(lost));
    return lost;
  }
  return com.forward(clientId, [&](IQmx* qmx, LONG* out) { return qmx->endJobPrinter(out, clientId, handle); });
}

DWORD PrintBuffers::cancelJobPrinter(LONG clientId, LONG handle) {
  take(handle);
  return com.forward(clientId, [&](IQmx* qmx, LONG* out) { return qmx->cancelJobPrinter(out, clientId, handle); });
}

}  // namespace client
