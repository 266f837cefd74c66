#include "client/print/PrintBuffers.h"

#include "export/Common/QmxSettings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace client {

namespace {

std::string handleText(const char* name, LONG handle) { return std::string(name) + std::to_string(handle); }

// A send the server answers with "no room for now" is asked again; any
// other error ends the job's sending.
bool isLasting(DWORD result) { return result != 0 && result != ERROR_INSUFFICIENT_BUFFER; }

}  // namespace

void copyPrintBytes(unsigned char* target, const unsigned char* source, std::size_t size) {
  constexpr std::uintptr_t kPage = 4096;
  constexpr std::uintptr_t kNear = 128;
  constexpr std::size_t kPiece = 1024;
  const std::uintptr_t gap =
      (reinterpret_cast<std::uintptr_t>(target) - reinterpret_cast<std::uintptr_t>(source)) % kPage;
  if (gap == 0 || gap >= kNear) {
    std::memcpy(target, source, size);
    return;
  }
  for (std::size_t done = 0; done < size; done += kPiece)
    std::memcpy(target + done, source + done, std::min(kPiece, size - done));
}

DWORD ComPrintServer::startJobPrinter(LONG clientId, LONG handle, LONG spoolerJobId, const char* job1,
                                      const char* job2, const char* job3, const char* job4, const Worker& worker) {
  return com.forward(clientId, worker, [&](IQmx* qmx, LONG* out) {
    return qmx->startJobPrinter(out, clientId, handle, spoolerJobId, job1, job2, job3, job4);
  });
}

DWORD ComPrintServer::writePrinter(LONG clientId, LONG handle, const unsigned char* data, LONG size, LONG* taken,
                                   const Worker& worker) {
  return com.forward(clientId, worker,
                     [&](IQmx* qmx, LONG* out) { return qmx->writePrinter(out, clientId, handle, data, size, taken); });
}

DWORD ComPrintServer::endJobPrinter(LONG clientId, LONG handle, const Worker& worker) {
  return com.forward(clientId, worker, [&](IQmx* qmx, LONG* out) { return qmx->endJobPrinter(out, clientId, handle); });
}

DWORD ComPrintServer::cancelJobPrinter(LONG clientId, LONG handle, const Worker& worker) {
  return com.forward(clientId, worker,
                     [&](IQmx* qmx, LONG* out) { return qmx->cancelJobPrinter(out, clientId, handle); });
}

PrintBuffer::PrintBuffer(PrintServer& server, LONG clientId, LONG handle, const PrintBufferTimes& times)
    : server(server), clientId(clientId), handle(handle), times(times), buffer(kSize, 0),
      lastAppend(std::chrono::steady_clock::now()) {
  try {
    monitorThread = std::thread([this] { monitor(); });
  } catch (const std::system_error&) {
    // The job still works; only its idle data wait for the next write or
    // the end of the job.
    channelLog(logChannelCOMServer, 1, "Exception in PrintBuffer");
  }
}

PrintBuffer::~PrintBuffer() {
  {
    std::lock_guard guard(lock);
    std::lock_guard sleeping(sleepLock);
    stop = true;
  }
  stopped.notify_all();
  woken.notify_all();
  if (monitorThread.joinable()) monitorThread.join();
}

DWORD PrintBuffer::append(const unsigned char* data, DWORD size, DWORD* written) {
  ClientTrace trace([&] {
    return handleText("PrintBuffer::append() handle=", handle) + ", bufferSize=" + std::to_string(size) + ")";
  });
  std::unique_lock guard(lock);
  *written = 0;
  if (failure != 0) return trace.result(failure);
  // In pieces of at most a buffer: a piece that does not fit behind the
  // buffered bytes waits until they are sent, so that none of it is taken
  // when the send fails.
  while (*written < size) {
    const std::size_t piece = std::min<std::size_t>(size - *written, kSize);
    if (count + piece > kSize) {
      const DWORD result = write();
      if (isLasting(result)) return trace.result(result);
      // The server took too little: the caller is told how much went in
      // and writes the rest again.
      if (count + piece > kSize) return trace.result(ERROR_INSUFFICIENT_BUFFER);
    }
    copyPrintBytes(buffer.data() + count, data + *written, piece);
    count += piece;
    *written += static_cast<DWORD>(piece);
    lastAppend = std::chrono::steady_clock::now();
  }
  return trace.result(0);
}

DWORD PrintBuffer::write() {
  ClientTrace trace([&] { return handleText("PrintBuffer::write() handle=", handle); });
  if (count == 0) return trace.result(0);
  LONG taken = 0;
  const DWORD result =
      server.writePrinter(clientId, handle, buffer.data(), static_cast<LONG>(count), &taken, Worker{});
  // What the server took is gone from the buffer whatever it answered;
  // the rest moves to the head, in order, for the next send.
  const std::size_t sent = std::min<std::size_t>(static_cast<std::size_t>(std::max<LONG>(taken, 0)), count);
  if (sent > 0) {
    std::memmove(buffer.data(), buffer.data() + sent, count - sent);
    count -= sent;
    std::memset(buffer.data() + count, 0, sent);
  }
  if (isLasting(result)) {
    if (failure == 0) failure = result;
    clientLog(1, handleText("PrintBuffer::write() handle=", handle) + " failed=" + std::to_string(result) +
                     " unsent=" + std::to_string(count));
  }
  trace.resultText([&] { return std::to_string(result) + "  written=" + std::to_string(sent); });
  return result;
}

