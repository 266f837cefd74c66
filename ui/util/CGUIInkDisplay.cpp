/*
 * Turns the cartridge ids and ink levels of an INKINFO into the tanks a window shows, and answers
 * questions about the cartridges. SetInkInfo keeps only the pointer, so the structure must stay
 * alive while this object uses it. Setting tanks or updating levels runs DetermineCGUIInkDisplay,
 * which picks a kind for each tank and fills in its level through InitTank; DrawTanks paints them
 * later. The queries by position read the same structure. Separately from this, the last methods
 * build and start the program for reordering ink.
 */
#include "ui/util/CGUIInkDisplay.h"

#include "ui/util/CompanionLibrary.h"
#include "ui/util/QzvProduct.h"

#include <algorithm>
#include <initializer_list>
#include <sstream>

namespace {

bool isOneOf(int id, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

bool optionEquals(LPCSTR name, DWORD value) {
  QzvProduct options;
  return options.CompareSetting(name, value) != FALSE;
}

std::string optionText(QzvProduct& options, LPCSTR name) {
  CString value;
  options.GetSetting(name, value);
  return std::string(value.GetString());
}

// Splits at white space only, so quotes have no special meaning; repeated spaces give no empty
// words and an empty text gives an empty list.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string word; in >> word;) result.push_back(word);
  return result;
}

}  // namespace

int CGUIInkDisplay::SetInkInfo(INKINFO* info, HINSTANCE module) {
  m_pInkInfo = info;
  m_hBitmapModule = module;
  return 0;
}

// Also clears the bitmap module: InitTank then hands null to the tanks until SetInkInfo stores a
// module again.
int CGUIInkDisplay::UpdateInkLevels(INKINFO* info) {
  SetInkInfo(info, nullptr);
  DetermineCGUIInkDisplay();
  return 0;
}

int CGUIInkDisplay::InitializeInkTanks(CGUIInkTank* t1, BmpType b1) {
  // The slots without a tank hold null. Storing the tanks comes first because
  // DetermineCGUIInkDisplay goes by their count.
  m_tanks.take(1, {t1, nullptr, nullptr, nullptr}, {b1, b1, b1, b1});
  DetermineCGUIInkDisplay();
  return 0;
}

int CGUIInkDisplay::InitializeInkTanks(CGUIInkTank* t1, BmpType b1, CGUIInkTank* t2, BmpType b2) {
  m_tanks.take(2, {t1, t2, nullptr, nullptr}, {b1, b2, b1, b1});
  DetermineCGUIInkDisplay();
  return 0;
}

int CGUIInkDisplay::InitializeInkTanks(CGUIInkTank* t1, BmpType b1, CGUIInkTank* t2, BmpType b2, CGUIInkTank* t3,
                                       BmpType b3, CGUIInkTank* t4, BmpType b4) {
  // No count is given here: takeByStyle gets the ink data instead, so SetInkInfo belongs before
  // this call.
  m_tanks.takeByStyle({t1, t2, t3, t4}, {b1, b2, b3, b4}, m_pInkInfo);
  DetermineCGUIInkDisplay();
  return 0;
}

int CGUIInkDisplay::SetBmpType(BmpType type) { return m_tanks.setBmpType(type); }

// Sets one tank without consulting the ink data; a later DetermineCGUIInkDisplay can replace what
// is set here.
void CGUIInkDisplay::UpdateInkTank(InkColor kind, int percent, int index) {
  CGUIInkTank* tank = m_tanks.at(index);
  if (!tank) return;
  tank->SetColor(kind);
  tank->SetInkPercent(percent, nullptr);
}

// A later value replaces the level found so far if it is lower or above 100: 40, 30, 80 gives 30,
// while 40, 30, 120 gives 120.
int CGUIInkDisplay::CombinedLevel(LONG first, LONG second, LONG third) {
  LONG level = first;
  if (second < level || second > 100) level = second;
  if (third < level || third > 100) level = third;
  return static_cast<int>(level);
}

