// pnqtdrive: the window system's test driver as a program, for scripts and
// for people. It drives the windows of every program of one root as a
// person would (see the usage text below); each command waits, with a
// bound, on the root's window changes rather than looking again and again.
#include "platform/user/testing/UiDriver.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::equalsIgnoreCase;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;

// Turns one command line into one action on a window of the root and reports the result as an exit
// code. parse fills an Options value, and Drive::run checks it against a table of commands and
// calls the matching method. That method usually gets its window from target, which waits until
// the window, and the control inside it when one is named, is visible, and then passes the action
// to UiDriver. Results go to standard output and errors to standard error, so a script can read
// one without the other. A malformed option, point or name ends the process at once through
// usageError.
constexpr char kUsageText[] =
    R"(Usage: pnqtdrive COMMAND [WINDOW] [--timeout MS] [ARGUMENT]

Drives the windows of the programs of one root ($PNQT_ROOT) as a person would.

The window is the first top-level window of any program of the root that
matches all of
  --class NAME          its class, without case ("#32770" for a dialog)
  --text TEXT           its title, exactly
  --hwnd HANDLE         its handle, as "wait" and "list" print it
and, to act on one of its controls, the first control inside it that
matches all of
  --id N                its control id (decimal, or hex with 0x)
  --control-class NAME  its class, without case
  --control-text TEXT   its own text, exactly ("&Shared", "OK")
Each command waits up to --timeout MS (10000 unless given) for what it needs.

Commands:
  wait                 waits until the window (or control) shows; prints its handle
  gone                 waits until the window (or control) is gone or hidden
  list                 lists the top-level windows of the root, or the controls
                       inside the window: handle, class, text, id, state
  text                 prints the text of the window or control
  state                prints visible=, enabled=, checked=, selection=, focus=
  items                prints the items of a list box, combo box, tab control,
                       list view or tree view, one a line
  where                prints where the window or control is on the screen:
                       frame=LEFT,TOP,RIGHT,BOTTOM and client=... (its client area)
  click                clicks the middle of the window or control
  doubleclick          double-clicks the middle of the window or control
  rightclick           right-clicks the middle of the window or control
  move X,Y             moves the mouse to the point X,Y (client coordinates of the
                       window or control; negative ones reach its frame)
  hover X,Y            moves the mouse onto X,Y and leaves it resting there
  drag X,Y X,Y         presses the left button at the first point, moves to the
                       second and releases it there
  wheel N              turns the wheel N notches (negative: towards the user)
                       over the middle of the window or control
  type TEXT            types TEXT into the window or control
  key KEY              presses KEY where the focus is: a letter, a digit, Enter,
                       Escape, Tab, Space, Back, Delete, Insert, Home, End,
                       PageUp, PageDown, Left, Right, Up, Down, F1..F12;
                       --shift, --ctrl and --alt hold those keys meanwhile
  select ITEM          chooses the item with the text ITEM, or #N the N-th (from 0)
  answer BUTTON        waits for a message box (the window, when one is given),
                       prints its text and answers it: ok, cancel, yes, no,
                       abort, retry or ignore
  save FILE            saves a picture of the window or control as a PNG file
  help                 prints this text

Exit codes:
  0  done
  1  the window, control or message box did not come in time (or, for gone,
     did not go)
  2  bad usage
  3  the action failed: no such item or button, input not taken in time, a
     file not written
)";

// These values are the ones promised in the usage text above, so the two must change together.
enum Exit { kDone = 0, kNotFound = 1, kBadUsage = 2, kFailed = 3 };

// Optional fields keep "not given" apart from "given as empty": --text "" looks for a window with
// an empty title, while leaving it out puts no condition on the title.
struct Options {
  std::string command;
  std::vector<std::string> arguments;
  std::optional<std::string> className;
  std::optional<std::string> text;
  std::optional<HWND> hwnd;
  std::optional<int> id;
  std::optional<std::string> controlClass;
  std::optional<std::string> controlText;
  DWORD timeout = 10000;
  std::vector<UINT> modifiers;

  bool hasWindow() const { return className || text || hwnd; }
  bool hasControl() const { return id || controlClass || controlText; }
};

