/*
 * Runs the text commands that steer the simulated devices and answers each with one line that
 * starts with "ok" or "error". A line goes through start(), which splits it into words, picks the
 * device, reads the arguments with the need... helpers and calls the device; a helper that
 * dislikes its argument throws a Failure, which start() turns into the error answer. A wait
 * command is handed back as a Wait, so that run() can block on it while other callers may wait in
 * their own way. Network devices live in nets_ by name and are created and set up by netCommand().
 * ControlClient is the sending side of the control socket and matches replies to commands by
 * counting them.
 */
#include "sim/Script.h"

#include "sim/TestChart.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>

namespace sim {
namespace {

using std::chrono::milliseconds;

// Cuts at any white space, so runs of blanks and a trailing carriage return vanish. The words are
// never empty, which lets callers look at a word's first character; a blank line gives no words at
// all.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  std::string word;
  while (in >> word) out.push_back(word);
  return out;
}

// The text after the first `count` words.
std::string restAfter(const std::string& line, std::size_t count) {
  // Each round moves to the start of a word and then just past its end. Blanks inside the rest
  // survive: for "config model A  B" and a count of 2 the result is "A  B", with both blanks.
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos) return {};
    at = line.find_first_of(" \t", at);
    if (at == std::string::npos) return {};
  }
  at = line.find_first_not_of(" \t", at);
  if (at == std::string::npos) return {};
  std::string rest = line.substr(at);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
  return rest;
}

// Thrown by the helpers and commands for a bad command line. It is not derived from
// std::exception, so start() has a handler of its own for it, and code that throws it must run
// inside that try block.
struct Failure {
  std::string text;
};

// How a command names and bounds one of its numbers.
struct Number {
  const char* name;  // as the command's usage writes it (SIZE, MS ...)
  // Both bounds are inclusive. Where the value is stored in a narrower type, this one is what
  // keeps the cast from cutting it.
  std::uint64_t high;
  int base = 10;  // 10 or 16
  std::uint64_t low = 0;
};

constexpr std::uint64_t kDword = 0xFFFFFFFF;
constexpr std::uint64_t kInt = std::numeric_limits<int>::max();
// Used for indexes and offsets, where the real limit is known only once the device's data has been
// fetched; the command then checks or clips the value itself.
constexpr std::uint64_t kSize = std::numeric_limits<std::size_t>::max();
// A byte count that is added to a counter of the device.
constexpr std::uint64_t kByteCount = std::uint64_t(1) << 40;
constexpr Number kMilliseconds{.name = "MS", .high = Script::kMaxMilliseconds};
constexpr Number kImageSize{.name = "SIZE", .high = Script::kMaxImageBytes};
constexpr Number kHex16{.name = "HEX", .high = 0xFFFF, .base = 16};

// Every number of every command is read here: digits only (no sign, no
// blank; "0x" may lead a hexadecimal one), within the number's bounds, so
// that nothing wraps or is cut when it is stored.
std::optional<std::uint64_t> parseNumber(const std::string& text, const Number& number) {
  std::size_t at = 0;
  // The prefix is skipped only when something follows it. A bare "0x" is therefore read as digits
  // and refused at the x.
  if (number.base == 16 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) at = 2;
  if (at == text.size()) return std::nullopt;
  std::uint64_t value = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    unsigned digit;
    if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
    else if (number.base == 16 && c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
    else if (number.base == 16 && c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
    else return std::nullopt;
    // Tests value * base + digit <= high without computing it, so nothing can wrap. With high
    // 65535 and base 10, a value of 6553 takes the digit 5, since (65535 - 5) / 10 is 6553, but
    // not 6, since (65535 - 6) / 10 is 6552. The digit is compared with high first because high -
    // digit is unsigned and would wrap, for example with high 1 and digit 2.
    if (digit > number.high || value > (number.high - digit) / static_cast<unsigned>(number.base)) return std::nullopt;
    value = value * static_cast<unsigned>(number.base) + digit;
  }
  // The lower bound can be judged only for the finished number, as the leading digits alone may
  // well lie below it.
  if (value < number.low) return std::nullopt;
  return value;
}

// Same as parseNumber(), but a refusal becomes a Failure that tells the user the permitted range
// in the number's own base.
std::uint64_t toNumber(const std::string& text, const Number& number) {
  if (const auto value = parseNumber(text, number)) return *value;
  char bounds[96];
  if (number.base == 16)
    std::snprintf(bounds, sizeof bounds, "a hexadecimal number from %llX to %llX",
                  static_cast<unsigned long long>(number.low), static_cast<unsigned long long>(number.high));
  else
    std::snprintf(bounds, sizeof bounds, "a number from %llu to %llu", static_cast<unsigned long long>(number.low),
                  static_cast<unsigned long long>(number.high));
  // Keeps a very long argument from being echoed whole in the answer.
  const std::string shown = text.size() > 40 ? text.substr(0, 40) + "..." : text;
  // For port 70000 the text reads "PORT: 70000 is not a number from 0 to 65535".
  throw Failure{std::string(number.name) + ": " + shown + " is not " + bounds};
}

// The index counts the command's own words too, so w[0] is the verb. A missing word is reported by
// name, which is why callers may pass an index past the end, as they do when an option is the last
// word of the line.
std::uint64_t needNumber(const std::vector<std::string>& w, std::size_t i, const Number& number) {
  if (i >= w.size()) throw Failure{std::string(number.name) + " missing"};
  return toNumber(w[i], number);
}

// The bytes must form a single word, "A50006" or "A5-00-06". Written with blanks, they are
// separate words and only the first would be read here.
Bytes needHex(const std::vector<std::string>& w, std::size_t i) {
  if (i >= w.size()) throw Failure{"expected hexadecimal bytes"};
  const auto bytes = parseHex(w[i]);
  if (!bytes) throw Failure{"bad hexadecimal bytes"};
  return *bytes;
}

Generation generation(const std::string& text) {
  if (text == "cpd") return Generation::Cpd;
  if (text == "bpd") return Generation::Bpd;
  if (text == "none") return Generation::None;
  throw Failure{"expected cpd, bpd or none"};
}

bool onOff(const std::string& text) {
  if (text == "on") return true;
  if (text == "off") return false;
  throw Failure{"expected on or off"};
}

InterfaceKind kind(const std::string& text) {
  if (text == "printer") return InterfaceKind::Printer;
  if (text == "usbdevice") return InterfaceKind::UsbDevice;
  if (text == "scanner") return InterfaceKind::Scanner;
  if (text == "hid") return InterfaceKind::Hid;
  throw Failure{"expected printer, usbdevice, scanner or hid"};
}

// "-" is the interface itself; "PIPE00" and "\PIPE00" name a pipe.
std::string endPoint(const std::string& text) {
  if (text == "-") return {};
  return text[0] == '\\' ? text : "\\" + text;
}

// Fills a page with bytes that can be told apart by position: 31 and 251 have no common factor, so
// the values repeat only after 251 bytes, a length that does not line up with packets of 256 or
// 32768 bytes. The seed shifts the sequence, so pages with neighbouring seeds differ; with seed 0
// it starts 0, 31, 62.
Bytes pattern(std::size_t size, unsigned seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 31 + seed) % 251);
  return bytes;
}

