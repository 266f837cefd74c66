#include "service/model/testing/ComponentProbe.h"

#include "service/model/frame/Visitor.h"

namespace model_testing {

Bytes bytesOf(const Data& data) { return Bytes(data.getBuffer(), data.getBuffer() + data.size()); }

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

void ComponentProbe::doAccept(Data& data) {
  {
    std::lock_guard<std::mutex> hold(lock);
    acceptedData.push_back(bytesOf(data));
  }
  changed.notify_all();
}

void ComponentProbe::doAccept(Visitor& visitor) {
  {
    std::lock_guard<std::mutex> hold(lock);
    visitorNames.push_back(visitor.getName());
  }
  changed.notify_all();
  if (onVisitor) onVisitor(visitor.getName());
}

void ComponentProbe::doWrite(Data& data) {
  const Bytes bytes = bytesOf(data);
  {
    std::lock_guard<std::mutex> hold(lock);
    writtenData.push_back(bytes);
  }
  data.setErrorCode(writeResult);
  data.setTransferred(writeResult == 0 ? data.size() : 0);
  changed.notify_all();
  if (onWrite) onWrite(bytes);
}

DWORD ComponentProbe::doOpen() {
  std::lock_guard<std::mutex> hold(lock);
  ++openCount;
  return openResult;
}

DWORD ComponentProbe::doClose() {
  std::lock_guard<std::mutex> hold(lock);
  ++closeCount;
  return 0;
}

std::vector<Bytes> ComponentProbe::accepted() const {
  std::lock_guard<std::mutex> hold(lock);
  return acceptedData;
}

std::vector<Bytes> ComponentProbe::written() const {
  std::lock_guard<std::mutex> hold(lock);
  return writtenData;
}

std::vector<std::string> ComponentProbe::visitors() const {
  std::lock_guard<std::mutex> hold(lock);
  return visitorNames;
}

int ComponentProbe::opens() const {
  std::lock_guard<std::mutex> hold(lock);
  return openCount;
}

int ComponentProbe::closes() const {
  std::lock_guard<std::mutex> hold(lock);
  return closeCount;
}

bool ComponentProbe::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> hold(lock);
  return changed.wait_for(hold, timeout, [&] {
    hold.unlock();
    const bool met = condition();
    hold.lock();
    return met;
  });
}

}  // namespace model_testing