// Since this does not return, it may be the last statement of a function that has a result, as in
// run. std::exit does not unwind the stack, so destructors of local objects, such as the Drive in
// main, do not run.
[[noreturn]] void usageError(const std::string& message) {
  std::fprintf(stderr, "pnqtdrive: %s\n%s", message.c_str(), kUsageText);
  std::exit(kBadUsage);
}

// The whole text must be a number. Base 0 accepts 0x1F as hexadecimal and reads 010 as octal 8. A
// first '-' is refused because strtoul would negate the value instead of failing. errno is cleared
// first, as strtoul sets it on overflow but does not reset it. On failure value may still have
// been changed, so it counts only when the result is true.
bool parseNumber(const std::string& text, unsigned long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoul(text.c_str(), &end, 0);
  return errno == 0 && end && *end == '\0' && text[0] != '-';
}

// Options may stand before, between or after the plain words. The first plain word becomes the
// command and the rest its arguments, whose number run checks later. An option given twice keeps
// its last value, except the modifier keys, which are collected.
Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // Captures i by reference, so taking a value also moves the loop past it. The value may itself
    // begin with dashes: --text --help looks for the title "--help".
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usageError(argument + " wants a value");
      return argv[++i];
    };
    unsigned long number = 0;
    if (argument == "--class") {
      options.className = value();
    } else if (argument == "--text") {
      options.text = value();
    } else if (argument == "--hwnd") {
      if (!parseNumber(value(), number) || number == 0 || number > 0xFFFFFFFFul) usageError("--hwnd wants a handle");
      options.hwnd = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(number));
    } else if (argument == "--id") {
      const std::string given = value();
      char* end = nullptr;
      const long id = std::strtol(given.c_str(), &end, 0);
      if (given.empty() || !end || *end || id < -0x7FFFFFFFL || id > 0xFFFFFFFFL) usageError("--id wants a number");
      options.id = static_cast<int>(id);
    } else if (argument == "--control-class") {
      options.controlClass = value();
    } else if (argument == "--control-text") {
      options.controlText = value();
    } else if (argument == "--timeout") {
      if (!parseNumber(value(), number) || number > 0x7FFFFFFFul) usageError("--timeout wants milliseconds");
      options.timeout = static_cast<DWORD>(number);
    } else if (argument == "--shift") {
      options.modifiers.push_back(VK_SHIFT);
    } else if (argument == "--ctrl") {
      options.modifiers.push_back(VK_CONTROL);
    } else if (argument == "--alt") {
      options.modifiers.push_back(VK_MENU);
    } else if (argument == "--help" || argument == "-h") {
      // This replaces a command already read; a plain word after it becomes an argument, which run
      // ignores for help.
      options.command = "help";
    } else if (argument.size() > 2 && argument.compare(0, 2, "--") == 0) {
      // Apart from -h, only words with two dashes are taken as options, so negative values such as
      // -2 for wheel or -5,-5 for move get through as arguments.
      usageError("unknown option " + argument);
    } else if (options.command.empty()) {
      options.command = argument;
    } else {
      options.arguments.push_back(argument);
    }
  }
  return options;
}

// Prints a form that --hwnd can read back through parseNumber, for example 0x000100A2; the prefix
// makes base 0 read it as hexadecimal.
std::string handleText(HWND window) {
  char text[24];  // room for a full 64-bit value
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(window)));
  return text;
}

// Builds the text for error messages from the criteria that were given, such as window (class
// "#32770", text "Error"). The flag selects the control's criteria or the window's, not both.
std::string describe(const Options& options, bool control) {
  std::string text;
  auto add = [&](const char* name, const std::string& value) {
    if (!text.empty()) text += ", ";
    text += name;
    text += " \"" + value + "\"";
  };
  if (control) {
    if (options.id) add("id", std::to_string(*options.id));
    if (options.controlClass) add("class", *options.controlClass);
    if (options.controlText) add("text", *options.controlText);
    return "control (" + text + ")";
  }
  if (options.hwnd) add("handle", handleText(*options.hwnd));
  if (options.className) add("class", *options.className);
  if (options.text) add("text", *options.text);
  return "window (" + text + ")";
}