// Answers are single lines that the client cuts at a newline, so line ends inside a recorded
// message have to be spelled out.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

}  // namespace

// Runs one command to its end, blocking the caller for a wait command until the condition is met
// or its time is up.
std::string Script::run(const std::string& line) {
  std::optional<Wait> wait;
  const std::string reply = start(line, wait);
  if (!wait) return reply;
  // Rounded up so that a remaining fraction of a millisecond is not cut to zero. The deadline may
  // already have passed by now, and the negative rest is then raised to 0.
  const auto left = std::chrono::ceil<milliseconds>(wait->deadline - std::chrono::steady_clock::now());
  return waitAnswer(wait->device->waitFor(wait->met, std::max(left, milliseconds(0))));
}

// Carries out a command without blocking. When `wait` is set on return, the returned text is empty
// and means nothing; the answer comes from waiting. Failures and standard exceptions come back as
// "error ..." text.
std::string Script::start(const std::string& fullLine, std::optional<Wait>& wait) {
  wait.reset();
  auto w = words(fullLine);
  // Blank lines and lines starting with # do nothing and succeed, so a script may hold both.
  if (w.empty() || w[0][0] == '#') return "ok";
  try {
    if (w[0] == "net") return netCommand(w, fullLine, wait);
    // "on NAME COMMAND": a device command for the network device NAME.
    Device* target = &device_;
    // The text and the words are replaced together when "on NAME" leads the line, so the indexes
    // below count from the command's verb in both forms.
    std::string text = fullLine;
    if (w[0] == "on") {
      if (w.size() < 3) throw Failure{"on NAME COMMAND"};
      target = &net(w[1]);
      // Cut from the original line, not joined from the words, so that the blanks inside free text
      // are kept.
      text = restAfter(fullLine, 2);
      w = words(text);
      // These commands act on the USB device or on the script as a whole, whatever target was
      // chosen. Without this list "on NAME plug" would plug in the USB device. A new command that
      // uses device_ belongs here too.
      static const char* const kUsbOnly[] = {"plug", "unplug", "replug", "config", "fault", "disconnect-after", "path", "quit", "on", "net"};
      for (const char* usbOnly : kUsbOnly)
        if (w[0] == usbOnly) throw Failure{w[0] + " is no command for a network device"};
    }
    // The device the line is meant for, USB or network. Commands below that speak to device_
    // directly are the ones for the USB device alone.
    Device& device = *target;
    const std::string& line = text;
    const std::string& verb = w[0];
    if (verb == "quit") {
      quit_ = true;
      return "ok";
    }
    if (verb == "plug") {
      const DWORD error = device_.plugIn();
      // A nonzero error number is passed on in decimal; 0 means success.
      return error ? "error " + std::to_string(error) : "ok";
    }
    if (verb == "unplug") {
      device_.unplug(w.size() > 1 && w[1] == "forget");
      return "ok";
    }
    if (verb == "replug") {
      const DWORD error = device_.replug(w.size() > 1 && w[1] == "newpath");
      return error ? "error " + std::to_string(error) : "ok";
    }
    if (verb == "config") {
      if (w.size() < 3) throw Failure{"config needs a name and a value"};
      // Works on a copy that is handed back whole after the value has been read. A bad value
      // throws before setConfig(), so the device keeps its settings.
      Config config = device_.config();
      const std::string& name = w[1];
      // The serial number is one word, while the device ID, the model and the scanner
      // configuration take the rest of the line and may hold blanks.
      if (name == "printer") config.printer = generation(w[2]);
      else if (name == "scanner") config.scanner = generation(w[2]);
      else if (name == "hid") config.hid = onOff(w[2]);
      else if (name == "usbdevice") config.usbDeviceInterface = onOff(w[2]);
      else if (name == "vid") config.identity.vendorId = static_cast<std::uint16_t>(needNumber(w, 2, kHex16));
      else if (name == "pid") config.identity.productId = static_cast<std::uint16_t>(needNumber(w, 2, kHex16));
      else if (name == "serial") config.identity.serialNumber = w[2];
      else if (name == "port") config.identity.portNumber = static_cast<std::uint32_t>(needNumber(w, 2, {.name = "N", .high = kDword}));
      else if (name == "deviceid") config.identity.deviceId = restAfter(line, 2);
      else if (name == "deviceid-prefix") config.identity.deviceIdLengthPrefix = onOff(w[2]);
      else if (name == "model") config.identity.model = restAfter(line, 2);
      else if (name == "hid-report-length") config.hidReportLength = static_cast<std::uint16_t>(needNumber(w, 2, {.name = "N", .high = 0xFFFF}));
      else if (name == "max-packet") config.maxPacketSize = static_cast<std::uint16_t>(needNumber(w, 2, {.name = "N", .high = 0xFFFF}));
      else if (name == "scanner-configuration") config.scannerConfiguration = restAfter(line, 2);
      else throw Failure{"unknown setting " + name};
      device_.setConfig(config);
      return "ok";
    }
    if (verb == "npa") {
      if (w.size() > 1 && w[1] == "clear") {
        device.clearNpaRules();
        return "ok";
      }
      // npa rule <prefix> reply <hex>|default|drop|reject [keepwaiting N] [delay MS] [times N]
      if (w.size() < 4 || w[1] != "rule") throw Failure{"npa rule <prefix> reply|drop|reject ..."};
      NpaRule rule;
      rule.prefix = needHex(w, 2);
      // Stands on the action word now and on the first option after the branches below; from there
      // the words come in pairs.
      std::size_t i = 3;
      if (w[i] == "drop") {
        rule.action = NpaRule::Action::Drop;
        ++i;
      } else if (w[i] == "reject") {
        rule.action = NpaRule::Action::Reject;
        ++i;
      } else if (w[i] == "reply") {
        // "reply" as the last word, or followed by "default", leaves rule.reply as it was made. If
        // options follow, "default" must be written out: in "reply delay 5" the word "delay" would
        // be read as hexadecimal bytes and refused.
        if (i + 1 < w.size() && w[i + 1] != "default") rule.reply = needHex(w, i + 1);
        // Passes the action and its argument. When "reply" was the last word this goes beyond the
        // end, and the option loop does not run.
        i += 2;
      } else {
        throw Failure{"expected reply, drop or reject"};
      }
      // Steps by two since each option has a value; an option without one is reported by
      // needNumber().
      for (; i < w.size(); i += 2) {
        if (w[i] == "keepwaiting") rule.keepWaiting = static_cast<int>(needNumber(w, i + 1, {.name = "N", .high = Script::kMaxKeepWaiting}));
        else if (w[i] == "delay") rule.delay = milliseconds(needNumber(w, i + 1, kMilliseconds));
        else if (w[i] == "times") rule.times = static_cast<int>(needNumber(w, i + 1, {.name = "N", .high = kInt}));
        else throw Failure{"unknown rule option " + w[i]};
      }
      device.addNpaRule(rule);
      return "ok";
    }
    if (verb == "alert") {
      if (w.size() < 2) throw Failure{"alert needs a kind"};
      const std::string& what = w[1];
      Bytes packet;
      if (what == "power-on-reset") packet = npa::powerOnResetAlert();
      else if (what == "status")
        packet = npa::statusAlert(static_cast<std::uint8_t>(needNumber(w, 2, {.name = "F17", .high = 0xFF, .base = 16})),
                                  static_cast<std::uint16_t>(needNumber(w, 3, {.name = "F18", .high = 0xFFFF, .base = 16})));
      else if (what == "cancel-ack") packet = npa::cancelAcknowledgedAlert();
      else if (what == "extension") packet = npa::extensionAlert(static_cast<std::uint8_t>(needNumber(w, 2, {.name = "BIT", .high = 0xFF, .base = 16})));
      else if (what == "panel") packet = npa::panelAlert(w.size() > 2 ? needHex(w, 2) : Bytes{});
      else if (what == "ink") packet = npa::inkAlert();
      else if (what == "extended")
        packet = npa::extendedAlert(static_cast<std::uint8_t>(needNumber(w, 2, {.name = "B7", .high = 0xFF, .base = 16})),
                                    static_cast<std::uint8_t>(needNumber(w, 3, {.name = "B9", .high = 0xFF, .base = 16})),
                                    static_cast<std::uint8_t>(needNumber(w, 4, {.name = "B10", .high = 0xFF, .base = 16})));
      else if (what == "raw") packet = needHex(w, 2);
      else throw Failure{"unknown alert " + what};
      // The bytes of "raw" are checked only for being hexadecimal, not for forming a packet, so
      // malformed ones can be tried as well.
      device.sendOnPrinterPipe(packet);
      return "ok";
    }
    if (verb == "jobs-pending") {
      // The bound kInt is what makes the cast to int exact, here and in the counts of the next two
      // commands.
      device.setJobsPending(static_cast<int>(needNumber(w, 1, {.name = "N", .high = kInt})));
      return "ok";
    }
    if (verb == "cancel-ack-after") {
      device.setCancelAcknowledgeAfter(static_cast<int>(needNumber(w, 1, {.name = "N", .high = kInt})));
      return "ok";
    }
    if (verb == "refuse-wrapped") {
      device.refuseWrappedPackets(static_cast<int>(needNumber(w, 1, {.name = "N", .high = kInt})));
      return "ok";
    }
    if (verb == "fault") {
      if (w.size() > 1 && w[1] == "clear") {
        device_.clearFaults();
        return "ok";
      }
      // fault <kind> <end point> [refuse E] [stall] [takes N] [write-error E] [read-delay MS] [write-delay MS]
      if (w.size() < 3) throw Failure{"fault <kind> <end point> ..."};
      // Starts empty on each command, so the fault passed on holds just the options of this line.
      // The network form further down adds to the present fault instead.
      Fault fault;
      // Options with a value move i on themselves and "stall" has none, hence the step of one.
      // "fault scanner PIPE00 stall takes 100" sets stallWrites and writeTakes to 100 for the end
      // point "\PIPE00".
      for (std::size_t i = 3; i < w.size(); ++i) {
        if (w[i] == "refuse") fault.refuseOpen = static_cast<DWORD>(needNumber(w, ++i, {.name = "ERR", .high = kDword}));
        else if (w[i] == "stall") fault.stallWrites = true;
        else if (w[i] == "takes") fault.writeTakes = static_cast<DWORD>(needNumber(w, ++i, {.name = "N", .high = kDword}));
        else if (w[i] == "write-error") fault.writeError = static_cast<DWORD>(needNumber(w, ++i, {.name = "ERR", .high = kDword}));
        else if (w[i] == "read-delay") fault.readDelay = milliseconds(needNumber(w, ++i, kMilliseconds));
        else if (w[i] == "write-delay") fault.writeDelay = milliseconds(needNumber(w, ++i, kMilliseconds));
        else throw Failure{"unknown fault " + w[i]};
      }
      device_.setFault(kind(w[1]), endPoint(w[2]), fault);
      return "ok";
    }
    if (verb == "disconnect-after") {
      // disconnect-after print|scan BYTES [reappear MS] [newpath]
      if (w.size() < 3) throw Failure{"disconnect-after print|scan BYTES ..."};
      const std::size_t bytes = needNumber(w, 2, {.name = "BYTES", .high = kByteCount});
      // Stands for "no reappear given". It cannot be typed, since numbers have no sign, and it
      // leaves 0 free as a real delay.
      milliseconds reappear(-1);
      bool newPath = false;
      for (std::size_t i = 3; i < w.size(); ++i) {
        if (w[i] == "reappear") reappear = milliseconds(needNumber(w, ++i, kMilliseconds));
        else if (w[i] == "newpath") newPath = true;
        else throw Failure{"unknown option " + w[i]};
      }
      // The word is checked after the options, but nothing has been changed on the device by then,
      // so a wrong one has no effect.
      if (w[1] == "print") device_.disconnectAfterPrintBytes(bytes, reappear, newPath);
      else if (w[1] == "scan") device_.disconnectAfterScanBytes(bytes, reappear, newPath);
      else throw Failure{"expected print or scan"};
      return "ok";
    }
    if (verb == "cpd-scan") {
      // cpd-scan SIZE [PACKET [STATUS]]: an image of SIZE bytes (the test chart)
      const std::size_t size = needNumber(w, 1, kImageSize);
      // A scan-data packet gives its length in 16 bits.
      const std::size_t packet = w.size() > 2 ? needNumber(w, 2, {.name = "PACKET", .high = 0xFFFF, .low = 1}) : 16384;
      const auto status = static_cast<std::uint8_t>(w.size() > 3 ? needNumber(w, 3, {.name = "STATUS", .high = 0xFF}) : 0);
      device.setCpdScan(TestChart::draw(size), packet, status);
      return "ok";
    }
    if (verb == "esc-reply") {
      // The word "none" passes empty bytes. Leaving the reply out is an error, so an empty reply
      // has to be asked for.
      device.setEscReply(needHex(w, 1), w.size() > 2 && w[2] == "none" ? Bytes{} : needHex(w, 2));
      return "ok";
    }
    if (verb == "flatbed") {
      // flatbed default|off | flatbed png FILE [DPI]: what lies on the glass
      if (w.size() < 2) throw Failure{"flatbed default|png FILE [DPI]|off"};
      if (w[1] == "default") {
        device.setGlass(Glass::defaultPage());
      } else if (w[1] == "off") {
        device.setGlass(nullptr);
      } else if (w[1] == "png") {
        if (w.size() < 3) throw Failure{"flatbed png FILE [DPI]"};
        const int dpi = w.size() > 3 ? static_cast<int>(needNumber(w, 3, {.name = "DPI", .high = 19200, .low = 1}))
                                     : Glass::kDpi;
        // A null result means the file could not be used, and this text then becomes the answer.
        // The file name is a single word of the line, so it cannot hold blanks.
        std::string error;
        auto glass = Glass::withPngFile(w[2], dpi, error);
        if (!glass) throw Failure{error};
        device.setGlass(std::move(glass));
      } else {
        throw Failure{"flatbed default|png FILE [DPI]|off"};
      }
      return "ok";
    }
    if (verb == "feeder") {
      // feeder default | feeder png FILE [DPI]: a page laid in the document
      // feeder under those in it; feeder empty: all taken out
      if (w.size() < 2) throw Failure{"feeder default|png FILE [DPI]|empty"};
      if (w[1] == "default") {
        device.loadFeeder({Glass::defaultFeederPage()});
      } else if (w[1] == "empty") {
        device.emptyFeeder();
      } else if (w[1] == "png") {
        if (w.size() < 3) throw Failure{"feeder png FILE [DPI]"};
        const int dpi = w.size() > 3 ? static_cast<int>(needNumber(w, 3, {.name = "DPI", .high = 19200, .low = 1}))
                                     : Glass::kDpi;
        std::string error;
        // The same as for the glass, except that the page is made with the feeder's length.
        auto page = Glass::withPngFile(w[2], dpi, error, Glass::kFeederLengthMils);
        if (!page) throw Failure{error};
        device.loadFeeder({std::move(page)});
      } else {
        throw Failure{"feeder default|png FILE [DPI]|empty"};
      }
      return "ok";
    }
    if (verb == "feeder-pages") return "ok " + std::to_string(device.feederPages());
    if (verb == "scanner") {
      // scanner busy|attention|feeder on|off | scanner warmup SECONDS | scanner codepage N
      if (w.size() < 3) throw Failure{"scanner busy|attention|feeder on|off, warmup SECONDS, codepage N"};
      // Reads the present condition and changes one part of it, so that "scanner busy on" leaves
      // the warm-up time and the rest as they were.
      ScannerCondition condition = device.scannerCondition();
      if (w[1] == "busy") condition.busy = onOff(w[2]);
      else if (w[1] == "attention") condition.attention = onOff(w[2]);
      else if (w[1] == "feeder") condition.feederLoaded = onOff(w[2]);
      else if (w[1] == "warmup") condition.warmUpSeconds = static_cast<std::uint16_t>(needNumber(w, 2, {.name = "SECONDS", .high = 0xFFFF}));
      else if (w[1] == "codepage") condition.codePage = static_cast<std::uint16_t>(needNumber(w, 2, {.name = "N", .high = 0xFFFF}));
      else throw Failure{"unknown scanner condition " + w[1]};
      device.setScannerCondition(condition);
      return "ok";
    }
    if (verb == "printer") {
      // printer ink K C M Y | printer paper-out|busy on|off
      PrinterCondition condition = device.printerCondition();
      // The word counts must match exactly, so a missing or surplus value gives the usage text.
      // "printer ink 100 50 0 75" sets black 100, cyan 50, magenta 0 and yellow 75.
      if (w.size() == 6 && w[1] == "ink") {
        for (std::size_t i = 0; i < 4; ++i)
          condition.inkPercents[i] = static_cast<std::uint8_t>(needNumber(w, 2 + i, {.name = "PERCENT", .high = 100}));
      } else if (w.size() == 3 && w[1] == "paper-out") {
        condition.paperOut = onOff(w[2]);
      } else if (w.size() == 3 && w[1] == "busy") {
        condition.busy = onOff(w[2]);
      } else {
        throw Failure{"printer ink K C M Y, paper-out on|off, busy on|off"};
      }
      device.setPrinterCondition(condition);
      return "ok";
    }
    if (verb == "flatbed-scans" || verb == "flatbed-scan" || verb == "feeder-scans" || verb == "feeder-scan") {
      // The settings of the I-th scan: XDPI YDPI X Y WIDTH LENGTH FORMAT THRESHOLD
      const bool feeder = verb.starts_with("feeder");
      // One block serves four verbs: the start of the verb picks the list, and its end tells the
      // count ("scans") from a single entry ("scan").
      const auto scans = feeder ? device.feederScans() : device.flatbedScans();
      if (verb.ends_with("scans")) return "ok " + std::to_string(scans.size());
      // Indexes count from 0, so with two scans 0 and 1 are valid.
      const std::size_t index = needNumber(w, 1, {.name = "I", .high = kSize});
      if (index >= scans.size()) throw Failure{"no such scan"};
      const ScanSettings& s = scans[index];
      return "ok " + std::to_string(s.xDpi) + " " + std::to_string(s.yDpi) + " " + std::to_string(s.xMils) + " " +
             std::to_string(s.yMils) + " " + std::to_string(s.widthMils) + " " + std::to_string(s.lengthMils) + " " +
             std::to_string(static_cast<int>(s.format)) + " " + std::to_string(s.threshold);
    }
    if (verb == "app-lists" || verb == "app-list") {
      // The I-th application list: CODEPAGE HEX
      const auto lists = device.appLists();
      if (verb == "app-lists") return "ok " + std::to_string(lists.size());
      const std::size_t index = needNumber(w, 1, {.name = "I", .high = kSize});
      if (index >= lists.size()) throw Failure{"no such list"};
      return "ok " + std::to_string(lists[index].codePage) + " " + hexText(lists[index].list);
    }
    if (verb == "bpd-job") {
      // bpd-job SOURCE:SIZE[,SOURCE:SIZE...] [PACKET]
      if (w.size() < 2) throw Failure{"bpd-job SOURCE:SIZE,..."};
      std::vector<ScanPage> pages;
      std::istringstream list(w[1]);
      std::string item;
      unsigned seed = 0;
      // Sizes are gathered first and the page data is made only after the total and PACKET have
      // passed, so a refused job does not build its images. For "A:1000,B:2000" the pages get the
      // seeds 0 and 1.
      std::vector<std::pair<std::string, std::size_t>> sizes;
      std::uint64_t total = 0;
      while (std::getline(list, item, ',')) {
        const auto colon = item.find(':');
        if (colon == std::string::npos) throw Failure{"bad page " + item};
        // A size left empty after the colon is refused as no number.
        sizes.emplace_back(item.substr(0, colon), toNumber(item.substr(colon + 1), kImageSize));
        total += sizes.back().second;
        // Checked after each page, so the sum cannot grow past twice the limit before the command
        // is refused.
        if (total > Script::kMaxImageBytes)
          throw Failure{"SIZE: the pages hold more than " + std::to_string(Script::kMaxImageBytes) + " bytes in all"};
      }
      // A data packet holds at most 17FFF bytes.
      const std::size_t packet = w.size() > 2 ? needNumber(w, 2, {.name = "PACKET", .high = 0x17FFF, .low = 1}) : 32768;
      for (const auto& [source, size] : sizes) pages.push_back({source, pattern(size, seed++)});
      device.setBpdJob(pages, packet);
      return "ok";
    }
    if (verb == "host-mode") {
      if (w.size() < 2) throw Failure{"host-mode enter|refuse|fail|ignore"};
      if (w[1] == "enter") device.setHostMode(HostMode::Enter);
      else if (w[1] == "refuse") device.setHostMode(HostMode::Refuse);
      else if (w[1] == "fail") device.setHostMode(HostMode::Fail);
      else if (w[1] == "ignore") device.setHostMode(HostMode::Ignore);
      else throw Failure{"host-mode enter|refuse|fail|ignore"};
      return "ok";
    }
    if (verb == "fail-method") {
      if (w.size() < 2) throw Failure{"fail-method NAME"};
      // The name is not checked here, so a misspelled one still answers "ok".
      device.failMethod(w[1]);
      return "ok";
    }
    if (verb == "hid-report") {
      device.queueHidReport(needHex(w, 1));
      return "ok";
    }
    if (verb == "count") {
      if (w.size() < 2) throw Failure{"count NAME"};
      return "ok " + std::to_string(device.count(w[1]));
    }
    if (verb == "print-size") return "ok " + std::to_string(device.count("printBytes"));
    if (verb == "print-data") {
      // print-data [OFFSET [LENGTH]]
      const Bytes data = device.printData();
      // An offset past the end is pulled back to the end, which gives an empty result and no
      // error.
      const std::size_t offset = std::min<std::size_t>(w.size() > 1 ? needNumber(w, 1, {.name = "OFFSET", .high = kSize}) : 0, data.size());
      // Limited to what lies behind the offset, so the sum of both stays within the data. With 10
      // bytes, OFFSET 8 and LENGTH 5, the last two bytes are shown.
      const std::size_t length = std::min<std::size_t>(w.size() > 2 ? needNumber(w, 2, {.name = "LENGTH", .high = kSize}) : data.size(),
                                                  data.size() - offset);
      return "ok " + hexText(Bytes(data.begin() + static_cast<std::ptrdiff_t>(offset),
                                   data.begin() + static_cast<std::ptrdiff_t>(offset + length)));
    }
    if (verb == "requests" || verb == "request") {
      if (w.size() < 2) throw Failure{verb + " npa|esc|os"};
      // Brings the three kinds of record into one form, so that the count and the lookup by index
      // are written once.
      std::vector<std::string> texts;
      if (w[1] == "npa")
        for (const auto& r : device.npaRequests()) texts.push_back(hexText(r));
      else if (w[1] == "esc")
        for (const auto& r : device.escRequests()) texts.push_back(hexText(r));
      else if (w[1] == "os")
        for (const auto& r : device.objectStoreRequests()) texts.push_back(escaped(r));
      else
        throw Failure{"expected npa, esc or os"};
      if (verb == "requests") return "ok " + std::to_string(texts.size());
      // The index is the third word here, since the second one names the kind of record.
      const std::size_t index = needNumber(w, 2, {.name = "I", .high = kSize});
      if (index >= texts.size()) throw Failure{"no such request"};
      return "ok " + texts[index];
    }
    if (verb == "path") {
      if (w.size() < 2) throw Failure{"path printer|usbdevice|scanner|hid"};
      return "ok " + device_.path(kind(w[1]));
    }
    if (verb == "wait") {
      // wait count NAME N MS | wait print-size N MS
      std::string name;
      // Where N stands in the line; MS follows it. The two forms differ only in this and in the
      // counter they watch.
      std::size_t at;
      if (w.size() >= 5 && w[1] == "count") {
        name = w[2];
        at = 3;
      } else if (w.size() >= 4 && w[1] == "print-size") {
        name = "printBytes";
        at = 2;
      } else {
        throw Failure{"wait count NAME N MS | wait print-size N MS"};
      }
      const std::size_t target = needNumber(w, at, {.name = "N", .high = kSize});
      const auto timeout = milliseconds(needNumber(w, at + 1, kMilliseconds));
      // The condition runs after start() has returned, so the name and target are copied into it.
      // The device is only referred to and must outlive the wait. Going past the target counts as
      // met, so a counter that jumps over it is not missed. The deadline is fixed now, so time
      // that passes before the caller begins to wait is part of MS.
      wait = Wait{&device, [&device, name, target] { return device.count(name) >= target; },
                  std::chrono::steady_clock::now() + timeout};
      return {};
    }
    if (verb == "clear-records") {
      device.clearRecords();
      return "ok";
    }
    return "error unknown command " + verb;
  } catch (const Failure& failure) {
    return "error " + failure.text;
  } catch (const std::exception& exception) {
    // Out of memory, say: the command fails, the program goes on.
    return std::string("error ") + exception.what();
  }
}

