#include "ui/utility/window/testing/ExportsDriver.h"

#include <cstring>
#include <functional>
#include <random>
#include <sstream>

namespace utility_testing {
namespace {

using Callback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
using InitFunction = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, Callback);
using TopicFunction = INT (*)(INT, STATUSINFO*);
using ChangeFunction = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, Callback);
using StatusFunction = INT (*)(STATUSINFO*);
using NoArguments = INT (*)();
using ChooseFunction = INT (*)(LPCSTR);

constexpr const char* kPrinter = "Office Printer";
// The chooser's list: names each ended by a zero, then an empty one.
constexpr char kPrinterList[] = "Office Printer\0Photo Printer\0";
// A message of the driver's window on the host's thread: run the step its
// lParam holds.
constexpr UINT kRunStep = WM_APP + 0x2A1;
// Rounds of Escape (then of WM_CLOSE) that closing what is left may take.
constexpr int kEscapeRounds = 24;
constexpr int kCloseRounds = 8;

const char* actionName(ExportsDriver::Action action) {
  static const char* const names[] = {"Init", "DisplayTopic", "ChangeCart", "UpdateStatus",
                                      "Terminate", "ChoosePrinter", "Escape"};
  return names[static_cast<int>(action)];
}

LRESULT stepWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kRunStep) return DefWindowProcA(window, message, wParam, lParam);
  auto* step = reinterpret_cast<std::function<void()>*>(lParam);
  (*step)();
  delete step;
  return 0;
}

std::vector<ui::testing::Option> edition() {
  using ui::testing::number;
  using ui::testing::text;
  return {number("IDO_CATS_GUI_SUPPORTED", 1),
          text("IDO_WINNT_SUBKEY", "SOFTWARE\\Nuvela\\Printers\\"),
          text("IDO_SHOWREGISTRATIONREMINDER_KEYNAME", "ShowRegistrationReminder"),
          text("IDO_REGISTRATIONINSTALLTIME_KEYNAME", "RegistrationInstallTime"),
          text("IDO_SHOWCATSREMINDER_KEYNAME", "ShowCatsReminder"),
          text("IDO_CATSINSTALLTIME_KEYNAME", "CatsInstallTime")};
}

}  // namespace

std::vector<ExportsDriver::Step> ExportsDriver::decode(const std::uint8_t* data, std::size_t size,
                                                      std::size_t limit) {
  std::vector<Step> steps;
  for (std::size_t at = 0; at + 1 < size && steps.size() < limit; at += 2)
    steps.push_back({static_cast<Action>(data[at] % kActions), data[at + 1]});
  return steps;
}

std::vector<ExportsDriver::Step> ExportsDriver::random(std::uint32_t seed, std::size_t count) {
  std::mt19937 generator(seed);
  std::vector<std::uint8_t> bytes(count * 2);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator() & 0xFF);
  return decode(bytes.data(), bytes.size(), count);
}

std::string ExportsDriver::describe(const std::vector<Step>& steps) {
  std::ostringstream out;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    if (i) out << ", ";
    out << actionName(step.action);
    switch (step.action) {
      case Action::Init:
      case Action::DisplayTopic:
        out << ' ' << kTopics[static_cast<std::size_t>(step.value) % std::size(kTopics)];
        break;
      case Action::UpdateStatus:
        out << ' ' << kStates[static_cast<std::size_t>(step.value) % std::size(kStates)];
        break;
      case Action::Escape:
        out << ' ' << step.value;
        break;
      default:
        break;
    }
  }
  return out.str();
}