class Drive {
 public:
  // The timeout is read from the member options_, not from the parameter, which has been moved
  // from. This relies on options_ being declared before ui_, since members are initialised in
  // declaration order.
  explicit Drive(Options options) : options_(std::move(options)), ui_(options_.timeout) {}

  // Checks the argument count and the window criteria before a handler starts, so handlers may
  // index the arguments without checking, and such mistakes are reported without waiting. The
  // handler's result is the exit code.
  int run() {
    const std::string& command = options_.command;
    if (command.empty() || command == "help") {
      std::fputs(kUsageText, command.empty() ? stderr : stdout);
      return command.empty() ? kBadUsage : kDone;
    }
    // A row gives the exact number of plain arguments, whether window criteria are required, and
    // the method to call. list and answer can work without a window, so they decide themselves
    // what to do when none is given.
    struct Command {
      const char* name;
      int arguments;
      bool needsWindow;
      int (Drive::*run)();
    };
    static const Command commands[] = {
        {"wait", 0, true, &Drive::wait},
        {"gone", 0, true, &Drive::gone},
        {"list", 0, false, &Drive::list},
        {"text", 0, true, &Drive::text},
        {"state", 0, true, &Drive::state},
        {"items", 0, true, &Drive::items},
        {"click", 0, true, &Drive::click},
        {"type", 1, true, &Drive::type},
        {"key", 1, true, &Drive::key},
        {"select", 1, true, &Drive::select},
        {"answer", 1, false, &Drive::answer},
        {"save", 1, true, &Drive::save},
        {"where", 0, true, &Drive::where},
        {"doubleclick", 0, true, &Drive::doubleClick},
        {"rightclick", 0, true, &Drive::rightClick},
        {"move", 1, true, &Drive::move},
        {"hover", 1, true, &Drive::hover},
        {"drag", 2, true, &Drive::drag},
        {"wheel", 1, true, &Drive::wheel},
    };
    for (const auto& each : commands) {
      if (command != each.name) continue;
      if (static_cast<int>(options_.arguments.size()) != each.arguments)
        usageError(command + (each.arguments == 0   ? " takes no argument"
                              : each.arguments == 1 ? " wants one argument"
                                                    : " wants two arguments"));
      if (each.needsWindow && !options_.hasWindow()) usageError(command + " wants a window: --class, --text or --hwnd");
      if (options_.hasControl() && !options_.hasWindow())
        usageError("a control is looked for inside a window: give --class, --text or --hwnd too");
      return (this->*each.run)();
    }
    usageError("unknown command " + command);
  }

 private:
  Query windowQuery() const {
    Query query;
    query.className = options_.className;
    query.text = options_.text;
    return query;
  }

  Query controlQuery(HWND window) const {
    Query query;
    query.className = options_.controlClass;
    query.text = options_.controlText;
    query.id = options_.id;
    query.parent = window;
    return query;
  }

  // Serves the --hwnd option: the handle must still be a window, and a class or title given beside
  // it must match too. target calls this inside its wait, so a title that changes meanwhile can
  // still come to match.
  bool windowMatches(HWND window) const {
    if (!IsWindow(window)) return false;
    if (options_.className && !equalsIgnoreCase(ui_.className(window), *options_.className)) return false;
    // A handle given with a title matches while the window has that title.
    if (options_.text) {
      char text[1024] = {};
      GetWindowTextA(window, text, sizeof text);
      if (*options_.text != text) return false;
    }
    return true;
  }

  // The window (or its control) the options name, waiting for it to show;
  // NULL, with a message, when it did not come in time.
  HWND target() {
    HWND window = nullptr;
    if (options_.hwnd) {
      if (ui_.waitUntil([&] { return windowMatches(*options_.hwnd) && ui_.isVisible(*options_.hwnd); }))
        window = *options_.hwnd;
    } else {
      window = ui_.waitFor(windowQuery());
    }
    // The message is printed here, so a caller that gets a null window only has to return
    // kNotFound.
    if (!window) {
      std::fprintf(stderr, "pnqtdrive: no %s showed within %lu ms\n", describe(options_, false).c_str(),
                   static_cast<unsigned long>(options_.timeout));
      return nullptr;
    }
    if (!options_.hasControl()) return window;
    HWND control = ui_.waitFor(controlQuery(window));
    if (!control)
      std::fprintf(stderr, "pnqtdrive: no %s showed inside %s within %lu ms\n", describe(options_, true).c_str(),
                   handleText(window).c_str(), static_cast<unsigned long>(options_.timeout));
    return control;
  }

