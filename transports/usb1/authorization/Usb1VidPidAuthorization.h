// The filter base that decides by two registry lists of the local settings:
// accepted vendor ids ("USB1\Vids") and accepted vendor/product pairs
// ("USB1\VidPidPairs"), each value a tagged text with hexadecimal "Vid" (and
// "Pid") elements. The printer, panel and scanner filters build on it;
// empty lists accept everything.
#pragma once

#include "transports/usb1/authorization/Usb1Authorization.h"

#include <string>
#include <utility>
#include <vector>

class Usb1VidPidAuthorization : public Usb1Authorization {
 public:
  // The lists live under "USB1\" + vidsName and "USB1\" + pairsName.
  Usb1VidPidAuthorization(const std::string& vidsName, const std::string& pairsName);
  ~Usb1VidPidAuthorization() override;

  void doUpdate() override;
  using Usb1Authorization::doUpdate;
  // Reads both lists again from the registry.
  void update();

  void clearLists();
  void addVid(int vid);
  void addPair(int vid, int pid);
  bool hasVid(int vid) const;
  bool hasPair(int vid, int pid) const;
  bool hasNoVids() const { return vids.empty(); }
  bool hasNoPairs() const { return pairs.empty(); }

  // The text after its first "x" as hexadecimal digits; a character that is
  // no digit counts 0.
  static int hexToInt(const std::string& text);

 protected:
  // The decision of the printer and panel filters: empty lists, a listed
  // vendor or a listed pair accept.
  enum class Decision { NoLists, VidFound, PairFound, Refused };
  Decision decide(int vid, int pid) const;

 private:
  std::vector<std::pair<int, int>> pairs;
  std::vector<int> vids;
  std::string vidsKey;
  std::string pairsKey;
};