// ============================================================ network

namespace {

// Accepts dotted IPv4 text only, not a host name. At most 40 characters of a bad one are repeated
// in the answer.
std::uint32_t needAddress(const std::vector<std::string>& w, std::size_t i) {
  if (i >= w.size()) throw Failure{"ADDRESS missing"};
  std::uint32_t address;
  if (!parseIpv4(w[i], address)) throw Failure{"ADDRESS: " + w[i].substr(0, 40) + " is no dotted IPv4 address"};
  return address;
}

std::uint16_t needPort(const std::vector<std::string>& w, std::size_t i) {
  return static_cast<std::uint16_t>(needNumber(w, i, {.name = "PORT", .high = 0xFFFF}));
}

// The ids are 1, 2 and 4, not a plain count, so the position of a name in a list cannot stand in
// for this mapping.
std::uint32_t channelId(const std::string& text) {
  if (text == "print") return 1;
  if (text == "scan") return 2;
  if (text == "hid") return 4;
  throw Failure{"expected print, scan or hid"};
}

}  // namespace

// Stops the network devices in the destructor's body, which runs before any member of the script
// is destroyed.
Script::~Script() {
  for (auto& [name, net] : nets_) net->stop();
}

// The listener is kept as well as passed on, because netCommand() gives it to devices added later.
// Calling this before or after "net add" therefore has the same effect.
void Script::setChangeListener(std::function<void()> listener) {
  changeListener_ = std::move(listener);
  for (auto& [name, net] : nets_) net->setChangeListener(changeListener_);
}

