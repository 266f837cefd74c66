// The object-store request task against the fake transport: picking the
// reply with the request's id out of the device's traffic, exception
// answers, transport failures, and stopping a run that is still waiting in
// the transport without killing it.
#include "service/bpd/ObjectStoreBidiTask.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "objectstore/ObjectStoreCommand.h"
#include "protocols/TransportNames.h"
#include "service/bpd/BpdScanMessages.h"
#include "service/bpd/BpdScanner.h"
#include "service/model/plugins/Transports.h"
#include "service/testing/BpdTesting.h"
#include "service/testing/FakeTransportHarness.h"

namespace {

using namespace bpd_testing;

constexpr DWORD kHandle = 61;

// Answers with what the test function gives; can hold the answer back until
// the test lets it go.
class ScriptedDevice : public FakeObjectStoreResponder {
 public:
  // Gives the packets for a request; an empty function means the device stays silent.
  std::function<std::vector<Bytes>(const Request&)> script;
  bool hold = false;

  // The request is counted and announced before the answer may be held, so a test that returns
  // from waitAsked knows the run is inside the transport. The hold is bounded: after kWait the
  // answer goes out even without a release, so a failed test cannot hang here.
  std::vector<std::vector<unsigned char>> answer(DWORD, const std::string& text) override {
    const Request request = readRequest(text);
    std::unique_lock<std::mutex> guard(mutex);
    ++asked;
    changed.notify_all();
    if (hold) changed.wait_for(guard, std::chrono::milliseconds(kWait), [&] { return released; });
    return script ? script(request) : std::vector<Bytes>{};
  }
  // Counts over the responder's whole life, not since the last call.
  bool waitAsked(int count) {
    std::unique_lock<std::mutex> guard(mutex);
    return changed.wait_for(guard, std::chrono::milliseconds(kWait), [&] { return asked >= count; });
  }
  // Lasting: once released, later requests are not held either, and a second call, as in TearDown,
  // does no harm.
  void release() {
    {
      std::lock_guard<std::mutex> guard(mutex);
      released = true;
    }
    changed.notify_all();
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  int asked = 0;
  bool released = false;
};

// Puts a BpdScanner on the fake transport and lends each test its bidi connection, with the
// responder answering for the same handle.
class ObjectStoreBidiTaskTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    fake_transport::registerTransport();
    device = std::make_unique<BpdScanner>();
    device->setTransportString(fake_transport::deviceText(kHandle, "BpdScanner"));
    connection = device->getConnection(ConnectionName::bidi);
    control = fake_transport::control();
    ASSERT_NE(control, nullptr);
    control->setObjectStoreResponder(kHandle, &responder);
  }
  void TearDown() override {
    responder.release();
    // Takes back the pointer to the fixture's own responder before the fixture goes. TearDown also
    // runs when SetUp stopped at its assertion, hence the checks for null.
    if (control) control->setObjectStoreResponder(kHandle, nullptr);
    // The connection came from the device, so it is given back while the device still exists.
    if (connection) device->releaseConnection(connection);
    device.reset();
    ServiceFixture::TearDown();
  }

  // Fills in id, which the task needs to know its reply; so it has to be called before the task is
  // built.
  std::string request(int& id) { return BpdScan::buildCallMethod("system", "ping", nullptr, id); }

  std::unique_ptr<BpdScanner> device;
  LinkedComponent* connection = nullptr;
  FakeTransportControl* control = nullptr;
  ScriptedDevice responder;
};

// Four packets arrive: a response to another id, an event, and two responses with the right id. A
// result of 5 would mean the id was ignored, 9 that a later match replaced the first; 0 is the
// first match.
TEST_F(ObjectStoreBidiTaskTest, TheReplyWithTheRequestsIdIsTakenOtherTrafficIsLeft) {
  responder.script = [](const Request& r) {
    const std::string other = std::to_string(std::stoi(r.id) + 1);
    return std::vector<Bytes>{bytesOf(response(other, "<IntegerElem>5</IntegerElem>")),
                              systemEvent("Enter HostSend OK"), bytesOf(response(r.id, "<IntegerElem>0</IntegerElem>")),
                              bytesOf(response(r.id, "<IntegerElem>9</IntegerElem>"))};
  };
  int id = 0;
  const std::string text = request(id);
  // Starts out filled to show that the run replaces what was there.
  std::string reply = "old";
  ObjectStoreBidiTask task(device.get(), connection, id, text, &reply);
  EXPECT_EQ(task.doExecute(), 0);
  EXPECT_EQ(BpdScan::readResponseResult(reply), 0);
  EXPECT_FALSE(task.isErrorReply());
  EXPECT_EQ(device->getObserverCount(), 0);
}

