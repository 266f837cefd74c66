// What the tests of the Bpd devices share: a Bpd scan device played through
// the fake transport's object-store responder (it answers every request as
// a device does, records what it was asked, and can be told to refuse,
// fail or stay silent), builders of the device's events and scan stream
// blocks, and a recorder of the asynchronous-data callbacks that a test can
// wait on.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "export/Common/Data.h"
#include "objectstore/Elements.h"
#include "objectstore/XMLMessageReader.h"
#include "objectstore/XMLVisitor.h"
#include "service/testing/FakeTransportControl.h"

namespace bpd_testing {

using Bytes = std::vector<unsigned char>;

inline constexpr DWORD kWait = 10000;

inline Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A stream block: the tag in brackets, then the payload.
inline Bytes block(const std::string& tag, const std::string& payload = {}) {
  return bytesOf("<" + tag + ">" + payload);
}

inline std::string writeMessage(const XMLRequest& head, Element* tree) {
  XMLVisitor writer(head);
  if (tree) tree->accept(writer);
  char* text = nullptr;
  int length = 0;
  writer.finish(&text, &length);
  std::string message(text, static_cast<std::size_t>(length));
  std::free(text);
  return message;
}

// An event of the device's "system" object.
inline Bytes systemEvent(const std::string& value, const std::string& observer = "Observer_System") {
  XMLRequest head{XMLRequest::event, 0, observer, "system", "systemUpdate"};
  StringElem data(value);
  return bytesOf(writeMessage(head, &data));
}

// An event of a job object: its "data" map holds the state (or the source
// of a scanned page) and the job type.
inline Bytes jobEvent(const std::string& observer, const std::string& job, const std::string& event,
                      const std::string& value, const std::string& jobType = "ScanJob") {
  XMLRequest head{XMLRequest::event, 0, observer, job, event};
  MapElem data;
  data.addChild(event == "pageScanned" ? "source" : "state", new StringElem(value));
  data.addChild("job type", new StringElem(jobType));
  return bytesOf(writeMessage(head, &data));
}

inline std::string response(const std::string& requestId, const std::string& valueElement) {
  return "<?xml version=\"1.0\"?>\r\n<response requestID=\"" + requestId + "\">" + valueElement + "</response>\r\n";
}

inline std::string exceptionReply(const std::string& requestId) {
  return "<?xml version=\"1.0\"?>\r\n<exception requestID=\"" + requestId +
         "\"><StringElem>refused</StringElem></exception>\r\n";
}

// A request as the device reads it.
struct Request {
  std::string verb;  // callMethod, addObserver, removeObserver
  std::string id;
  std::string object;
  std::string method;  // or the event of an observation
  std::string observer;
  std::string text;
  // "object.method" for calls, "verb object event observer" otherwise.
  std::string line() const {
    if (verb == "callMethod") return object + "." + method;
    return verb + " " + object + " " + method + " " + observer;
  }
};

inline std::string member(Element* message, const char* name) {
  try {
    return message->getChild(name)->stringValue();
  } catch (...) {
    return {};
  }
}

inline Request readRequest(const std::string& text) {
  Request request;
  request.text = text;
  XMLMessageReader reader;
  reader.parse(text.data(), static_cast<int>(text.size()));
  ElementHolder message = reader.getResult();
  if (!message) return request;
  request.verb = member(message.get(), "systemRule");
  request.id = member(message.get(), "requestID");
  request.object = member(message.get(), "objName");
  request.method = member(message.get(), request.verb == "callMethod" ? "method" : "event");
  request.observer = member(message.get(), "observer");
  return request;
}

// The scan device. Every request gets a response with the result 0 unless
// told otherwise; host send mode is confirmed, the job object is "job1",
// leaving host send mode is confirmed.
class ScanDevice : public FakeObjectStoreResponder {
 public:
  std::vector<std::vector<unsigned char>> answer(DWORD, const std::string& text) override {
    const Request request = readRequest(text);
    std::vector<Bytes> packets;
    {
      std::lock_guard<std::mutex> guard(mutex);
      requests.push_back(request);
      const std::string line = request.line();
      if (silent.count(line) != 0 || silent.count(request.method) != 0) {
        // No answer at all.
      } else if (excepted.count(line) != 0) {
        packets.push_back(bytesOf(exceptionReply(request.id)));
      } else if (request.method == "enterHostUSBSendMode") {
        packets.push_back(
            bytesOf(response(request.id, "<IntegerElem>" + std::to_string(enterResult) + "</IntegerElem>")));
        if (!hostModeAnswer.empty()) packets.push_back(systemEvent(hostModeAnswer));
      } else if (request.method == "create") {
        packets.push_back(bytesOf(
            response(request.id, jobName.empty() ? std::string() : "<StringElem>" + jobName + "</StringElem>")));
      } else if (request.method == "exitHostUSBSendMode") {
        packets.push_back(
            bytesOf(exitFails ? exceptionReply(request.id) : response(request.id, "<IntegerElem>0</IntegerElem>")));
        if (confirmExit) packets.push_back(systemEvent("HostSend Exited"));
      } else {
        const auto result = results.find(line);
        packets.push_back(bytesOf(response(
            request.id,
            "<IntegerElem>" + std::to_string(result == results.end() ? 0 : result->second) + "</IntegerElem>")));
        const auto more = after.find(line);
        if (more != after.end()) packets.insert(packets.end(), more->second.begin(), more->second.end());
      }
    }
    changed.notify_all();
    return packets;
  }