  static int failed(const std::string& message) {
    std::fprintf(stderr, "pnqtdrive: %s\n", message.c_str());
    return kFailed;
  }

  int wait() {
    HWND window = target();
    if (!window) return kNotFound;
    std::printf("%s\n", handleText(window).c_str());
    return kDone;
  }

  int gone() {
    // Hidden windows count as gone, so they are looked for too.
    auto present = [&]() -> HWND {
      HWND window = nullptr;
      if (options_.hwnd) window = windowMatches(*options_.hwnd) ? *options_.hwnd : nullptr;
      else window = ui_.find(windowQuery());
      // The control takes the window's place, so a missing window, a missing control and a hidden
      // one all give a null result and count as gone. A window that was never there therefore
      // succeeds as well.
      if (window && options_.hasControl()) window = ui_.find(controlQuery(window).includingHidden());
      return window && ui_.isVisible(window) ? window : nullptr;
    };
    if (ui_.waitUntil([&] { return present() == nullptr; })) return kDone;
    std::fprintf(stderr, "pnqtdrive: the %s was still there after %lu ms\n",
                 describe(options_, options_.hasControl()).c_str(), static_cast<unsigned long>(options_.timeout));
    return kNotFound;
  }

  // Gives a line such as 0x000100A2 "Button" "OK" id=1 visible, indented by two spaces a level.
  // The state is named only when the window is visible or disabled, so a hidden, enabled one ends
  // after its id.
  void printWindow(HWND window, int depth) const {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    std::printf("%s%s \"%s\" \"%s\" id=%d%s%s\n", indent.c_str(), handleText(window).c_str(),
                ui_.className(window).c_str(), ui_.text(window).c_str(),
                static_cast<int>(GetWindowLongPtrA(window, GWLP_ID)), ui_.isVisible(window) ? " visible" : "",
                ui_.isEnabled(window) ? "" : " disabled");
  }

  void listBelow(HWND parent, int depth) const {
    // Limits the recursion; windows nested more than 64 levels below the first are left out of the
    // list.
    if (depth > 64) return;
    for (HWND child : ui_.children(parent)) {
      printWindow(child, depth);
      listBelow(child, depth + 1);
    }
  }

  int list() {
    // Without criteria this does not go through the wait in target, and it succeeds even when
    // there are no windows to print. With criteria it waits for the window as the other commands
    // do.
    if (!options_.hasWindow()) {
      for (HWND window : ui_.topLevelWindows()) printWindow(window, 0);
      return kDone;
    }
    HWND window = target();
    if (!window) return kNotFound;
    printWindow(window, 0);
    listBelow(window, 1);
    return kDone;
  }

  int text() {
    HWND window = target();
    if (!window) return kNotFound;
    std::printf("%s\n", ui_.text(window).c_str());
    return kDone;
  }

  int state() {
    HWND window = target();
    if (!window) return kNotFound;
    const std::string name = ui_.className(window);
    std::printf("visible=%d\nenabled=%d\n", ui_.isVisible(window) ? 1 : 0, ui_.isEnabled(window) ? 1 : 0);
    // The check state is printed for buttons only; other classes get the selection instead, so a
    // script finds one of the two lines, not both.
    if (equalsIgnoreCase(name, "Button")) std::printf("checked=%u\n", ui_.checkState(window));
    else std::printf("selection=%d\n", ui_.selection(window));
    HWND focused = ui_.focus(window);
    std::printf("focus=%s\n", focused ? handleText(focused).c_str() : "none");
    return kDone;
  }

  int items() {
    HWND window = target();
    if (!window) return kNotFound;
    for (const auto& each : ui_.items(window)) std::printf("%s\n", each.c_str());
    return kDone;
  }

  int click() {
    HWND window = target();
    if (!window) return kNotFound;
    return ui_.click(window) ? kDone : failed("the click was not taken in time");
  }

