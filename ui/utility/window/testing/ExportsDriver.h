// A host program that calls the utility library's exports in an order a
// seed or a fuzzer picks, and an impatient person at its screen who gives
// Escape to each window that opened since the last step. Every export runs
// on the host's thread as a message of the host's own, so that one may run
// inside a modal loop of the library that a later Escape ends: the
// re-entry a real host and person make. At the end of a run what is left is
// closed: the session is terminated and each window given Escape (at last
// closed) until every call has returned, so that runs follow one another
// in one process.
#pragma once

#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "ui/testing/HostDouble.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/HostRecords.h"
#include "ui/utility/window/testing/HeldStatusPoll.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace utility_testing {

class ExportsDriver {
 public:
  enum class Action : std::uint8_t {
    Init,           // XKUInit with a topic of kTopics
    DisplayTopic,   // XKUDisplayTopic with a topic of kTopics
    ChangeCart,     // XKUChangeCart
    UpdateStatus,   // XKUUpdateStatus with a printer state of kStates
    Terminate,      // XKUTerminateNow
    ChoosePrinter,  // XKUChoosePrinter
    Escape,         // Escape to an open window, picked by the value
  };
  static constexpr int kActions = 7;
  struct Step {
    Action action;
    std::int32_t value;  // the topic, the state, or the window's pick
  };
  // Topics of each kind of window: the utility window on its pages and by
  // the dispatcher's default, the modeless dialogs and wizards, the modal
  // sheets, the topics that open nothing.
  static constexpr std::int32_t kTopics[] = {100, 103, 225, 999, 203, 206, 214, 304, 305, 315,
                                             316, 405, 412, 500, 600, 601, 650, 700, 800};
  static constexpr std::int32_t kStates[] = {0, 1, 2, 4, 8, 0x7fffffff, -1};

  // Two bytes a step: the action, then what it picks with; at most `limit`
  // steps.
  static std::vector<Step> decode(const std::uint8_t* data, std::size_t size, std::size_t limit);
  // `count` steps drawn from the seed.
  static std::vector<Step> random(std::uint32_t seed, std::size_t count);
  static std::string describe(const std::vector<Step>& steps);

  // The host's library must be loaded; the edition shows the registration
  // reminder for topic 600.
  ExportsDriver(ui::testing::HostDouble& host, const platform::user::testing::UiDriver& ui);
  ~ExportsDriver();
  ExportsDriver(const ExportsDriver&) = delete;
  ExportsDriver& operator=(const ExportsDriver&) = delete;

  // Runs the steps, then closes what is left. False when the host's library
  // is not loaded (nothing runs), the host's thread stopped answering or a
  // call never returned; failure() tells where.
  bool run(const std::vector<Step>& steps);
  const std::string& failure() const { return failure_; }
  // Exports called so far, and of them those that have returned.
  int calls() const { return posted_; }
  int returned() const { return returned_; }

 private:
  void post(const Step& step);
  void call(const Step& step);
  void escape(HWND window);
  // The shown top-level windows of the library (of this process), front
  // to back.
  std::vector<HWND> shown() const;
  // Until the host's thread has taken every message of the steps so far
  // and the shown windows stay as they are.
  bool settle();
  void escapeNewWindows();
  bool closeWhatIsLeft();
  bool fail(const std::string& what);

  ui::testing::HostDouble& host_;
  const platform::user::testing::UiDriver& ui_;
  ui::testing::OptionLibrary edition_;
  HeldStatusPoll poll_;
  HWND steps_ = nullptr;
  std::set<HWND> seen_;
  std::atomic<int> posted_{0};
  std::atomic<int> returned_{0};
  std::string failure_;

  PORTINFO port_{};
  INKINFO ink_{};
  ALIGNINFO align_{};
  BYTE alertBytes_[8] = {};
  STATUSERROR error_{};
  STATUSINFO status_{};
};

}  // namespace utility_testing
