/*
 * Turns the printer's state, port and alert bytes into the string numbers of a headline and its
 * solution links, and later into the help contexts those links open. TroubleshootingViewFor comes
 * first: for states 4 and 9 it classifies the bytes by the pattern table and leaves the class's
 * values in the caller's AlertSolutions. The two context functions read that record at a click, so
 * the same one has to be passed to both steps.
 */
#include "ui/utility/ink/TroubleshootingRules.h"

#include <array>

namespace {

constexpr DWORD kUnreachable = 9;

struct AlertPattern {
  std::array<BYTE, 4> bytes;
  // Patterns of one significant byte pair compare one byte fewer.
  int fewer;
  UINT text;
};

// The first match wins, so order counts: a lone 80 equals the start of the first three entries and
// gets 6364.
constexpr AlertPattern kPatterns[] = {
    {{0x80, 0x03, 0x00, 0x00}, 0, 6364}, {{0x80, 0x02, 0x00, 0x00}, 0, 6365}, {{0x80, 0x01, 0x00, 0x00}, 0, 6366},
    {{0x20, 0x02, 0x00, 0x00}, 1, 6369}, {{0x20, 0x51, 0x00, 0x00}, 1, 6369},
};
constexpr UINT kGeneralAlert = 6370;

bool Matches(const AlertPattern& pattern, const BYTE* bytes, int count) {
  // With `fewer` 1, the three bytes 20 02 00 are compared on two, so the third may hold anything.
  const int compared = count - pattern.fewer;
  // Bytes past the pattern's four are unequal to it.
  if (compared > static_cast<int>(pattern.bytes.size())) return false;
  for (int i = 0; i < compared; ++i)
    if (pattern.bytes[static_cast<std::size_t>(i)] != bytes[i]) return false;
  return true;
}

}  // namespace

UINT TroubleshootingAlertText(const BYTE* bytes, int count) {
  // No bytes are no alert of any pattern.
  if (!bytes || count <= 0) return kGeneralAlert;
  for (const AlertPattern& pattern : kPatterns)
    if (Matches(pattern, bytes, count)) return pattern.text;
  return kGeneralAlert;
}

TroubleshootingView TroubleshootingViewFor(int state, DWORD portType, bool hasAlertRecord, const BYTE* bytes, int count,
                                           bool allInOne, AlertSolutions& solutions) {
  // Cleared ahead of the early returns, so an unreachable port or a missing alert record leaves no
  // old value for FirstSolutionContext.
  solutions.first = 0;
  if (portType == kUnreachable) return {6246, 6496, 0, 0};
  switch (state) {
    case 1:
      return {6016, 38, 39, 6490};
    case 2:
      return {6017, 38, 39, 6490};
    case 3:
    case 5:
      return {6018, 38, 6493, 0};
    case 6:
      return {6315, 38, 39, 6490};
    case 7:
      return {6316, 6491, 6492, 0};
    case 8:
      return {6346, allInOne ? 6501u : 7020u, 0, 0};
    case 10:
      return {6514, 38, 39, 6490};
    case 4:
    case 9:
      break;
    default:
      return {6019, 0, 0, 0};
  }
  if (!hasAlertRecord) return {0, 0, 0, 0};
  const UINT text = TroubleshootingAlertText(bytes, count);
  switch (text) {
    case 6365:
      solutions = {12, 0};
      return {text, 6494, 0, 0};
    case 6366:
      solutions = {13, 0};
      return {text, 6495, 0, 0};
    case 6369:
      solutions = {1, 23};
      return {text, 38, 6497, 0};
    case 6364:
      solutions = {11, 21};
      return {text, 6491, 6492, 0};
    default:
      solutions = {1, 2};
      return {text, 38, 39, 6490};
  }
}

DWORD FirstSolutionContext(int state, DWORD portType, const AlertSolutions& solutions) {
  if (portType == kUnreachable) return 988;
  if (state == 7) return 985;
  if (state == 8) return 980;
  if (state != 4 && state != 9) return 82;
  switch (solutions.first) {
    case 12:
      return 68;
    case 13:
      return 824;
    case 11:
      return 985;
    case 1:
      return 82;
    default:
      return 0;
  }
}

// Takes no port: for an unreachable printer the view hides the second link, whatever context this
// gives.
DWORD SecondSolutionContext(int state, const AlertSolutions& solutions) {
  if (state == 3 || state == 5) return 80;
  if (state == 7) return 984;
  if (state != 4 && state != 9) return 822;
  switch (solutions.second) {
    case 23:
      return 75;
    case 21:
      return 984;
    case 2:
      return 822;
    default:
      return 0;
  }
}