  // The request lines so far.
  std::vector<std::string> lines() {
    std::lock_guard<std::mutex> guard(mutex);
    std::vector<std::string> all;
    for (const Request& request : requests) all.push_back(request.line());
    return all;
  }
  std::vector<Request> all() {
    std::lock_guard<std::mutex> guard(mutex);
    return requests;
  }
  void clear() {
    std::lock_guard<std::mutex> guard(mutex);
    requests.clear();
  }
  // True when the line was asked within the time.
  bool waitFor(const std::string& line, DWORD milliseconds = kWait) {
    std::unique_lock<std::mutex> guard(mutex);
    return changed.wait_for(guard, std::chrono::milliseconds(milliseconds), [&] {
      for (const Request& request : requests)
        if (request.line() == line) return true;
      return false;
    });
  }

  // Scripts (set before the requests come).
  int enterResult = 0;
  std::string hostModeAnswer = "Enter HostSend OK";
  std::string jobName = "job1";
  bool confirmExit = true;
  // The exit request is answered by an exception (confirmed all the same
  // while confirmExit).
  bool exitFails = false;
  // Lines (or methods) left without an answer; lines answered by an
  // exception; results other than 0; packets sent after a line's response.
  std::set<std::string> silent;
  std::set<std::string> excepted;
  std::map<std::string, int> results;
  std::map<std::string, std::vector<Bytes>> after;

 private:
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Request> requests;
};

// Lines of the asynchronous-data callbacks: "client <id> owner <id> handle
// <h> <type in hex> <text>" (image bytes as "data <text>").
class Recorder {
 public:
  static Recorder& instance() {
    static Recorder recorder;
    return recorder;
  }
  void add(const std::string& line) {
    {
      std::lock_guard<std::mutex> guard(mutex);
      lines.push_back(line);
    }
    changed.notify_all();
  }
  bool waitForLine(const std::string& line, DWORD milliseconds = kWait) {
    std::unique_lock<std::mutex> guard(mutex);
    return changed.wait_for(guard, std::chrono::milliseconds(milliseconds), [&] {
      for (const std::string& seen : lines)
        if (seen == line) return true;
      return false;
    });
  }
  std::vector<std::string> take() {
    std::lock_guard<std::mutex> guard(mutex);
    std::vector<std::string> taken;
    taken.swap(lines);
    return taken;
  }
  std::vector<std::string> peek() {
    std::lock_guard<std::mutex> guard(mutex);
    return lines;
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> lines;
};

inline std::string typeName(DWORD type) {
  switch (type) {
    case 0x1000:
      return "data";
    case 0x2000:
      return "job";
    case 0x4000:
      return "state";
    default:
      return "type" + std::to_string(type);
  }
}

// The line a client's callback records.
inline std::string callbackLine(DWORD clientId, const std::string& kind, const std::string& text) {
  return "client " + std::to_string(clientId) + " " + kind + " " + text;
}

// The job owner the last callback was given.
inline std::atomic<DWORD>& lastJobOwner() {
  static std::atomic<DWORD> owner{0};
  return owner;
}

inline LONG recordAsyncData(DWORD clientId, DWORD jobOwner, DWORD, DWORD type, const unsigned char* bytes,
                            DWORD length) {
  lastJobOwner().store(jobOwner);
  const std::string text(reinterpret_cast<const char*>(bytes), length);
  Recorder::instance().add(callbackLine(clientId, typeName(type), text));
  return 0;
}

}  // namespace bpd_testing
