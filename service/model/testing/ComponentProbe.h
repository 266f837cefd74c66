// A component to put above or below a transport's layer under test: it
// records the data, writes and visitors it gets, answers opens and writes as
// the test sets, and lets the test wait (bounded) for what it expects.
#pragma once

#include "export/Common/Data.h"
#include "service/model/frame/LinkedComponent.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace model_testing {

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const Data& data);
Bytes bytesOf(const std::string& text);

class ComponentProbe : public LinkedComponent {
 public:
  void doAccept(Data& data) override;
  void doAccept(Visitor& visitor) override;
  using LinkedComponent::doAccept;
  void doWrite(Data& data) override;
  DWORD doOpen() override;
  DWORD doClose() override;

  // Answers of the probe.
  int openResult = 0;
  int writeResult = 0;
  // Called after each write is recorded (outside the probe's lock).
  std::function<void(const Bytes&)> onWrite;
  // Called after each visitor is recorded (outside the probe's lock).
  std::function<void(const std::string&)> onVisitor;

  std::vector<Bytes> accepted() const;
  std::vector<Bytes> written() const;
  std::vector<std::string> visitors() const;
  int opens() const;
  int closes() const;
  bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10));

 private:
  mutable std::mutex lock;
  std::condition_variable changed;
  std::vector<Bytes> acceptedData;
  std::vector<Bytes> writtenData;
  std::vector<std::string> visitorNames;
  int openCount = 0;
  int closeCount = 0;
};

}  // namespace model_testing
