/*
 * Holds a tagged text for each client id in one process-wide map and reads or changes it a name at
 * a time. Setting a name parses the client's text, puts the value and writes the whole text back,
 * all under the store's lock. The getters copy the text out under that lock.
 */
#include "service/bpd/BpdScanJobParameters.h"

#include <map>

#include "export/Common/CriticalSection.h"
#include "export/Common/CriticalSectionLock.h"
#include "export/Common/XmlTagMap.h"
#include "service/bpd/BpdScanMessages.h"

namespace BpdScanJobParameters {

namespace {

// Made when the library loads, gone when it unloads.
struct Store {
  CriticalSection lock;
  std::map<DWORD, std::string> texts;
};

Store& store() {
  static Store instance;
  return instance;
}

}  // namespace

bool setJobParameter(DWORD clientId, const std::string& name, const std::string& value) {
  Store& s = store();
  CriticalSectionLock guard(s.lock);
  const auto found = s.texts.find(clientId);
  // A client without an entry starts from an empty text, so its first name creates the entry.
  XmlTagMap map(found == s.texts.end() ? std::string() : found->second);
  map.put(name, value);
  s.texts[clientId] = map.toXml();
  return true;
}

bool getJobParameter(DWORD clientId, const std::string& name, std::string& value) {
  std::string text;
  {
    Store& s = store();
    CriticalSectionLock guard(s.lock);
    const auto found = s.texts.find(clientId);
    if (found == s.texts.end()) return false;
    // Only the copy needs the lock; the parsing below works on this thread's own text.
    text = found->second;
  }
  return XmlTagMap(text).get(name, value);
}

unsigned long getJobParameterNumber(DWORD clientId, const std::string& name, unsigned long defaultValue) {
  std::string value;
  if (!getJobParameter(clientId, name, value)) return defaultValue;
  // The default stands only for a missing name: a value without leading digits, such as "abc",
  // gives 0.
  return BpdScan::readUnsignedDecimal(value);
}

std::string getJobParameterText(DWORD clientId) {
  Store& s = store();
  CriticalSectionLock guard(s.lock);
  const auto found = s.texts.find(clientId);
  return found == s.texts.end() ? std::string() : found->second;
}

void eraseJobParameters(DWORD clientId) {
  Store& s = store();
  CriticalSectionLock guard(s.lock);
  s.texts.erase(clientId);
}

}  // namespace BpdScanJobParameters