// The pointer stays valid when further devices are added, since the map holds them through owning
// pointers and no net command removes one.
NetDevice* Script::findNet(const std::string& name) const {
  const auto found = nets_.find(name);
  return found == nets_.end() ? nullptr : found->second.get();
}

// For commands that cannot go on without the device. It throws a Failure, so it must be called
// from inside start()'s try block; findNet() is the form that may find nothing.
NetDevice& Script::net(const std::string& name) const {
  NetDevice* device = findNet(name);
  if (!device) throw Failure{"no network device " + name};
  return *device;
}

// Handles the "net" lines and relies on start() to catch its Failures. Each verb needs a device
// name as the third word, which is checked once at the top. The Wait stays unused because no net
// command waits; waiting on a network device is written "on NAME wait ...".
std::string Script::netCommand(const std::vector<std::string>& w, const std::string& line, std::optional<Wait>&) {
  if (w.size() < 3) throw Failure{"net VERB NAME ..."};
  const std::string& verb = w[1];
  const std::string& name = w[2];
  if (verb == "add") {
    // net add NAME dov3|daz1 ADDRESS
    if (findNet(name)) throw Failure{"network device " + name + " exists"};
    if (nets_.size() >= kMaxNetDevices) throw Failure{"too many network devices"};
    if (w.size() < 5) throw Failure{"net add NAME dov3|daz1 ADDRESS"};
    NetConfig config;
    if (w[3] == "dov3") config.protocol = NetProtocol::Dov3;
    else if (w[3] == "daz1") config.protocol = NetProtocol::Daz1;
    else throw Failure{"expected dov3 or daz1"};
    config.address = needAddress(w, 4);
    // Each device its own MAC, told apart by its address.
    config.mac[3] = static_cast<std::uint8_t>(config.address >> 16);
    // An address value of 0xC0A80114 puts A8, 01 and 14 into the last three bytes. The "address"
    // key of "net set" changes the address field alone and does not derive these bytes again.
    config.mac[4] = static_cast<std::uint8_t>(config.address >> 8);
    config.mac[5] = static_cast<std::uint8_t>(config.address);
    // The device is made but not started, which leaves room to set it up before "net start".
    auto device = std::make_unique<NetDevice>(config);
    if (changeListener_) device->setChangeListener(changeListener_);
    nets_.emplace(name, std::move(device));
    return "ok";
  }
  // The verbs from here on need a device that exists; "add" had to come first because it needs the
  // opposite.
  NetDevice& device = net(name);
  if (verb == "start") {
    // An empty text means success.
    const std::string error = device.start();
    return error.empty() ? "ok" : "error " + error;
  }
  if (verb == "stop") {
    device.stop();
    return "ok";
  }
  if (verb == "set") {
    // net set NAME KEY VALUE
    if (w.size() < 5) throw Failure{"net set NAME KEY VALUE"};
    // A copy, as with "config": it goes to the device after the whole value has been read, so a
    // refused value changes nothing.
    NetConfig config = device.config();
    const std::string& key = w[3];
    // A function and not a value, since reading w[4] as a port up front would refuse keys whose
    // value is no number.
    const auto port = [&] { return needPort(w, 4); };
    if (key == "address") config.address = needAddress(w, 4);
    else if (key == "mask") config.mask = needAddress(w, 4);
    else if (key == "broadcast") {
      // Called only for its check, which throws on a bad address. The setting itself stays text,
      // so that "auto" and "none" can be kept in it.
      if (w[4] != "auto" && w[4] != "none") needAddress(w, 4);
      config.broadcast = w[4];
    } else if (key == "gateway") config.gateway = needAddress(w, 4);
    else if (key == "mac") {
      // Parses straight into the copy, so whatever a failed parse leaves there is thrown away with
      // it.
      if (!parseMac(w[4], config.mac)) throw Failure{"MAC: expected six hexadecimal bytes"};
    } else if (key == "name") config.name = restAfter(line, 4);
    else if (key == "port") config.printServerPort = static_cast<int>(needNumber(w, 4, {.name = "N", .high = 4, .low = 1}));
    else if (key == "address-source") config.addressSource = static_cast<int>(needNumber(w, 4, {.name = "N", .high = 1}));
    else if (key == "tcp-port") config.tcpPort = port();
    else if (key == "udp-port") config.udpPort = port();
    else if (key == "probe-port") config.probePort = port();
    else if (key == "hcp-port") config.hcpPort = port();
    else if (key == "hcp1-port") config.hcp1Port = port();
    else if (key == "daz1-port") config.daz1Port = port();
    else if (key == "tickle") config.tickleInterval = milliseconds(needNumber(w, 4, kMilliseconds));
    else if (key == "retry") config.deviceDataRetry = milliseconds(needNumber(w, 4, {.name = "MS", .high = kMaxMilliseconds, .low = 1}));
    else if (key == "mac-bits") {
      if (w[4] != "reverse" && w[4] != "plain") throw Failure{"expected reverse or plain"};
      config.reverseMacBits = w[4] == "reverse";
    } else if (key == "register-result") config.registerResult = static_cast<std::uint32_t>(needNumber(w, 4, {.name = "N", .high = kDword}));
    else if (key == "set-address-status") config.setAddressStatus = static_cast<std::uint16_t>(needNumber(w, 4, {.name = "N", .high = 0xFFFF}));
    else if (key == "dhcp-address") config.dhcpAddress = needAddress(w, 4);
    else if (key == "owner") {
      if (w[4] == "auto") config.owner = NetConfig::Owner::Auto;
      else if (w[4] == "none") config.owner = NetConfig::Owner::None;
      else {
        config.owner = NetConfig::Owner::Fixed;
        config.fixedOwner = {needAddress(w, 4), needPort(w, 5)};
      }
    } else if (key == "printer") config.device.printer = generation(w[4]);
    else if (key == "scanner") config.device.scanner = generation(w[4]);
    else if (key == "vid") config.device.identity.vendorId = static_cast<std::uint16_t>(needNumber(w, 4, kHex16));
    else if (key == "pid") config.device.identity.productId = static_cast<std::uint16_t>(needNumber(w, 4, kHex16));
    else if (key == "serial") config.device.identity.serialNumber = w[4];
    else if (key == "model") config.device.identity.model = restAfter(line, 4);
    else if (key == "deviceid") config.device.identity.deviceId = restAfter(line, 4);
    else if (key == "max-packet") config.device.maxPacketSize = static_cast<std::uint16_t>(needNumber(w, 4, {.name = "N", .high = 0xFFFF}));
    else throw Failure{"unknown setting " + key};
    device.setConfig(config);
    return "ok";
  }
  if (verb == "fault") {
    // net fault NAME KIND [VALUE] ...; several may follow each other
    if (w.size() < 4) throw Failure{"net fault NAME KIND [VALUE]"};
    // Begins with the faults already set, so that separate commands add up.
    NetFault fault = device.fault();
    for (std::size_t i = 3; i < w.size(); ++i) {
      const std::string& kind = w[i];
      // Moves the loop's own index on to the value, so it must be called just once for each fault.
      const auto count = [&] { return static_cast<int>(needNumber(w, ++i, {.name = "N", .high = kInt})); };
      // Resets at its place in the line: "clear drop 2" leaves only the drop, "drop 2 clear"
      // leaves nothing. The on or off of the next three kinds may be left out only at the end of
      // the line, because any word that follows is read as that value.
      if (kind == "clear") fault = {};
      else if (kind == "refuse") fault.refuse = i + 1 < w.size() ? onOff(w[++i]) : true;
      else if (kind == "silent") fault.silent = i + 1 < w.size() ? onOff(w[++i]) : true;
      else if (kind == "no-ack") fault.noAck = i + 1 < w.size() ? onOff(w[++i]) : true;
      else if (kind == "delay") fault.delay = milliseconds(needNumber(w, ++i, kMilliseconds));
      else if (kind == "ack-late") fault.ackLate = milliseconds(needNumber(w, ++i, kMilliseconds));
      else if (kind == "drop") fault.drop = count();
      else if (kind == "duplicate") fault.duplicate = count();
      else if (kind == "reorder") fault.reorder = count();
      else if (kind == "nack") fault.nack = count();
      else if (kind == "cut") fault.cut = needNumber(w, ++i, {.name = "BYTES", .high = 65535});
      else if (kind == "slow") {
        if (i + 2 >= w.size()) throw Failure{"slow BYTES MS"};
        fault.readAtMost = needNumber(w, ++i, {.name = "BYTES", .high = 65536});
        fault.readPause = milliseconds(needNumber(w, ++i, kMilliseconds));
      }
      else if (kind == "reset") {
        // Both values must be known to exist, since the channel word is taken from the list
        // without a check of its own.
        if (i + 2 >= w.size()) throw Failure{"reset print|scan|hid BYTES"};
        fault.resetChannel = channelId(w[++i]);
        fault.resetAfter = needNumber(w, ++i, {.name = "BYTES", .high = kByteCount});
      } else if (kind == "reset-sent") {
        if (i + 2 >= w.size()) throw Failure{"reset-sent print|scan|hid BYTES"};
        fault.resetSentChannel = channelId(w[++i]);
        fault.resetSentAfter = needNumber(w, ++i, {.name = "BYTES", .high = kByteCount});
      } else throw Failure{"unknown fault " + kind};
    }
    // Reached only when the whole line was understood; an unknown word near its end leaves the
    // earlier faults in force.
    device.setFault(fault);
    return "ok";
  }
  if (verb == "readdress") {
    // net readdress NAME ADDRESS [after MS]
    const std::uint32_t address = needAddress(w, 3);
    // Without "after" the change is passed on with no delay.
    milliseconds after(0);
    if (w.size() > 4) {
      if (w[4] != "after") throw Failure{"net readdress NAME ADDRESS [after MS]"};
      after = milliseconds(needNumber(w, 5, kMilliseconds));
    }
    device.readdress(address, after);
    return "ok";
  }
  if (verb == "scan-request") {
    device.sendScanRequest(w.size() > 3 ? needHex(w, 3) : Bytes{});
    return "ok";
  }
  if (verb == "send") {
    // The channel word is read directly, so the length has to be checked here. The bytes are one
    // word, as for needHex().
    if (w.size() < 5) throw Failure{"net send NAME print|scan|hid HEX"};
    device.sendRaw(channelId(w[3]), needHex(w, 4));
    return "ok";
  }
  if (verb == "datagram") {
    // net datagram NAME ADDRESS PORT HEX
    device.sendDatagram(needAddress(w, 3), needPort(w, 4), needHex(w, 5));
    return "ok";
  }
  if (verb == "release") {
    device.release();
    return "ok";
  }
  if (verb == "address") return "ok " + ipv4Text(device.currentAddress());
  // The "ok" says that the question was answered, not that the device is free of errors; its last
  // error follows as text.
  if (verb == "error") return "ok " + device.lastError();
  if (verb == "received") {
    // net received NAME [I]: how many, or the I-th: "WHERE FROM HEX"
    const auto all = device.received();
    // Without an index the command gives the number of entries, which is also the first index that
    // is refused.
    if (w.size() < 4) return "ok " + std::to_string(all.size());
    const std::size_t index = needNumber(w, 3, {.name = "I", .high = kSize});
    if (index >= all.size()) throw Failure{"no such datagram or read"};
    return "ok " + all[index].where + " " + all[index].from + " " + hexText(all[index].bytes);
  }
  if (verb == "registrations") return "ok " + std::to_string(device.registrations().size());
  if (verb == "registration") {
    // net registration NAME I: "register|unregister PCNAME PIN UNIQUEID CODEPAGE"
    const auto all = device.registrations();
    const std::size_t index = needNumber(w, 3, {.name = "I", .high = kSize});
    if (index >= all.size()) throw Failure{"no such registration"};
    const auto& r = all[index];
    return "ok " + std::string(r.registering ? "register " : "unregister ") + r.pcName + " " + r.pin + " " +
           hexText(r.uniqueId) + " " + std::to_string(r.codePage);
  }
  throw Failure{"unknown net command " + verb};
}

