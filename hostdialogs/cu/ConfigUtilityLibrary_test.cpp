// pnqtcu loaded by name as the configuration program loads it, driven by a
// host double: a thread that makes the dialog with CUInit, runs its message
// loop through CUFilterDllMsg, records every callback and answers from a
// script. The test acts on the dialog as a person would.
#include "hostdialogs/cu/ConfigUtilityInterface.h"
#include "platform/modules/modules.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

// In milliseconds, the limit for the waits of both the driver and the host.
constexpr DWORD kBound = 20000;
// The ids of the dialog's controls, which must equal those in its template, since the test finds
// the controls by them.
constexpr int kDevices = 1000;
constexpr int kAddress = 1001;
constexpr int kSetAddress = 1002;
constexpr int kRefresh = 1003;
constexpr int kSubnet = 1004;
constexpr int kAddSubnet = 1005;
constexpr int kSubnets = 1006;
constexpr int kRemoveSubnet = 1007;
constexpr int kSaveSubnets = 1008;
constexpr int kInstall = 1009;
// The host's own messages: run a queued call on the host's thread.
constexpr UINT kRunQueued = WM_APP + 1;

// One recorded callback. Apart from the request, only the member that belongs to that request is
// filled; the others keep their defaults.
struct Call {
  std::int32_t request = 0;
  PRINTERPORTINFO record{};
  std::vector<std::string> subnets;
  std::string port;
};

// A text into a zeroed field of a host's record: one as long as the field
// fills it without a NUL, as a host may send it.
template <std::size_t N>
void copyField(char (&field)[N], const char* text) {
  std::memcpy(field, text, std::min(std::strlen(text), N));
}

// Everything not set here stays zero, so both printer flags are off and the device is listed as
// unconfigured.
PRINTERPORTINFO device(const char* port, const char* address, std::int32_t handle) {
  PRINTERPORTINFO record{};
  copyField(record.PortName, port);
  copyField(record.IPAddress, address);
  std::strcpy(record.MACAddress, "0000aa11bb22");
  record.Handle = handle;
  return record;
}

// The library's callback is a plain function pointer without a context argument, so the static
// callback finds its object through this pointer. That allows one Host at a time.
class Host;
Host* host = nullptr;

// The configuration program's part: the library and its loop on a thread.
class Host {
 public:
  Host(bool install, std::vector<PRINTERPORTINFO> ports, std::vector<SUBNETINFO> subnets)
      : ports_(std::move(ports)), subnets_(std::move(subnets)) {
    // Set before the thread starts, because the callback uses it. The thread is started in the
    // body, not in the initializer list, since mutex_ and changed_ are declared after thread_ and
    // would not be constructed yet.
    host = this;
    thread_ = std::thread([this, install] { run(install); });
    std::unique_lock lock(mutex_);
    // Once threadId_ is set, library_ has been written as well, so loaded() and entry() can be
    // used as soon as the constructor returns.
    changed_.wait_for(lock, std::chrono::milliseconds(kBound), [this] { return threadId_ != 0; });
  }
  ~Host() {
    // WM_QUIT ends the message loop, after which run() terminates and frees the library. The
    // pointer is cleared only after the join, as a callback may still need it until then.
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    thread_.join();
    host = nullptr;
  }