  // "X,Y": a point in client coordinates (negative ones allowed).
  static POINT pointFrom(const std::string& text) {
    const std::size_t comma = text.find(',');
    // Refuses an empty part, trailing characters and values beyond 100000 either way. For 1,2,3
    // the split is at the first comma, so the second part is 2,3 and fails here.
    auto number = [&](const std::string& part) {
      char* end = nullptr;
      errno = 0;
      const long value = std::strtol(part.c_str(), &end, 10);
      if (part.empty() || errno || !end || *end || value < -100000 || value > 100000)
        usageError("a point is X,Y, not " + text);
      return static_cast<LONG>(value);
    };
    // Tested before the split, because npos + 1 wraps to 0 and the second part would then be the
    // whole text.
    if (comma == std::string::npos) usageError("a point is X,Y, not " + text);
    return POINT{number(text.substr(0, comma)), number(text.substr(comma + 1))};
  }

  int where() {
    HWND window = target();
    if (!window) return kNotFound;
    const RECT frame = ui_.screenRect(window);
    const RECT client = ui_.clientScreenRect(window);
    std::printf("frame=%ld,%ld,%ld,%ld\nclient=%ld,%ld,%ld,%ld\n", static_cast<long>(frame.left),
                static_cast<long>(frame.top), static_cast<long>(frame.right), static_cast<long>(frame.bottom),
                static_cast<long>(client.left), static_cast<long>(client.top), static_cast<long>(client.right),
                static_cast<long>(client.bottom));
    return kDone;
  }

  int doubleClick() {
    HWND window = target();
    if (!window) return kNotFound;
    return ui_.doubleClick(window) ? kDone : failed("the double-click was not taken in time");
  }

  int rightClick() {
    HWND window = target();
    if (!window) return kNotFound;
    return ui_.rightClick(window) ? kDone : failed("the click was not taken in time");
  }

  int move() {
    // The point is parsed before target is called, so a mistyped one is reported at once instead
    // of after the timeout.
    const POINT point = pointFrom(options_.arguments[0]);
    HWND window = target();
    if (!window) return kNotFound;
    return ui_.moveTo(window, point) ? kDone : failed("the move was not taken in time");
  }

  int hover() {
    const POINT point = pointFrom(options_.arguments[0]);
    HWND window = target();
    if (!window) return kNotFound;
    return ui_.hover(window, point) ? kDone : failed("the move was not taken in time");
  }

  int drag() {
    const POINT from = pointFrom(options_.arguments[0]);
    const POINT to = pointFrom(options_.arguments[1]);
    HWND window = target();
    if (!window) return kNotFound;
    return ui_.drag(window, from, to) ? kDone : failed("the drag was not taken in time");
  }

  int wheel() {
    char* end = nullptr;
    const long notches = std::strtol(options_.arguments[0].c_str(), &end, 10);
    if (options_.arguments[0].empty() || !end || *end || notches < -100 || notches > 100)
      usageError("wheel wants a number of notches");
    HWND window = target();
    if (!window) return kNotFound;
    const RECT client = ui_.clientScreenRect(window);
    // The rectangle is in screen coordinates while the point is relative to the client area, so
    // half the size is enough: a client area of 40,60,240,160 gives 100,50.
    const POINT middle{(client.right - client.left) / 2, (client.bottom - client.top) / 2};
    return ui_.wheel(window, middle, static_cast<int>(notches)) ? kDone : failed("the wheel was not taken in time");
  }

  int type() {
    HWND window = target();
    if (!window) return kNotFound;
    return ui_.type(window, options_.arguments[0]) ? kDone : failed("the typing was not taken in time");
  }