// The kind decides which levels count: the first for black, the second to fourth for colour,
// singly or combined, and the fifth to seventh for photo. Kinds without a level, such as Missing,
// get -1.
void CGUIInkDisplay::InitTank(int index, InkColor kind) {
  CGUIInkTank* tank = m_tanks.at(index);
  if (!tank || !m_pInkInfo) return;
  const INKINFO& ink = *m_pInkInfo;
  int percent = -1;
  switch (kind) {
    case CGUIInkTank::Black:
    case CGUIInkTank::GenericBlack:
      percent = ink.InkPercent1;
      break;
    case CGUIInkTank::ColorInk1:
      percent = ink.InkPercent2;
      break;
    case CGUIInkTank::ColorInk2:
      percent = ink.InkPercent3;
      break;
    case CGUIInkTank::ColorInk3:
      percent = ink.InkPercent4;
      break;
    case CGUIInkTank::Color:
    case CGUIInkTank::AltColor:
    case CGUIInkTank::GenericColor:
    case CGUIInkTank::GenericAltColor:
      percent = CombinedLevel(ink.InkPercent2, ink.InkPercent3, ink.InkPercent4);
      break;
    case CGUIInkTank::Photo:
    case CGUIInkTank::GenericPhoto:
      percent = CombinedLevel(ink.InkPercent5, ink.InkPercent6, ink.InkPercent7);
      break;
    default:
      percent = -1;
      break;
  }
  tank->SetColor(kind);
  tank->SetInkPercent(percent, m_hBitmapModule);
}

void CGUIInkDisplay::DetermineCGUIInkDisplay() {
  if (!m_pInkInfo) return;
  const int first = static_cast<int>(m_pInkInfo->iLogCartID1);
  const int second = static_cast<int>(m_pInkInfo->iLogCartID2);
  switch (m_tanks.count) {
    case 1:
      InitTank(0, CheckCartridgeID(first));
      break;
    case 2:
      // With the option at 2, tank 0 shows the first cartridge and tank 1 the second; otherwise
      // they are crossed. DrawTanks relies on the same assignment, so both must change together.
      if (optionEquals("IDO_PRINTHEADFORMAT", 2)) {
        InitTank(0, CheckCartridgeID(first));
        InitTank(1, CheckCartridgeID(second));
      } else {
        InitTank(0, CheckCartridgeID(second));
        InitTank(1, CheckCartridgeID(first));
      }
      break;
    default:
      // The cartridge ids play no part here: the index itself becomes the kind, so the first four
      // values of the enumeration must stay in the order of the tanks.
      for (int i = 0; i < 4; ++i) InitTank(i, static_cast<InkColor>(i));
      break;
  }
}

void CGUIInkDisplay::DrawTanks(CDC* pDC) {
  auto draw = [&](int index) {
    if (CGUIInkTank* tank = m_tanks.at(index)) tank->DrawBmp(pDC);
  };
  if (m_tanks.count == 4) {
    for (int i = 0; i < 4; ++i) draw(i);
    return;
  }
  if (m_tanks.count != 2) {
    draw(0);
    return;
  }
  // In this style the tank of a missing cartridge is not painted. If the first cartridge is
  // missing and the order is crossed, the second one is in tank 0, so only tank 0 is drawn; with
  // both missing nothing is.
  if (m_pInkInfo && optionEquals("IDO_PRINTSTYLE", 2)) {
    const bool firstMissing = m_pInkInfo->iLogCartID1 == kMissingCartridge;
    const bool secondMissing = m_pInkInfo->iLogCartID2 == kMissingCartridge;
    const bool headsInOrder = optionEquals("IDO_PRINTHEADFORMAT", 2);
    if (firstMissing && secondMissing) return;
    if (firstMissing) return draw(headsInOrder ? 1 : 0);
    if (secondMissing) return draw(headsInOrder ? 0 : 1);
  }
  draw(0);
  draw(1);
}

// Gives 0 without ink data or for an unknown position or type. 0 is in none of the black, colour
// or photo lists below, and CheckCartridgeID turns it into Missing.
int CGUIInkDisplay::GetCartID(CartIDType type, CartPosition position) {
  if (!m_pInkInfo || (position != FirstCart && position != SecondCart)) return 0;
  const bool first = position == FirstCart;
  switch (type) {
    case Physical:
      return static_cast<int>(first ? m_pInkInfo->iPhysCartID1 : m_pInkInfo->iPhysCartID2);
    case Logical:
      return static_cast<int>(first ? m_pInkInfo->iLogCartID1 : m_pInkInfo->iLogCartID2);
    case Saved:
      return static_cast<int>(first ? m_pInkInfo->iSavedCartID1 : m_pInkInfo->iSavedCartID2);
  }
  return 0;
}