// ============================================================ control socket

std::string controlFolder() {
  // Creates the folder on demand. The result of mkdir is not looked at, since it also fails when
  // the folder is already there. Only the last level is made, so the root path has to exist, and
  // mode 0700 keeps the folder to its owner.
  const std::string folder = platform::rootPath() + "/sim";
  ::mkdir(folder.c_str(), 0700);
  return folder;
}

ControlClient::~ControlClient() = default;

// Can be called again for a new connection. A name too long for a socket address is refused before
// anything is changed; a failed attempt after that leaves the client without a connection.
bool ControlClient::connect(const std::string& name) {
  const std::string path = controlFolder() + "/" + name;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path is copied with its terminating NUL, so it must be shorter than the array. On Linux,
  // with 108 bytes, a path of 107 characters just fits.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // Text and counts from an earlier connection would otherwise be taken for replies to the first
  // commands on this one.
  pending_.clear();
  unanswered_ = 0;
  fd_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd_.isValid() && ::connect(fd_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return true;
  fd_.reset();
  return false;
}

// Sends without waiting for the answer, so several commands may be under way at once. The newline
// ends the command, so the line must not hold one itself.
bool ControlClient::send(const std::string& line) {
  if (!fd_.isValid()) return false;
  const std::string out = line + "\n";
  // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE, which would end
  // the program by default.
  if (::send(fd_.get(), out.data(), out.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(out.size())) return false;
  ++unanswered_;
  return true;
}

// Gives the next full line without its newline, or false with an error text. After a timeout the
// received part and the count of open commands are kept, so that a late reply can still be
// recognised as belonging to its command.
bool ControlClient::nextReply(std::chrono::steady_clock::time_point deadline, std::string& reply) {
  if (!fd_.isValid()) {
    reply = "error connection";
    return false;
  }
  for (;;) {
    // Looks at the kept text before polling: one read can bring several replies, and poll()
    // reports nothing for those already taken from the socket.
    const auto newline = pending_.find('\n');
    if (newline != std::string::npos) {
      reply = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      // The guard keeps the count from going below zero if a line arrives that no command is
      // waiting for.
      if (unanswered_ > 0) --unanswered_;
      return true;
    }
    // Worked out anew in each round, so that interruptions and partial reads do not lengthen the
    // wait. Rounding up avoids giving up a fraction of a millisecond early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd waiting{fd_.get(), POLLIN, 0};
    // A negative timeout would make poll() wait without end, hence the lower limit of 0. With the
    // deadline passed, data that has already arrived is still picked up.
    const int ready = ::poll(&waiting, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      reply = "error timeout";
      return false;
    }
    char buffer[4096];
    const ssize_t n = ::recv(fd_.get(), buffer, sizeof buffer, 0);
    // Zero means that the peer has closed the connection, below zero that the read failed.
    if (n <= 0) {
      reply = "error connection";
      return false;
    }
    // A reply may arrive in pieces, so the bytes are collected until the newline is found.
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

// Drops the success flag, so a caller sees a timeout or a lost connection only through the "error
// ..." text.
std::string ControlClient::receive(int milliseconds) {
  std::string reply;
  nextReply(std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds), reply);
  return reply;
}

std::string ControlClient::command(const std::string& line, int milliseconds) {
  if (!send(line)) return "error connection";
  // One deadline covers the late replies that are skipped as well as the one that is wanted.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  std::string reply;
  for (;;) {
    // Replies come in the order of the commands: the ones before the last
    // belong to commands that were given up on.
    const bool last = unanswered_ == 1;
    // `last` has to be read before nextReply(), which lowers the count. If an earlier command
    // timed out, the count is 2 after this one is sent: the first reply is dropped, and the
    // second, read with the count at 1, is returned. A failure ends the loop at once with its
    // error text.
    if (!nextReply(deadline, reply) || last) return reply;
  }
}

}  // namespace sim