  std::int32_t answer = 1;  // to the next requests
  std::vector<Call> calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // Runs a call of the library on the host's thread and waits for it.
  int onHostThread(const std::function<int()>& call) {
    {
      // There is one slot for a queued call, so calls must come one after another. done_ is reset
      // before the message is posted; otherwise the wait could end on the previous call's result.
      std::lock_guard lock(mutex_);
      queued_ = call;
      done_ = false;
    }
    PostThreadMessageA(threadId_, kRunQueued, 0, 0);
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(kBound), [this] { return done_; });
    return result_;
  }
  bool loaded() const { return library_ != nullptr; }
  template <class Function>
  Function entry(const char* name) const {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library_, name)));
  }

  // Runs on the host's thread, inside the dialog's handler. The data is copied here because the
  // library's arrays and records are locals of that handler.
  static std::int32_t callback(std::int32_t request, void* data, std::int32_t value) {
    Call call;
    call.request = request;
    if (request == CU_SET_ADDRESS) call.record = *static_cast<PRINTERPORTINFO*>(data);
    if (request == CU_SET_SUBNETS)
      for (std::int32_t i = 0; i < value; ++i) call.subnets.push_back(static_cast<SUBNETINFO*>(data)[i].Subnet);
    if (request == CU_INSTALL_TO_PORT) call.port = static_cast<const char*>(data);
    {
      std::lock_guard lock(host->mutex_);
      host->calls_.push_back(call);
    }
    // As the program does: closing and installing end the dialog.
    if (request == CU_CLOSE || request == CU_INSTALL_TO_PORT) host->entry<CUTerminateFunction>("CUTerminate")();
    // After CUTerminate this still returns into the library's code, which stays loaded because
    // run() frees it only after the loop.
    return host->answer;
  }

 private:
  // The host thread's whole life: load, publish the thread id, open the dialog, pump messages,
  // terminate, free. The windows belong to this thread, so calls that touch them go through
  // onHostThread.
  void run(bool install) {
    library_ = LoadLibraryA("pnqtcu.dll");
    MSG message{};
    // Peeking creates the thread's message queue. It must exist before threadId_ is published, as
    // PostThreadMessageA fails for a thread without one.
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue
    {
      std::lock_guard lock(mutex_);
      threadId_ = GetCurrentThreadId();
    }
    changed_.notify_all();
    // The id is published even when loading failed, so the constructor does not wait in vain and
    // the test sees loaded() return false.
    if (!library_) return;
    entry<CUInitFunction>("CUInit")(ports_.data(), static_cast<int>(ports_.size()), subnets_.data(),
                                     static_cast<int>(subnets_.size()), install ? 1 : 0, &Host::callback);
    // The arrays belong to the host: the library must have taken copies.
    std::memset(ports_.data(), 0x5A, ports_.size() * sizeof(PRINTERPORTINFO));
    auto filter = entry<CUFilterDllMsgFunction>("CUFilterDllMsg");
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
      // A message posted to a thread has no window, which tells a queued call from a window's
      // message with the same number.
      if (message.message == kRunQueued && !message.hwnd) {
        std::function<int()> call;
        {
          // The call is copied out and run without the lock, because it could lead to a callback,
          // which locks mutex_ itself.
          std::lock_guard lock(mutex_);
          call = queued_;
        }
        const int result = call();
        {
          std::lock_guard lock(mutex_);
          result_ = result;
          done_ = true;
        }
        changed_.notify_all();
        continue;
      }
      // A nonzero result means the dialog has already handled the message, so dispatching it again
      // would act on it twice.
      if (filter(&message) == 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
    }
    // If a callback has already ended the dialog, this second call finds no windows and only null
    // handles, and does no harm.
    entry<CUTerminateFunction>("CUTerminate")();
    FreeLibrary(library_);
  }

  std::vector<PRINTERPORTINFO> ports_;
  std::vector<SUBNETINFO> subnets_;
  std::thread thread_;
  std::mutex mutex_;
  // Signals two changes: threadId_ set at the start, and done_ set after each queued call.
  std::condition_variable changed_;
  DWORD threadId_ = 0;
  HMODULE library_ = nullptr;
  std::vector<Call> calls_;
  std::function<int()> queued_;
  bool done_ = false;
  int result_ = 0;
};

// Message boxes share the class #32770 and take their caption from the dialog's title text, so the
// tests use this query before a box is open.
Query dialogQuery() {
  Query query = Query::ofText("Network Configuration");
  query.className = "#32770";
  return query;
}

SUBNETINFO subnet(const char* text) {
  SUBNETINFO entry{};
  copyField(entry.Subnet, text);
  return entry;
}