int CGUIInkDisplay::IsItBlack(int id) { return isOneOf(id, {48, 49, 50, 63}); }
// Includes the four ids of IsItALTCMY, so a caller that tells the two apart has to ask for those
// first.
int CGUIInkDisplay::IsItCMY(int id) { return isOneOf(id, {80, 81, 82, 95, 128, 129, 130, 143}); }
int CGUIInkDisplay::IsItALTCMY(int id) { return isOneOf(id, {128, 129, 130, 143}); }
int CGUIInkDisplay::IsItKCM(int id) { return isOneOf(id, {112, 113, 114, 127}); }
// The ids come in families starting at 48, 80, 112 and 128. The start plus 1 is low yield, plus 2
// high yield and plus 15 generic, as in 48, 49, 50 and 63. A new id has to go into these lists and
// into WhatIsIt.
int CGUIInkDisplay::IsItHighYield(int id) { return isOneOf(id, {50, 82, 114, 130}); }
int CGUIInkDisplay::IsItLowYield(int id) { return isOneOf(id, {49, 81, 113, 129}); }
int CGUIInkDisplay::IsItGeneric(int id) { return isOneOf(id, {63, 95, 127, 143}); }
int CGUIInkDisplay::IsItMissing(int id) { return id == kMissingCartridge; }
int CGUIInkDisplay::IsItInvalid(int id) { return id == 16; }
int CGUIInkDisplay::IsItValid(int id) { return IsItBlack(id) || IsItCMY(id) || IsItKCM(id); }

// Gives exactly one kind for each id, unlike the lists above: 128 passes IsItCMY but is AltColor
// here. Any number not listed, 16 among them, is Invalid.
CGUIInkDisplay::InkColor CGUIInkDisplay::WhatIsIt(int id) {
  switch (id) {
    case 32:
      return CGUIInkTank::Missing;
    case 48:
    case 49:
    case 50:
      return CGUIInkTank::Black;
    case 63:
      return CGUIInkTank::GenericBlack;
    case 80:
    case 81:
    case 82:
      return CGUIInkTank::Color;
    case 95:
      return CGUIInkTank::GenericColor;
    case 112:
    case 113:
    case 114:
      return CGUIInkTank::Photo;
    case 127:
      return CGUIInkTank::GenericPhoto;
    case 128:
    case 129:
    case 130:
      return CGUIInkTank::AltColor;
    case 143:
      return CGUIInkTank::GenericAltColor;
    default:
      return CGUIInkTank::Invalid;
  }
}

// An invalid or unknown cartridge is shown as a missing one.
CGUIInkDisplay::InkColor CGUIInkDisplay::CheckCartridgeID(int id) {
  const InkColor kind = WhatIsIt(id);
  switch (kind) {
    case CGUIInkTank::Black:
    case CGUIInkTank::Color:
    case CGUIInkTank::Photo:
    case CGUIInkTank::AltColor:
    case CGUIInkTank::GenericBlack:
    case CGUIInkTank::GenericColor:
    case CGUIInkTank::GenericPhoto:
    case CGUIInkTank::GenericAltColor:
      return kind;
    default:
      return CGUIInkTank::Missing;
  }
}

// Black and photo cartridges are wrong in the first position, colour ones in the second: 48 in the
// first or 80 in the second gives true. A missing or unknown id is in none of these lists and so
// is not wrong. Any other position is only traced and gives 0.
int CGUIInkDisplay::IsItWrongPosition(CartIDType type, CartPosition position) {
  const int id = GetCartID(type, position);
  if (position == FirstCart) return IsItBlack(id) || IsItKCM(id);
  if (position == SecondCart) return IsItCMY(id);
  CSpy spy;
  const CString bangs(std::string(41, '!').c_str());
  spy.OutputData(bangs);
  spy.OutputData(CString("IsItWrongPosition() default = never error"));
  spy.OutputData(bangs);
  return 0;
}