  static std::optional<UINT> keyNamed(const std::string& name) {
    if (name.size() == 1) {
      const char c = name[0];
      // Virtual key codes of letters and digits equal the ASCII codes of the capitals and digits,
      // so a and A both give 0x41. A capital does not imply Shift; that comes only from --shift.
      if (c >= 'a' && c <= 'z') return static_cast<UINT>(c - 'a' + 'A');
      if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<UINT>(c);
    }
    struct Named {
      const char* name;
      UINT key;
    };
    static const Named keys[] = {{"Enter", VK_RETURN},  {"Return", VK_RETURN},  {"Escape", VK_ESCAPE},
                                 {"Esc", VK_ESCAPE},    {"Tab", VK_TAB},        {"Space", VK_SPACE},
                                 {"Back", VK_BACK},     {"Backspace", VK_BACK}, {"Delete", VK_DELETE},
                                 {"Insert", VK_INSERT}, {"Home", VK_HOME},      {"End", VK_END},
                                 {"PageUp", VK_PRIOR},  {"PageDown", VK_NEXT},  {"Left", VK_LEFT},
                                 {"Right", VK_RIGHT},   {"Up", VK_UP},          {"Down", VK_DOWN}};
    for (const auto& each : keys)
      if (equalsIgnoreCase(name, each.name)) return each.key;
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
      unsigned long number = 0;
      // F5 gives VK_F1 + 4. A single F does not get this far, having been taken as the letter
      // above.
      if (parseNumber(name.substr(1), number) && number >= 1 && number <= 12)
        return static_cast<UINT>(VK_F1 + number - 1);
    }
    return std::nullopt;
  }

  int key() {
    const auto code = keyNamed(options_.arguments[0]);
    if (!code) usageError("unknown key " + options_.arguments[0]);
    HWND window = target();
    if (!window) return kNotFound;
    return ui_.pressKey(window, *code, options_.modifiers) ? kDone : failed("the key was not taken in time");
  }

  int select() {
    HWND window = target();
    if (!window) return kNotFound;
    const std::string& item = options_.arguments[0];
    unsigned long index = 0;
    // #2 means the third item. Text after # that is not a number, or # alone, is looked up as item
    // text; an item whose own text is #2 can therefore be reached only by its position.
    if (item.size() > 1 && item[0] == '#' && parseNumber(item.substr(1), index)) {
      if (index > 0x7FFFFFFFul || !ui_.select(window, static_cast<int>(index)))
        return failed("there is no item " + item);
      return kDone;
    }
    return ui_.selectText(window, item) ? kDone : failed("there is no item \"" + item + "\"");
  }

  int answer() {
    struct Answer {
      const char* name;
      int id;
    };
    static const Answer answers[] = {{"ok", IDOK},       {"cancel", IDCANCEL}, {"yes", IDYES},      {"no", IDNO},
                                     {"abort", IDABORT}, {"retry", IDRETRY},   {"ignore", IDIGNORE}};
    // None of the answers has the id 0, so 0 can stand for an unknown word.
    int id = 0;
    for (const auto& each : answers)
      if (equalsIgnoreCase(options_.arguments[0], each.name)) id = each.id;
    if (!id) usageError("unknown answer " + options_.arguments[0]);
    if (options_.hasControl()) usageError("answer takes a window, not a control");
    // target prints its own message when it fails, so only the search for any message box needs
    // one below.
    HWND box = options_.hasWindow() ? target() : ui_.waitForMessageBox();
    if (!box) {
      if (!options_.hasWindow())
        std::fprintf(stderr, "pnqtdrive: no message box showed within %lu ms\n",
                     static_cast<unsigned long>(options_.timeout));
      return kNotFound;
    }
    std::printf("%s\n", ui_.messageBoxText(box).c_str());
    // The text is flushed before the box is answered, so a reader on a pipe has it even if
    // answering then takes long or fails.
    std::fflush(stdout);
    // The button is looked up first, so that asking for cancel on a box with Yes and No fails with
    // a message of its own, before an answer is attempted.
    if (!ui_.child(box, id)) return failed("the message box has no " + options_.arguments[0] + " button");
    return ui_.answerMessageBox(box, id) ? kDone : failed("the message box did not close in time");
  }

  int save() {
    HWND window = target();
    if (!window) return kNotFound;
    return ui_.savePng(window, options_.arguments[0]) ? kDone : failed("could not write " + options_.arguments[0]);
  }

  Options options_;
  UiDriver ui_;
};

}  // namespace

// parse finishes first, so a bad option ends the process before a UiDriver exists.
int main(int argc, char** argv) { return Drive(parse(argc, argv)).run(); }