TEST(ConfigUtilityLibraryTest, TheDevicesShowWithTheirTextsCutToTheirFieldsAndAnAddressGoesToTheProgram) {
  // The first port name is longer than its field and fills it without a NUL. The list must stop at
  // the field's end and show 31 letters, not run on into the address behind it.
  Host program(false, {device(std::string(32, 'P').c_str(), "10.9.0.20", 0x4001), device("NET2", "10.9.0.21", 0x4002)},
               {subnet("10.20.0.0")});
  ASSERT_TRUE(program.loaded());
  UiDriver ui(kBound);
  HWND dialog = ui.waitFor(dialogQuery());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(platform::user::testing::galleryPicture(dialog, "pnqtcu-configuration"), std::vector<std::string>{});
  HWND list = ui.child(dialog, kDevices);
  EXPECT_EQ(ui.items(list), (std::vector<std::string>{std::string(31, 'P'), "NET2"}));
  EXPECT_EQ(ui.items(ui.child(dialog, kSubnets)), (std::vector<std::string>{"10.20.0.0"}));
  EXPECT_FALSE(ui.isVisible(ui.child(dialog, kInstall)));

  // Setting an address without a chosen device asks for one first.
  ASSERT_TRUE(ui.click(ui.child(dialog, kSetAddress)));
  HWND box = ui.waitForMessageBox();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
  // The handler returned before the callback, as no row was selected.
  EXPECT_TRUE(program.calls().empty());

  ASSERT_TRUE(ui.select(list, 1));
  HWND address = ui.child(dialog, kAddress);
  // Selecting the row copied its address into the edit field.
  EXPECT_EQ(ui.text(address), "10.9.0.21");
  // Ctrl+A selects the old address, so that typing replaces it.
  ui.pressKey(address, 'A', {VK_CONTROL});
  ASSERT_TRUE(ui.type(address, "10.9.0.30"));
  program.answer = CU_ADDRESS_REFUSED;
  ASSERT_TRUE(ui.click(ui.child(dialog, kSetAddress)));
  box = ui.waitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_NE(ui.messageBoxText(box).find("refused"), std::string::npos);
  ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
  ASSERT_EQ(program.calls().size(), 1u);
  const Call call = program.calls()[0];
  EXPECT_EQ(call.request, CU_SET_ADDRESS);
  // The handle shows that the record of the second row was sent. The new address is in the
  // program's copy, while a refusal leaves the list as it was.
  EXPECT_EQ(call.record.Handle, 0x4002);
  EXPECT_STREQ(call.record.IPAddress, "10.9.0.30");
  EXPECT_STREQ(call.record.PortName, "NET2");

  // Enter in the address field sets it too; done, no message.
  program.answer = CU_ADDRESS_SET;
  // Enter acts on the field that has the focus, so the focus must be in the address field first.
  ui.focusOn(address);
  ASSERT_TRUE(ui.pressKey(address, VK_RETURN));
  ASSERT_TRUE(ui.waitUntil([&] { return program.calls().size() == 2; }));
  EXPECT_EQ(ui.find(Query::ofClass("#32770").withText("Network Configuration")), dialog);

  // The button leads to CU_CLOSE, and the host answers it with CUTerminate, which destroys the
  // window.
  ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
  EXPECT_TRUE(ui.waitUntilGone(dialog));
  EXPECT_EQ(program.calls().back().request, CU_CLOSE);
}