int CGUIInkDisplay::AreAnyMissing(CartIDType type) {
  return IsItMissing(type, FirstCart) || IsItMissing(type, SecondCart);
}

int CGUIInkDisplay::AreAnyKCM(CartIDType type) { return IsItKCM(type, FirstCart) || IsItKCM(type, SecondCart); }

// Both positions must be wrong: 48 and 80 count as swapped, 48 and 48 do not, since black belongs
// in the second position.
int CGUIInkDisplay::AreTheySwapped(CartIDType type) {
  return IsItWrongPosition(type, FirstCart) && IsItWrongPosition(type, SecondCart);
}

int CGUIInkDisplay::IsChangeBitSet(CartPosition position) {
  if (!m_pInkInfo) return 0;
  if (position == FirstCart) return m_pInkInfo->iChangedCartCount1 == 1;
  if (position == SecondCart) return m_pInkInfo->iChangedCartCount2 == 1;
  return 0;
}

// Without ink data the answer is 0 whatever value is wanted, even 0. A false IsNoAlignSet
// therefore does not prove that an alignment is due.
int CGUIInkDisplay::AlignValue(CartPosition position, DWORD wanted) {
  if (!m_pInkInfo) return 0;
  if (position == FirstCart) return m_pInkInfo->iCart1AlignRequired == wanted;
  if (position == SecondCart) return m_pInkInfo->iCart2AlignRequired == wanted;
  return 0;
}

int CGUIInkDisplay::IsForceAlignSet(CartPosition position) { return AlignValue(position, 1); }
int CGUIInkDisplay::IsOptionalAlignSet(CartPosition position) { return AlignValue(position, 2); }
int CGUIInkDisplay::IsNoAlignSet(CartPosition position) { return AlignValue(position, 0); }
int CGUIInkDisplay::AnyChangeBitSet() { return IsChangeBitSet(FirstCart) || IsChangeBitSet(SecondCart); }
int CGUIInkDisplay::AnyForceAlignSet() { return IsForceAlignSet(FirstCart) || IsForceAlignSet(SecondCart); }
int CGUIInkDisplay::AnyOptionalAlignSet() { return IsOptionalAlignSet(FirstCart) || IsOptionalAlignSet(SecondCart); }
// One position is enough, so this can be true together with AnyForceAlignSet, for instance with
// the values 0 and 1.
int CGUIInkDisplay::AnyNoAlignSet() { return IsNoAlignSet(FirstCart) || IsNoAlignSet(SecondCart); }

// Only describes the program and its arguments; the two launch methods below start it.
util::ProductProgram CGUIInkDisplay::ReorderInkProgram(bool silent) {
  QzvProduct options;
  // The status program lies in the product's folder below the system
  // directory: the option (one per system line) names that folder. An
  // absolute one, a drive or ".." could lead anywhere (a folder anyone may
  // write to): it is refused, and so is a missing one ("ERROR"); the
  // program is then looked for in the system directory itself.
  const std::string system = util::systemDirectory();
  const std::string named = optionText(options, "IDO_XKU_EXECUTABLENAME_PATH");
  // With the system directory C:\Windows\System32 and the option "tools" the folder is
  // C:\Windows\System32\tools. An empty system directory is tested first, because joining it would
  // give "\tools", a path from the root of the current drive.
  const std::string folder =
      system.empty() || named == "ERROR" || !util::isRelativeFolder(named.c_str()) ? system : system + "\\" + named;
  util::ProductProgram program;
  program.application = util::productProgramPath(folder, optionText(options, "IDO_DIRO_NT"));
  // The silent arguments are built one by one, so a model name with spaces stays in one argument;
  // the text of the other option is split into words.
  if (silent) program.arguments = {"/M=" + optionText(options, "IDO_PRINTER_MODEL"), "/T=701", "/L=a"};
  else program.arguments = words(optionText(options, "IDO_DESKTOPICON_EXECUTABLENAME_ARGUMENTS"));
  return program;
}

void CGUIInkDisplay::LaunchReorderInkApp() { util::startProductProgram(ReorderInkProgram(false)); }

void CGUIInkDisplay::LaunchReorderInkAppSilentMode() { util::startProductProgram(ReorderInkProgram(true)); }