// Traces the three sources of the result: 87 from the exception answer, 31 straight from the
// visitor, and 1460 from the error code in data, since the visitor itself reports 0 in that case.
// An exception still fills the reply; the other two leave it empty.
TEST_F(ObjectStoreBidiTaskTest, OutcomesOfTheExchange) {
  struct Case {
    const char* name;
    DWORD visitorResult;
    bool answer;
    bool exception;
    DWORD result;
    bool replySet;
  } cases[] = {
      {"exception answer", 0, true, true, 87, true},
      {"not sent", 31, true, false, 31, false},
      {"no answer", 0, false, false, 1460, false},
  };
  for (const Case& c : cases) {
    control->setVisitorResult(VisitorName::objectStoreData, c.visitorResult);
    // Capturing the case by reference holds because doExecute returns only after the exchange, and
    // the next case installs its own script.
    responder.script = [&c](const Request& r) {
      if (!c.answer) return std::vector<Bytes>{};
      return std::vector<Bytes>{bytesOf(c.exception ? exceptionReply(r.id) : response(r.id, ""))};
    };
    int id = 0;
    const std::string text = request(id);
    std::string reply;
    ObjectStoreBidiTask task(device.get(), connection, id, text, &reply);
    EXPECT_EQ(task.doExecute(), c.result) << c.name;
    EXPECT_EQ(!reply.empty(), c.replySet) << c.name;
    EXPECT_EQ(task.isErrorReply(), c.exception) << c.name;
    EXPECT_EQ(device->getObserverCount(), 0) << c.name;
  }
  control->setVisitorResult(VisitorName::objectStoreData, 0);
}

TEST_F(ObjectStoreBidiTaskTest, AStoppedRunWritesNothingAndLeavesTheDevice) {
  responder.hold = true;
  responder.script = [](const Request& r) {
    return std::vector<Bytes>{bytesOf(response(r.id, "<IntegerElem>0</IntegerElem>"))};
  };
  int id = 0;
  const std::string text = request(id);
  std::string reply = "untouched";
  ObjectStoreBidiTask task(device.get(), connection, id, text, &reply);
  EXPECT_EQ(task.executeBackground(), 0);
  // Needed for the check of the reply below: a stop that came before the run had begun would make
  // it return without emptying the reply, which would then still read "untouched".
  ASSERT_TRUE(responder.waitAsked(1));
  EXPECT_FALSE(task.isFinished());
  // The run waits inside the transport; it is marked stopped and detached.
  task.abandon();
  // The run is still held in the transport here, so it is abandon itself that took the observer
  // off.
  EXPECT_EQ(device->getObserverCount(), 0);
  // Has to come before shutdownThread, which would otherwise sit in its join until the hold times
  // out.
  responder.release();
  // Joins the run once the transport's visit has returned.
  EXPECT_EQ(task.shutdownThread(), 0);
  EXPECT_TRUE(task.isFinished());
  // Empty because the run cleared it at its start; the answer let go after the stop was not
  // written.
  EXPECT_TRUE(reply.empty());
  EXPECT_EQ(device->getObserverCount(), 0);
}

TEST_F(ObjectStoreBidiTaskTest, DestroyingATaskWhoseRunWaitsEndsTheRunFirst) {
  responder.hold = true;
  responder.script = [](const Request& r) { return std::vector<Bytes>{bytesOf(response(r.id, ""))}; };
  int id = 0;
  const std::string text = request(id);
  std::string reply;
  auto task = std::make_unique<ObjectStoreBidiTask>(device.get(), connection, id, text, &reply);
  task->executeBackground();
  ASSERT_TRUE(responder.waitAsked(1));
  // Released from a second thread because reset blocks in the destructor until the run has ended.
  // Whether the release comes before or during that wait makes no difference.
  std::thread releaser([&] { responder.release(); });
  task.reset();
  releaser.join();
  EXPECT_EQ(device->getObserverCount(), 0);
}

TEST_F(ObjectStoreBidiTaskTest, ASecondBackgroundRunStopsTheFirstOne) {
  responder.script = [](const Request& r) {
    return std::vector<Bytes>{bytesOf(response(r.id, "<IntegerElem>0</IntegerElem>"))};
  };
  int id = 0;
  const std::string text = request(id);
  std::string reply;
  ObjectStoreBidiTask task(device.get(), connection, id, text, &reply);
  EXPECT_EQ(task.executeBackground(), 0);
  // Joins the first run before starting the second, so the two never write into the reply at the
  // same time.
  EXPECT_EQ(task.executeBackground(), 0);
  // The first run was stopped before or after its request; the second one
  // gets its answer.
  ASSERT_TRUE(task.waitUntilFinished(kWait));
  // Asks for one request and not two, because the first run may have been stopped before it sent
  // anything.
  EXPECT_TRUE(responder.waitAsked(1));
  EXPECT_EQ(BpdScan::readResponseResult(reply), 0);
  EXPECT_EQ(task.shutdownThread(), 0);
  // Shutting down a run that has ended only joins its thread; the reply it took stays.
  EXPECT_EQ(BpdScan::readResponseResult(reply), 0);
}

}  // namespace