TEST(ConfigUtilityLibraryTest, SubnetsAreEditedAndHandedOverAndARefreshReplacesTheLists) {
  Host program(false, {device("NET1", "10.9.0.20", 0x4001)}, {subnet("10.20.0.0"), subnet("10.30.0.0")});
  ASSERT_TRUE(program.loaded());
  UiDriver ui(kBound);
  HWND dialog = ui.waitFor(dialogQuery());
  ASSERT_NE(dialog, nullptr);
  HWND subnets = ui.child(dialog, kSubnets);
  ASSERT_TRUE(ui.select(subnets, 0));
  ASSERT_TRUE(ui.click(ui.child(dialog, kRemoveSubnet)));
  for (const char* text : {"172.16.0.0", "300.1.1.1", "10.30.0.0"}) {
    ASSERT_TRUE(ui.type(ui.child(dialog, kSubnet), text));
    ASSERT_TRUE(ui.click(ui.child(dialog, kAddSubnet)));
    if (std::string(text) == "300.1.1.1") {
      HWND box = ui.waitForMessageBox();
      ASSERT_NE(box, nullptr);
      ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
      // A refused text stays in the field for correction, so it is deleted here before the next
      // one is typed. After an accepted one the dialog clears the field itself.
      ui.pressKey(ui.child(dialog, kSubnet), 'A', {VK_CONTROL});
      ui.pressKey(ui.child(dialog, kSubnet), VK_DELETE);
    }
  }
  // A subnet listed already is not listed twice.
  EXPECT_EQ(ui.items(subnets), (std::vector<std::string>{"10.30.0.0", "172.16.0.0"}));
  ASSERT_TRUE(ui.click(ui.child(dialog, kSaveSubnets)));
  ASSERT_EQ(program.calls().size(), 1u);
  EXPECT_EQ(program.calls()[0].subnets, (std::vector<std::string>{"10.30.0.0", "172.16.0.0"}));

  ASSERT_TRUE(ui.click(ui.child(dialog, kRefresh)));
  ASSERT_EQ(program.calls().size(), 2u);
  EXPECT_EQ(program.calls()[1].request, CU_REFRESH);
  std::vector<PRINTERPORTINFO> ports = {device("NEW1", "10.9.0.40", 0x4005), device("NEW2", "10.9.0.41", 0x4006)};
  std::vector<SUBNETINFO> lists = {subnet("10.50.0.0")};
  // The refresh changes windows of the host's thread, so it runs there. The local arrays can be
  // passed by reference because onHostThread waits for the call.
  EXPECT_EQ(program.onHostThread([&] {
    return program.entry<CURefreshFunction>("CURefresh")(ports.data(), 2, lists.data(), 1);
  }),
            1);
  EXPECT_EQ(ui.items(ui.child(dialog, kDevices)), (std::vector<std::string>{"NEW1", "NEW2"}));
  EXPECT_EQ(ui.items(subnets), (std::vector<std::string>{"10.50.0.0"}));
}

TEST(ConfigUtilityLibraryTest, InInstallModeOnlyADeviceWithAPortCanBeChosenAndTheWaitWindowFollowsTheStatus) {
  // The first device has an empty port name, which OnInstall must refuse. The second can be
  // chosen.
  Host program(true, {device("", "169.254.0.9", 0x4001), device("NET2", "10.9.0.21", 0x4002)}, {});
  ASSERT_TRUE(program.loaded());
  UiDriver ui(kBound);
  HWND dialog = ui.waitFor(dialogQuery());
  ASSERT_NE(dialog, nullptr);
  auto status = [&](int code) {
    return program.onHostThread([&] { return program.entry<CUUpdateStatusFunction>("CUUpdateStatus")(code); });
  };
  EXPECT_EQ(status(CU_STATUS_WAIT), 1);
  HWND wait = ui.waitFor(Query::ofText("Please Wait"));
  ASSERT_NE(wait, nullptr);
  EXPECT_EQ(platform::user::testing::galleryPicture(wait, "pnqtcu-wait"), std::vector<std::string>{});
  EXPECT_EQ(status(CU_STATUS_WAIT), 1);  // open already: still one
  EXPECT_EQ(status(CU_STATUS_DONE), 1);
  EXPECT_TRUE(ui.waitUntilGone(wait));
  // An unknown code is answered with 0 and opens no window.
  EXPECT_EQ(status(7), 0);

  HWND install = ui.child(dialog, kInstall);
  ASSERT_TRUE(ui.isVisible(install));
  HWND list = ui.child(dialog, kDevices);
  ASSERT_TRUE(ui.select(list, 0));
  ASSERT_TRUE(ui.click(install));
  HWND box = ui.waitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_NE(ui.messageBoxText(box).find("no port"), std::string::npos) << ui.messageBoxText(box);
  ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
  EXPECT_TRUE(program.calls().empty());

  ASSERT_TRUE(ui.select(list, 1));
  ASSERT_TRUE(ui.click(install));
  EXPECT_TRUE(ui.waitUntilGone(dialog));
  // The host records the call before it ends the dialog, so the entry is there once the window is
  // gone.
  ASSERT_EQ(program.calls().size(), 1u);
  EXPECT_EQ(program.calls()[0].request, CU_INSTALL_TO_PORT);
  EXPECT_EQ(program.calls()[0].port, "NET2");
}

}  // namespace