DWORD PrintBuffer::flushLocked(std::unique_lock<std::mutex>& guard) {
  ClientTrace trace([&] { return handleText("PrintBuffer::flush() handle=", handle); });
  // Ten sends in a row without progress give up; a send that took part of
  // the data starts the count again.
  for (int refused = 0; count != 0 && failure == 0 && refused < kFlushAttempts;) {
    const std::size_t before = count;
    write();
    if (count == 0 || failure != 0) break;
    if (count < before) {
      refused = 0;
      continue;
    }
    if (++refused < kFlushAttempts) stopped.wait_for(guard, times.retryWait, [this] { return stop; });
  }
  if (count != 0 && failure == 0) {
    failure = ERROR_TIMEOUT;
    clientLog(1, handleText("PrintBuffer::flush() handle=", handle) + " the server took no data, unsent=" +
                     std::to_string(count));
  }
  return trace.result(failure);
}

DWORD PrintBuffer::flush() {
  std::unique_lock guard(lock);
  return flushLocked(guard);
}

void PrintBuffer::monitor() {
  ClientTrace trace([&] { return handleText("PrintBuffer::monitorBuffer() handle=", handle); });
  for (;;) {
    {
      std::unique_lock sleeping(sleepLock);
      if (woken.wait_for(sleeping, times.monitorTick, [this] { return stop; })) break;
    }
    std::unique_lock guard(lock);
    if (stop) break;
    if (count != 0 && failure == 0 && std::chrono::steady_clock::now() - lastAppend >= times.idleFlush)
      flushLocked(guard);
  }
}

namespace {

// A busy printer is asked again for as long as a full buffer is offered to a
// server that takes nothing.
BusyRetry::Times busyTimes(const PrintBufferTimes& times) {
  BusyRetry::Times busy;
  busy.first = std::min(busy.first, times.retryWait);
  busy.longest = times.retryWait;
  busy.bound = times.retryWait * PrintBuffer::kFlushAttempts;
  return busy;
}

}  // namespace

PrintBuffers::PrintBuffers(PrintServer& server, const PrintBufferTimes& times)
    : server(server), times(times), busy(busyTimes(times)) {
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
  ClientTrace trace([&] { return handleText("PrintBuffers::startJobPrinter() handle=", handle); });
  // A job started again on the same handle replaces the earlier one's
  // buffer after sending what it held.
  if (auto earlier = take(handle)) earlier->flush();
  const DWORD result = busy.run([&] {
    return server.startJobPrinter(clientId, handle, spoolerJobId, job1, job2, job3, job4,
                                  Worker{"PrintBuffers::startJobPrinter", nullptr, 8});
  });
  if (result == 0 && buffering) {
    auto buffer = std::make_unique<PrintBuffer>(server, clientId, handle, times);
    std::lock_guard guard(lock);
    buffers[handle] = std::move(buffer);
  }
  return trace.result(result);
}

DWORD PrintBuffers::writePrinter(LONG clientId, LONG handle, const unsigned char* data, DWORD size,
                                 DWORD* written) {
  ClientTrace trace([&] { return handleText("PrintBuffers::writePrinter() handle=", handle); });
  if (discarding) {
    *written = size;
    trace.resultText([] { return std::string("0") + " (print data discarded)"; });
    return 0;
  }
  if (PrintBuffer* buffer = find(handle)) {
    DWORD result;
    {
      ClientTrace bufferTrace([&] { return handleText("PrintBuffers::buffer(handle=", handle) + ")"; });
      result = bufferTrace.result(buffer->append(data, size, written));
    }
    {
      std::lock_guard guard(lock);
      --inUse[handle];
    }
    released.notify_all();
    return trace.result(result);
  }
  LONG taken = 0;
  const DWORD result = server.writePrinter(clientId, handle, data, static_cast<LONG>(size), &taken,
                                           Worker{"PrintBuffers::writePrinter", nullptr, 8});
  *written = static_cast<DWORD>(std::clamp<LONG>(taken, 0, static_cast<LONG>(size)));
  return trace.result(result);
}

DWORD PrintBuffers::endJobPrinter(LONG clientId, LONG handle) {
  ClientTrace trace([&] { return handleText("PrintBuffers::endJobPrinter() handle=", handle); });
  DWORD lost = 0;
  if (auto buffer = take(handle)) lost = buffer->flush();
  if (lost != 0) {
    // Data of this job did not reach the device: it must not end as a
    // finished job. A server that is gone took its job with it.
    if (lost != RPC_S_SERVER_UNAVAILABLE) server.cancelJobPrinter(clientId, handle, Worker{});
    clientLog(1, handleText("PrintBuffers::endJobPrinter() handle=", handle) +
                     " print data lost, job cancelled, error=" + std::to_string(lost));
    busy.wake();
    return trace.result(lost);
  }
  const DWORD result = server.endJobPrinter(clientId, handle, Worker{"PrintBuffers::endJobPrinter()", nullptr, 8});
  // A start of this process waiting for the printer asks at once.
  busy.wake();
  return trace.result(result);
}

DWORD PrintBuffers::cancelJobPrinter(LONG clientId, LONG handle, const Worker& worker) {
  take(handle);
  return server.cancelJobPrinter(clientId, handle, worker);
}

}  // namespace client