ExportsDriver::ExportsDriver(ui::testing::HostDouble& host, const platform::user::testing::UiDriver& ui)
    : host_(host), ui_(ui), edition_("pnqtjswr.dll", edition()), poll_(host) {
  port_.iPortType = 3;
  port_.iBidiLevel = 2;
  std::strcpy(port_.SerialNumber, "SN-0042");
  ink_.InkStyle = 2;
  ink_.InkPercent1 = 60;
  ink_.InkPercent2 = 40;
  ink_.iLogCartID1 = 48;
  ink_.iLogCartID2 = 80;
  status_.iStatus = 1;
  status_.lpInk = &ink_;
  status_.lpAlign = &align_;
  status_.lpStatusError = &error_;
  error_.lpAlertStatusBytes = alertBytes_;
  host_.pushStatus({1, 0, 0, ink_, {}});
  host_.onHostThread([this] {
    WNDCLASSA type{};
    type.lpfnWndProc = stepWindowProcedure;
    type.lpszClassName = "PnqtUtilityDriverSteps";
    RegisterClassA(&type);
    steps_ = CreateWindowExA(0, type.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    return 0;
  });
}

ExportsDriver::~ExportsDriver() {
  if (steps_) host_.onHostThread([this] { return DestroyWindow(steps_); });
}

void ExportsDriver::call(const Step& step) {
  if (!host_.loaded()) return;
  const std::int32_t topic = kTopics[static_cast<std::size_t>(step.value) % std::size(kTopics)];
  switch (step.action) {
    case Action::Init:
      host_.entry<InitFunction>("XKUInit")(kPrinter, topic, &status_, &port_, &ui::testing::HostDouble::callback);
      break;
    case Action::DisplayTopic:
      host_.entry<TopicFunction>("XKUDisplayTopic")(topic, &status_);
      break;
    case Action::ChangeCart:
      host_.entry<ChangeFunction>("XKUChangeCart")(kPrinter, step.value, &status_, &port_,
                                                   &ui::testing::HostDouble::callback);
      break;
    case Action::UpdateStatus:
      status_.iStatus = kStates[static_cast<std::size_t>(step.value) % std::size(kStates)];
      host_.entry<StatusFunction>("XKUUpdateStatus")(&status_);
      break;
    case Action::Terminate:
      host_.entry<NoArguments>("XKUTerminateNow")();
      break;
    case Action::ChoosePrinter:
      host_.entry<ChooseFunction>("XKUChoosePrinter")(kPrinterList);
      break;
    case Action::Escape:
      break;
  }
}

void ExportsDriver::post(const Step& step) {
  ++posted_;
  auto* run = new std::function<void()>([this, step] {
    call(step);
    ++returned_;
  });
  if (!PostMessageA(steps_, kRunStep, 0, reinterpret_cast<LPARAM>(run))) {
    delete run;
    ++returned_;
  }
}

std::vector<HWND> ExportsDriver::shown() const {
  std::vector<HWND> windows;
  const DWORD self = GetCurrentProcessId();
  for (HWND window : ui_.topLevelWindows()) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != self || !IsWindowVisible(window)) continue;
    const std::string kind = ui_.className(window);
    // Tips and menus come and go with the pointer: no window to close.
    if (kind == "tooltips_class32" || kind == "#32768") continue;
    windows.push_back(window);
  }
  return windows;
}

bool ExportsDriver::settle() {
  for (int round = 0; round < 4; ++round) {
    const std::vector<HWND> before = shown();
    if (host_.onHostThread([] { return 0; }) != 0) return fail("the host's thread stopped answering");
    if (shown() == before) return true;
  }
  return true;
}

void ExportsDriver::escape(HWND window) {
  if (!IsWindow(window)) return;
  // The key goes to the focus of the window's thread: the window takes it
  // first, as a click on it would give it.
  ui_.focusOn(window);
  if (IsWindow(window)) ui_.pressKey(window, VK_ESCAPE);
}

void ExportsDriver::escapeNewWindows() {
  std::vector<HWND> fresh;
  for (HWND window : shown())
    if (seen_.insert(window).second) fresh.push_back(window);
  for (HWND window : fresh) escape(window);
}

bool ExportsDriver::fail(const std::string& what) {
  if (failure_.empty()) failure_ = what;
  return false;
}

bool ExportsDriver::run(const std::vector<Step>& steps) {
  failure_.clear();
  seen_.clear();
  if (!host_.loaded()) return fail("the host's library is not loaded");
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    if (step.action == Action::Escape) {
      const std::vector<HWND> windows = shown();
      if (!windows.empty()) escape(windows[static_cast<std::size_t>(step.value) % windows.size()]);
    } else {
      post(step);
    }
    bool settled = settle();
    if (settled) {
      escapeNewWindows();
      settled = settle();
    }
    if (!settled) {
      failure_ += " at step " + std::to_string(i + 1);
      // What can still be closed is, so that the host can end.
      closeWhatIsLeft();
      return false;
    }
  }
  return closeWhatIsLeft();
}

bool ExportsDriver::closeWhatIsLeft() {
  post({Action::Terminate, 0});
  if (!settle()) return false;
  for (int round = 0; round < kEscapeRounds + kCloseRounds; ++round) {
    const std::vector<HWND> windows = shown();
    if (windows.empty() && returned_ == posted_) break;
    for (HWND window : windows) {
      if (round < kEscapeRounds) escape(window);
      else PostMessageA(window, WM_CLOSE, 0, 0);
    }
    if (!settle()) return false;
  }
  if (returned_ != posted_)
    return fail(std::to_string(posted_ - returned_) + " calls never returned; windows left: " +
                std::to_string(shown().size()));
  if (!shown().empty()) return fail(std::to_string(shown().size()) + " windows stay open");
  // Outside every loop now: the end collects the session and frees the
  // companions.
  post({Action::Terminate, 0});
  return settle();
}

}  // namespace utility_testing
