// A test double of the edition's usage-data portal (pnqtfgpt): its portal and
// recorder objects have the function tables of the real ones and write each
// call as a line of "C:\usage.log" in the root, where a test reads them. The
// root setting "usagefail" names one step that answers 1 instead of 0
// ("portal", "attach", "create", "write", "commit").
#include "platform/files/files.h"
#include "ui/testing/UsageLog.h"
#include "ui/util/UsageData.h"

#include <string>

namespace {

void record(const std::string& line) { ui::testing::appendUsageLine(line); }

std::int32_t answer(const char* step) { return platform::rootSetting("usagefail") == step ? 1 : 0; }

class Recorder final : public UsageRecorder {
 public:
  std::int32_t Slot0() override { return 0; }
  std::int32_t Slot1() override { return 0; }
  std::int32_t Release() override {
    record("recorder release");
    delete this;
    return 0;
  }
  std::int32_t SetSerialNumber(const char* serial) override {
    record(std::string("serial ") + (serial ? serial : "(null)"));
    return 0;
  }
  std::int32_t Slot4() override { return 0; }
  std::int32_t Commit() override {
    record("commit");
    return answer("commit");
  }
  std::int32_t WriteDateStamp(std::uint32_t item, std::int32_t a, std::int32_t b) override {
    record("date " + std::to_string(item) + " " + std::to_string(a) + " " + std::to_string(b));
    return 0;
  }
  std::int32_t WriteText(std::uint32_t item, const char* text, std::uint32_t value) override {
    record("text " + std::to_string(item) + " " + (text ? text : "(null)") + " " + std::to_string(value));
    return answer("write");
  }
  std::int32_t WriteNumber(std::uint32_t item, std::int32_t count, std::uint32_t value) override {
    record("number " + std::to_string(item) + " " + std::to_string(count) + " " + std::to_string(value));
    return answer("write");
  }
};

class Portal final : public UsagePortal {
 public:
  std::int32_t Slot0() override { return 0; }
  std::int32_t Slot1() override { return 0; }
  std::int32_t Release() override {
    record("portal release");
    delete this;
    return 0;
  }
  std::int32_t AttachRecorderFile(const char* path) override {
    record(std::string("attach ") + (path ? path : "(null)"));
    return answer("attach");
  }
  std::int32_t Slot4() override { return 0; }
  std::int32_t Slot5() override { return 0; }
  std::int32_t Slot6() override { return 0; }
  std::int32_t CreateRecorder(std::int32_t a, std::int32_t b, std::int32_t c, UsageRecorder** recorder) override {
    record("create " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    if (answer("create")) return 1;
    *recorder = new Recorder;
    return 0;
  }
};

}  // namespace

extern "C" std::int32_t GetFarrowgatePortal(UsagePortal** portal) {
  record("portal");
  if (answer("portal")) return 1;
  *portal = new Portal;
  return 0;
}
