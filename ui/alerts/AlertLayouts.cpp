/*
 * Builds the descriptions of the alert windows as plain values; no window is opened and no sound
 * played here. LayoutFor picks a builder by kind, and the builder fills an AlertLayout with fixed
 * numbers, asking the product for options where the edition changes a text, picture or command.
 * Control numbers tie the lists together: the same number in texts, buttons and commands means one
 * control, so a change in one list needs a look at the others. Options are read during the call,
 * so a finished layout does not follow a later change of them. The ink windows and the cancel-job
 * instructions have their own entry points.
 */
#include "ui/alerts/AlertLayouts.h"

#include "ui/alerts/AlertTypes.h"
#include "ui/util/CGUIInkDisplay.h"

namespace alerts {
namespace {

// The shared skin.
const AlertButton kContinueButton{1, 5015, 5014};
const AlertButton kCancelButton{2, 5013, 5000};
// Same bitmaps as the cancel button, on control 3. The entries {1, 5013, 5000} further down put
// this skin on control 1, where kContinueButton would draw 5015 and 5014.
const AlertButton kCloseButton{3, 5013, 5000};
// The up bitmap comes before the down one. Here the higher number is first, in the next entry the
// lower, so the order cannot be told from the numbers.
const AlertButton kHelpButton{1007, 5004, 5003};
const AlertButton kSecondHelpButton{1008, 5017, 5018};
const AlertPicture kBanner{1059, 5001, 0};
const AlertPicture kCorner{1060, 5002, 1};

constexpr const char* kNoticeSound = "qzv_ntmg.wav";
constexpr const char* kProblemSound = "qzv_prpb.wav";
constexpr const char* kConnectionSound = "qzv_cmpb.wav";
constexpr const char* kJamSound = "qzv_pajm.wav";
constexpr const char* kPaperOutSound = "qzv_lpaf.wav";
constexpr const char* kManualFeedSound = "qzv_lpmf.wav";

// An option counts as on when comparing it with 1 gives non-zero. The result becomes a bool here,
// so whatever CompareSetting answers for an option that is not set also decides that case.
bool on(QzvProduct& product, const char* option) { return product.CompareSetting(option, DWORD{1}) != 0; }

// How to clear a jam: the select-button steps or the four general ones.
std::vector<UINT> jamSteps(QzvProduct& product) {
  // String ids, shown one to a line. The list is returned by value, so paperJam can append its
  // extra step 184 to its own copy.
  return on(product, "IDO_SELECT_BUTTON") ? std::vector<UINT>{271, 272, 273} : std::vector<UINT>{7, 8, 9, 10};
}

// Trays 1 and 3 have texts that name the feeder; any other number, the default 0 included, falls
// to the general wording. The select and arrow options change the message in that general case
// only, but the caption on 5014 for every tray.
AlertLayout paperOut(QzvProduct& product, int tray) {
  AlertLayout layout;
  layout.name = "CPaperOutDlg";
  layout.templateId = 1003;
  layout.palette = 5013;
  layout.sound = kPaperOutSound;
  layout.initialResult = kResultNothing;
  // instructionsForErrorsToo stays false here, so cancel leads to the instructions from an alert
  // but not from an error report; manualFeed sets both.
  layout.cancelShowsInstructions = true;
  layout.reappearLog = "Show/Hide Paper Out Dialog";
  const bool select = on(product, "IDO_SELECT_BUTTON");
  const bool arrow = on(product, "IDO_PAPERFEED_ARROW_BUTTON");
  if (tray == 1) {
    // The fields are filled by position: control, strings, heading, bold, hidden. The true here
    // therefore means heading; a text that is bold but no heading needs a false before its true,
    // as 5014 has below.
    layout.texts = {{1008, {185}, true}, {1009, {187, 189}}};
  } else if (tray == 3) {
    layout.texts = {{1008, {186}, true}, {1009, {188, 190}}};
  } else {
    // The select button wins when both options are on: select and arrow give 5120, arrow alone
    // 255, neither 191. The u suffixes are needed, since a choice made at run time between plain
    // ints would be a narrowing conversion inside these braces and would not compile.
    layout.texts = {{1008, {1}, true}, {1009, {select ? 5120u : arrow ? 255u : 191u}}};
  }
  layout.texts.push_back({1049, {94}});
  // The choice of words and the hiding are independent: with the select option on, 5014 is given
  // string 5121 and is still hidden when the paper-feed option compares equal to 0.
  layout.texts.push_back({5014,
                          {select  ? 5121u
                           : arrow ? 254u
                                   : 104u},
                          false,
                          true,
                          product.CompareSetting("IDO_PAPERFEED_BUTTON", DWORD{0}) != 0});
  layout.buttons = {kCancelButton, kContinueButton, kHelpButton};
  // Control and bitmap numbers are separate series. The first number of an entry is a control, the
  // second a bitmap, so 5000 is a control here and the pressed cancel bitmap in kCancelButton.
  layout.pictures = {kCorner, kBanner, {5000, tray == 3 ? 5008u : 5092u, 2}, {5061, 5009, 2}};
  // Continue depends on where the window came from: from an alert it hides and returns later, from
  // an error report the host is asked first. Button 1007 and caption 1049 lead to the same place,
  // and the last true takes the help file named by the options instead of the library's own.
  layout.commands = {{1, AlertAction::ContinueByOrigin},
                     {2, AlertAction::Cancel},
                     {1007, AlertAction::Help, 67, true},
                     {1049, AlertAction::Help, 67, true}};
  return layout;
}

// Close to paperOut, but no option changes its wording and cancel leads to the instructions from
// an error report as well.
AlertLayout manualFeed(QzvProduct&) {
  AlertLayout layout;
  layout.name = "CManualFeedPaperOutDlg";
  layout.templateId = 5092;
  layout.palette = 5013;
  layout.sound = kManualFeedSound;
  layout.cancelShowsInstructions = true;
  layout.instructionsForErrorsToo = true;
  layout.texts = {{1008, {181}, true}, {1009, {193}}, {1049, {94}}, {5014, {104}, false, true}};
  layout.buttons = {kCancelButton, kContinueButton, kHelpButton};
  layout.pictures = {kBanner, {5000, 5103, 2}, {5061, 5009, 2}};
  // From an error report this ends the window with result 12 without asking the host, where
  // paperOut would ask. From an alert both hide the window and bring it back.
  layout.commands = {{1, AlertAction::ContinueOrComeBack},
                     {2, AlertAction::Cancel},
                     {1007, AlertAction::Help, 67, true},
                     {1049, AlertAction::Help, 67, true}};
  return layout;
}

// Serves the three jam kinds. It starts with the banner help in place and the values of the third
// sensor, lets the branches override them, and at the end removes the banner help again if the
// edition lacks it.
AlertLayout paperJam(QzvProduct& product, AlertKind kind) {
  AlertLayout layout;
  layout.sound = kJamSound;
  const bool select = on(product, "IDO_SELECT_BUTTON");
  std::vector<UINT> steps = jamSteps(product);
  // The second help button has to stay last: without banner help it is taken off with pop_back.
  layout.buttons = {kCancelButton, kHelpButton, kSecondHelpButton};
  // Order matters here too. The two entries with context 260 belong to the banner help and must
  // stay at the end, because resize(3) below keeps just cancel and the two entries with context
  // 68.
  layout.commands = {{2, AlertAction::Cancel},
                     {1007, AlertAction::Help, 68},
                     {1050, AlertAction::Help, 68},
                     {1008, AlertAction::Help, 260},
                     {5039, AlertAction::Help, 260}};
  // Stays true for the second and third sensor, whose banner help depends on no option.
  bool bannerHelp = true;
  UINT picture = 5097;
  UINT heading = 268;
  if (kind == AlertKind::PaperJam) {
    layout.name = "CPaperJamDlg";
    layout.templateId = 1004;
    const bool multitray = on(product, "IDO_MULTITRAY_PAPERJAMS");
    heading = multitray ? 192 : 5;
    // Step 184 belongs to devices without several trays. With the select button on and multitray
    // off the steps become 271, 272, 273, 184, under heading 5 and with picture 5008; with
    // multitray on the heading is 192, the picture 5101 and 184 is left out.
    if (!multitray) steps.push_back(184);
    picture = multitray ? 5101 : select ? 5008 : 5007;
    // Both options must be on; support for banner printing alone does not bring the help link into
    // this window.
    bannerHelp = on(product, "IDO_SUPPORT_BANNERPRINTING") && on(product, "IDO_SUPPORT_BANNERHELPONPAPERJAMDLG");
    layout.texts.push_back({5013, {select ? 5121u : 102u}, false, true, multitray});
  } else if (kind == AlertKind::PaperJam2ndSensor) {
    layout.name = "CPaperJam2ndSensorDlg";
    layout.templateId = 5093;
    heading = 183;
    picture = 5100;
  } else {
    layout.name = "CPaperJam3rdSensorDlg";
    layout.templateId = 5094;
  }
  layout.texts.push_back({1009, {heading}, true});
  layout.texts.push_back({1010, {6}, false, true});
  layout.texts.push_back({1011, steps});
  layout.texts.push_back({1050, {95}});
  layout.texts.push_back({5039, {164}, false, false, !bannerHelp});
  // Caption, button and commands of the banner help go together: the caption was hidden just
  // above, and here the button and both of its commands leave the lists, so no part of the link
  // stays active.
  if (!bannerHelp) {
    layout.buttons.pop_back();
    layout.commands.resize(3);
  }
  layout.pictures = {kCorner, kBanner, {5000, picture, 2}, {5061, 5011, 0}};
  return layout;
}

// The two kinds share their commands. Continue asks the host whether the condition has cleared and
// may hide the window for a while, hence the trace line for its return.
AlertLayout exitTray(AlertKind kind) {
  AlertLayout layout;
  layout.sound = kNoticeSound;
  layout.reappearLog = "Show/Hide Check Exit Tray Dialog";
  layout.buttons = {kCancelButton, kContinueButton};
  layout.commands = {{1, AlertAction::ConditionCleared}, {2, AlertAction::CancelOnly}};
  if (kind == AlertKind::CheckExitTray) {
    layout.name = "CCheckExitTrayDlg";
    layout.templateId = 5118;
    layout.palette = 5013;
    // 5014 has an empty string list, which keeps the template's words, and is hidden by the last
    // true. The message on 1009 joins its three strings by line feeds.
    layout.texts = {{5133, {5134}, true}, {1009, {2, 5135, 114}}, {5014, {}, false, false, true}, {1049, {94}}};
    layout.buttons.push_back(kHelpButton);
    layout.commands.push_back({1007, AlertAction::Help, 67, true});
    layout.commands.push_back({1049, AlertAction::Help, 67, true});
    layout.pictures = {kCorner, kBanner, {5000, 5095, 2}, {5061, 5009, 0}};
  } else {
    layout.name = "CRearDoorOpenDlg";
    layout.templateId = 5117;
    layout.initialResult = kResultNothing;
    layout.texts = {{5076, {5131}, true}, {1009, {2, 5132, 114}}};
    layout.pictures = {kCorner, kBanner, {5000, 5094, 2}, {5061, 5009, 0}};
  }
  return layout;
}

// The scanner option counts only within the all-in-one family. The message starts with string 2 in
// each case: with scanner it is 2, 197, 198, 199, all-in-one without scanner 2, 269, 270, and any
// other device 2, 113, 114, even if its scanner option is on.
AlertLayout coverOpen(QzvProduct& product) {
  AlertLayout layout;
  layout.name = "CCoverOpenDlg";
  layout.templateId = 5063;
  layout.sound = kNoticeSound;
  const bool allInOne = on(product, "IDO_AIO_FAMILY");
  std::vector<UINT> body{2};
  if (allInOne && on(product, "IDO_SCANNER_SUPPORT")) body.insert(body.end(), {197, 198, 199});
  else if (allInOne) body.insert(body.end(), {269, 270});
  else body.insert(body.end(), {113, 114});
  layout.texts = {{5018, {allInOne ? 5130u : 112u}, true}, {1009, body}};
  layout.buttons = {kCancelButton, kContinueButton};
  layout.pictures = {kCorner, kBanner, {5000, 5064, 2}, {5061, 5009, 0}};
  layout.commands = {{1, AlertAction::ContinueAndQuery}, {2, AlertAction::CancelOnly}};
  return layout;
}

AlertLayout carrierStall(QzvProduct& product) {
  AlertLayout layout;
  layout.name = "CCarrierStallDlg";
  layout.templateId = 5111;
  layout.sound = kProblemSound;
  // Empty string lists are deliberate entries, not gaps: 5062 and 1010 keep the words of the
  // template and are listed for their heading and bold fonts.
  layout.texts = {{1011, {on(product, "IDO_SELECT_BUTTON") ? 5144u : 249u}}, {5062, {}, true}, {1010, {}, false, true}};
  layout.buttons = {kCancelButton, kHelpButton};
  layout.pictures = {kCorner, kBanner, {5000, 5064, 2}, {5061, 5011, 0}};
  layout.commands = {{2, AlertAction::Cancel}, {1007, AlertAction::Help, 75}, {1051, AlertAction::Help, 75}};
  return layout;
}

AlertLayout mismatch3D() {
  AlertLayout layout;
  layout.name = "C3DMismatchDlg";
  layout.templateId = 5137;
  layout.sound = kNoticeSound;
  layout.texts = {{5138, {5141}, true}, {5139, {5142}}, {5140, {5143}}};
  // Both buttons take their captions from the string table, so the words can differ from those of
  // other windows while the skin stays shared. The first number is the control, the second the
  // string.
  layout.captions = {{2, 133}, {1, 132}};
  layout.buttons = {kCancelButton, kContinueButton};
  layout.pictures = {kBanner, {5061, 5009, 0}};
  layout.commands = {{1, AlertAction::Continue}, {2, AlertAction::CancelOnly}};
  return layout;
}

// Whatever the user does, the window only acknowledges.
AlertLayout autoAlignFailed(QzvProduct& product) {
  AlertLayout layout;
  layout.name = "CAutoAlignFailedDlg";
  layout.templateId = 5095;
  layout.sound = kProblemSound;
  // The four texts stand in the template. The entries set fonts, and the last one hides 5053 when
  // the edition supports automatic alignment only.
  layout.texts = {{5050, {}, true},
                  {5051, {}, false, true},
                  {5052, {}},
                  {5053, {}, false, false, product.CompareSetting("IDO_SUPPORT_AUTOALIGN_ONLY", DWORD{1}) != 0}};
  layout.buttons = {{3, 5013, 5000}};
  layout.pictures = {kBanner, {5061, 5009, 0}, {5055, 5055, 2}, {5054, 5054, 2}};
  // Control 2 has no button in this layout, but Escape in a Windows dialog arrives as command 2.
  // Listing it gives Escape the same result 1 as the button.
  layout.commands = {{3, AlertAction::Acknowledge}, {2, AlertAction::Acknowledge}};
  return layout;
}

AlertLayout printQualityUpdate() {
  AlertLayout layout;
  layout.name = "CPrintQualityUpdateDlg";
  layout.templateId = 1076;
  // Control and string numbers happen to be equal here, but they are still two series; changing
  // one does not change the other.
  layout.texts = {{1077, {1077}, true}, {1078, {1078}}, {1079, {1079}}};
  layout.captions = {{2, 133}, {1, 267}};
  layout.buttons = {{1, 5013, 5000}, kCancelButton};
  layout.pictures = {kBanner, {5061, 5099, 2}};
  layout.commands = {{1, AlertAction::Acknowledge}, {2, AlertAction::CancelOnly}};
  return layout;
}

// The device is off or locked: continue has the host refresh its status.
AlertLayout deviceState(AlertKind kind) {
  const bool off = kind == AlertKind::PowerOff;
  AlertLayout layout;
  layout.name = off ? "CPowerOffDlg" : "CPrinterLockDlg";
  layout.templateId = off ? 5109 : 5110;
  layout.sound = kNoticeSound;
  layout.texts = {{5018, {}, true}, {1009, {off ? 227u : 228u}}};
  if (off) layout.texts.push_back({5013, {102}, false, true});
  layout.buttons = {kCancelButton, kContinueButton};
  layout.pictures = {kCorner, kBanner, {5000, off ? 5007u : 5064u, 2}, {5061, 5009, 0}};
  // The two states end with different results, 12 for power off and 3 for the lock, and both then
  // ask the host for the status. Whoever reads the result can tell them apart, so the two actions
  // must not be merged.
  layout.commands = {{1, off ? AlertAction::ContinueAndQuery : AlertAction::RetryAndQuery},
                     {2, AlertAction::CancelOnly}};
  return layout;
}

// No option and no string id takes part: the words come from the template and the entries add
// fonts. There is no continue command, so the window offers cancel and help.
AlertLayout wrongPort() {
  AlertLayout layout;
  layout.name = "CWrongPortDlg";
  layout.templateId = 5105;
  layout.sound = kConnectionSound;
  layout.texts = {{5106, {}, true}, {1010, {}, false, true}, {1011, {}}, {1051, {}}};
  layout.buttons = {kCancelButton, kHelpButton};
  layout.pictures = {kBanner, {5061, 5011, 0}};
  layout.commands = {{2, AlertAction::Cancel}, {1007, AlertAction::Help, 987}, {1051, AlertAction::Help, 987}};
  return layout;
}

// Escape ends it without an answer: the dispatcher sees result 0.
AlertLayout wrongPrinter() {
  AlertLayout layout;
  layout.name = "CWrongPrinterDlg";
  layout.templateId = 5065;
  layout.sound = kProblemSound;
  layout.texts = {{5019, {115}, true}, {5020, {116}, false, true}, {5021, {117, 118, 119}}};
  layout.buttons = {{3, 5013, 5000}};
  layout.pictures = {kCorner, kBanner, {5061, 5011, 0}};
  // The two ways out differ. Button 3 counts as a cancel, with result 2 and callback 4, while
  // command 2, which Escape sends, ends with result 0 and no callback.
  layout.commands = {{3, AlertAction::CancelOnly}, {2, AlertAction::EndUnanswered}};
  return layout;
}

AlertLayout printingFailure() {
  AlertLayout layout;
  layout.name = "CPrintingFailureDlg";
  layout.templateId = 1005;
  layout.sound = kProblemSound;
  // Each step ends with a line feed.
  layout.texts = {
      {1017, {16}, true}, {1010, {6}, false, true}, {1011, {7, 17, 18, 19, 20, 9, 21, 0}}, {1051, {96}}, {5013, {102}}};
  layout.buttons = {kCancelButton, kHelpButton};
  layout.pictures = {kCorner, kBanner, {5000, 5007, 2}, {5061, 5011, 0}};
  layout.commands = {{2, AlertAction::Cancel}, {1007, AlertAction::Help, 75}, {1051, AlertAction::Help, 75}};
  return layout;
}

AlertLayout printheadThermal(QzvProduct& product) {
  const bool pcMaker = on(product, "IDO_ORNA_INKLOW_WARNING_OPTION");
  AlertLayout layout;
  layout.name = "CPrintheadThermalDlg";
  layout.templateId = 1008;
  layout.sound = kProblemSound;
  layout.texts = {
      {1018, {22}, true}, {1019, {23, 24}}, {1021, {25}}, {1055, {99}}, {1051, {96}, false, false, pcMaker}};
  layout.captions = {{1, 111}};
  // The PC makers' editions have no link to the host's printhead topic
  // (its caption is hidden, its button neither drawn nor reachable), and
  // their order link starts the reorder program instead of asking the host.
  AlertButton printheadTopic = kHelpButton;
  printheadTopic.hidden = pcMaker;
  layout.buttons = {{1, 5013, 5000}, kSecondHelpButton, printheadTopic};
  layout.pictures = {kCorner, kBanner, {5011, 5009, 0}};
  layout.commands = {{1, AlertAction::Acknowledge}, {2, AlertAction::Acknowledge}};
  // Hiding the button alone would leave its command in the list, so the two entries for topic 214
  // are added just for the editions that show the link.
  if (!pcMaker) {
    layout.commands.push_back({1007, AlertAction::HostTopic, 214});
    layout.commands.push_back({1051, AlertAction::HostTopic, 214});
  }
  const AlertAction order = pcMaker ? AlertAction::ReorderInk : AlertAction::HostTopic;
  // Button 1008 and caption 1055 share one action so that both do the same in either edition. The
  // number 213 is the host's topic and has a meaning for HostTopic.
  layout.commands.push_back({1008, order, 213});
  layout.commands.push_back({1055, order, 213});
  return layout;
}

AlertLayout printheadShort() {
  AlertLayout layout;
  layout.name = "CPrintheadShortDlg";
  layout.templateId = 5112;
  layout.sound = kProblemSound;
  layout.texts = {{5063, {}, true}, {1010, {}, false, true}, {1011, {}}};
  layout.buttons = {kCancelButton, kHelpButton};
  layout.pictures = {kCorner, kBanner, {5000, 5064, 2}, {5061, 5011, 0}};
  layout.commands = {{2, AlertAction::Cancel}, {1007, AlertAction::Help, 75}, {1051, AlertAction::Help, 75}};
  return layout;
}

// Continue and cancel carry the same skin here, 5013 and 5000. Continue gives result 12 and then
// has the host asked for the current status.
AlertLayout printheadChanged() {
  AlertLayout layout;
  layout.name = "CPrintheadChangedDlg";
  layout.templateId = 1011;
  layout.sound = kProblemSound;
  layout.texts = {{5040, {}, true}, {5042, {226}}};
  layout.buttons = {kCancelButton, {1, 5013, 5000}};
  layout.pictures = {kBanner, {5061, 5011, 0}};
  layout.commands = {{1, AlertAction::ContinueAndQuery}, {2, AlertAction::CancelOnly}};
  return layout;
}

// The printer cannot be reached. Network ports (and type 10) get their own
// wording; the second help is for USB and parallel ports, and the offer to
// change the two-way setting comes from the second such window on.
AlertLayout noCommunication(DWORD portType, bool shownBefore) {
  // Port types that are in neither group, such as the default 0 or 3, get the general wording with
  // neither the second help nor the offer. Type 6 is network; type 1 is local and gets the offer
  // once shownBefore is true. No type is in both groups, so a network port never gets the offer.
  const bool network = (portType >= 5 && portType <= 7) || portType == 10;
  const bool local = portType == 1 || portType == 2;
  const bool offer = local && shownBefore;
  AlertLayout layout;
  layout.name = "CNoCommunicationDlg";
  layout.templateId = 1015;
  layout.sound = kConnectionSound;
  layout.texts = {{1012, {136}, true}, {1031, {137}}};
  if (network) {
    layout.texts.insert(
        layout.texts.end(),
        {{1032, {5122}}, {1033, {5124}}, {1034, {5125}}, {1035, {5123}}, {5128, {5126}}, {5129, {5127}}});
  } else {
    // The same six controls are listed in both branches. 5128 and 5129 carry text for network
    // ports alone, so they are hidden here instead of showing what the template holds.
    layout.texts.insert(layout.texts.end(), {{1032, {222}},
                                             {1033, {223}},
                                             {1034, {225}},
                                             {1035, {224}},
                                             {5128, {}, false, false, true},
                                             {5129, {}, false, false, true}});
  }
  layout.texts.insert(layout.texts.end(),
                      {{1051, {96}}, {1052, {138}, false, false, !offer}, {1053, {146}, false, false, !local}});
  layout.buttons = {
      kCancelButton, kContinueButton, kHelpButton, {5029, 5019, 5016, !offer}, {5030, 5017, 5018, !local}};
  layout.pictures = {kCorner, kBanner, {5061, 5009, 0}, {5000, 5005, 2}};
  layout.commands = {{1, AlertAction::Continue},         {2, AlertAction::Cancel},
                     {1007, AlertAction::Help, 80},      {1051, AlertAction::Help, 80},
                     {5030, AlertAction::Help, 82},      {1053, AlertAction::Help, 82},
                     {5029, AlertAction::TwoWaySetting}, {1052, AlertAction::TwoWaySetting}};
  return layout;
}

AlertLayout generalError() {
  AlertLayout layout;
  layout.name = "CGeneralErrorDlg";
  layout.templateId = 1018;
  layout.sound = kProblemSound;
  layout.texts = {{1016, {45}, true}, {1034, {46}}, {1035, {134, 47, 48, 49, 50}}, {1051, {96}}};
  layout.buttons = {kContinueButton, kHelpButton, kCancelButton};
  layout.pictures = {kCorner, kBanner, {5061, 5009, 2}};
  // Continue gives result 1 here, not the 12 of the Continue action, although the button wears the
  // continue skin.
  layout.commands = {{1, AlertAction::Acknowledge},
                     {2, AlertAction::Cancel},
                     {1007, AlertAction::Help, 79},
                     {1051, AlertAction::Help, 79}};
  return layout;
}

// A notice with one close button: closing is an answer of "cancelled"
// without the code 4.
AlertLayout faxQueue() {
  AlertLayout layout;
  layout.name = "CFaxQueueDlg";
  layout.templateId = 5115;
  layout.sound = kProblemSound;
  // Uses the same control numbers as wrongPrinter; the middle text 5020 has nothing to say here
  // and is hidden.
  layout.texts = {{5019, {241}, true}, {5020, {}, false, false, true}, {5021, {242}}};
  layout.buttons = {kCloseButton};
  layout.pictures = {kCorner, kBanner, {5061, 5011, 0}};
  layout.commands = {{3, AlertAction::Withdraw}, {2, AlertAction::Withdraw}};
  return layout;
}

// The small notice in the lower right corner of the work area; its texts
// stand in its template.
AlertLayout cornerNotice() {
  AlertLayout layout;
  layout.name = "CTzmoAlertDlg";
  layout.templateId = 5090;
  layout.sound = kNoticeSound;
  layout.placedInCorner = true;
  // Without strings the entries just set the heading and bold fonts on the template's words.
  layout.texts = {{5047, {}, true}, {5048, {}, false, true}};
  layout.buttons = {{1, 5013, 5000}, {2, 5013, 5000}};
  layout.pictures = {{5061, 5091, 0}};
  layout.commands = {{1, AlertAction::Acknowledge}, {2, AlertAction::CancelOnly}};
  return layout;
}

}  // namespace

// Returns a new layout on each call. The switch has a case for every kind and no default label, so
// a compiler that warns about unhandled enumerators will point here when a kind is added.
AlertLayout LayoutFor(AlertKind kind, QzvProduct& product, int tray, DWORD portType, bool shownBefore) {
  switch (kind) {
    case AlertKind::PaperOut:
      return paperOut(product, tray);
    case AlertKind::ManualFeedPaperOut:
      return manualFeed(product);
    case AlertKind::PaperJam:
    case AlertKind::PaperJam2ndSensor:
    case AlertKind::PaperJam3rdSensor:
      return paperJam(product, kind);
    // The braces give this case its own scope; without them later cases would jump past the
    // initialisation of the local layout, which C++ forbids. The help button sits on control 5059,
    // so kHelpButton, bound to 1007, cannot be used although the bitmaps are the same.
    case AlertKind::PaperWidth: {
      AlertLayout layout;
      layout.name = "CPaperWidthDlg";
      layout.templateId = 5104;
      layout.sound = kNoticeSound;
      layout.texts = {{5056, {}, true}, {5057, {}, false, true}, {5058, {}}, {5060, {}}};
      layout.buttons = {kCancelButton, {5059, 5004, 5003}};
      layout.pictures = {kBanner, {5061, 5011, 0}};
      layout.commands = {{2, AlertAction::Cancel}, {5059, AlertAction::Help, 111}, {5060, AlertAction::Help, 111}};
      return layout;
    }
    case AlertKind::PhotoTray: {
      AlertLayout layout;
      layout.name = "CPhotoTrayDlg";
      layout.templateId = 5116;
      layout.palette = 5013;
      // No sound is set for this kind, so the null default leaves the window silent.
      layout.texts = {{5074, {252}, true}, {5075, {250}}};
      layout.buttons = {kCancelButton, kContinueButton};
      layout.pictures = {kBanner, {5061, 5009, 2}};
      layout.commands = {{1, AlertAction::Acknowledge}, {2, AlertAction::CancelOnly}};
      return layout;
    }
    case AlertKind::RearDoorOpen:
    case AlertKind::CheckExitTray:
      return exitTray(kind);
    case AlertKind::CoverOpen:
      return coverOpen(product);
    case AlertKind::CarrierStall:
      return carrierStall(product);
    case AlertKind::NoCommunication:
      return noCommunication(portType, shownBefore);
    case AlertKind::GeneralError:
      return generalError();
    case AlertKind::FaxQueue:
      return faxQueue();
    case AlertKind::TzmoAlert:
      return cornerNotice();
    case AlertKind::PrintheadThermal:
      return printheadThermal(product);
    case AlertKind::PrintheadShort:
      return printheadShort();
    case AlertKind::PrintheadChanged:
      return printheadChanged();
    case AlertKind::PowerOff:
      return deviceState(kind);
    case AlertKind::PrinterLock:
      return deviceState(kind);
    case AlertKind::WrongPort:
      return wrongPort();
    case AlertKind::WrongPrinter:
      return wrongPrinter();
    case AlertKind::PrintingFailure:
      return printingFailure();
    case AlertKind::AutoAlignFailed:
      return autoAlignFailed(product);
    case AlertKind::PrintQualityUpdate:
      return printQualityUpdate();
    case AlertKind::Mismatch3D:
      return mismatch3D();
  }
  // Reached just by a value outside the enumeration, such as a bad cast. The empty layout has
  // template 0 and no commands.
  return {};
}

AlertLayout CancelJobInstructionsLayout(QzvProduct& product) {
  AlertLayout layout;
  layout.name = "CCancelJobHelpDlg";
  layout.templateId = 1002;
  const bool stopClear = on(product, "IDO_PRESS_STOPCLEAR");
  layout.texts = {{1039, {57}, true}};
  if (stopClear) {
    layout.texts.push_back({5013, {5146}});
    layout.texts.push_back({1040, {5145}});
  } else {
    layout.texts.push_back({5013, {102}});
    // Asked only when the stop/clear option is off. If the power option compares equal to 0 the
    // four steps 58 to 61 are listed, otherwise the single string 5119.
    layout.texts.push_back({1040, product.CompareSetting("IDO_PRESSPOWERONCE", DWORD{0})
                                      ? std::vector<UINT>{58, 59, 60, 61}
                                      : std::vector<UINT>{5119}});
  }
  layout.buttons = {{1, 5013, 5000}};
  layout.pictures = {kCorner, kBanner, {5000, stopClear ? 5147u : 5007u, 2}, {5061, 5009, 2}};
  // Three controls close the window and all give result 1, so the caller cannot tell which one was
  // used.
  layout.commands = {{1, AlertAction::Acknowledge}, {2, AlertAction::Acknowledge}, {5002, AlertAction::Acknowledge}};
  return layout;
}

AlertLayout InkOutLayout(bool colour, const INKINFO& ink) {
  AlertLayout layout;
  layout.name = "CInkOutDlg";
  layout.templateId = 5114;
  layout.staysTopmost = true;
  // The alternative colour cartridges and those of no known kind get the
  // general wording, a black or photo cartridge of no known kind the black.
  UINT heading = 0;
  UINT message = 0;
  // The ids are told apart as the ink gauges tell them.
  CGUIInkDisplay cartridges;
  // Each case reads its own id: the colour cartridge the first logical id, the black or photo one
  // the second. An id that is both CMY and alternative CMY, and neither black nor KCM, gives
  // heading 246 and message 247.
  if (colour) {
    const int id = static_cast<int>(ink.iLogCartID1);
    const bool threeColour = cartridges.IsItBlack(id) || cartridges.IsItKCM(id) ||
                             (cartridges.IsItCMY(id) && !cartridges.IsItALTCMY(id));
    heading = threeColour ? 245 : 246;
    message = threeColour ? 248 : 247;
  } else {
    // A photo cartridge gets 246 and 247, the pair that the general colour wording uses as well;
    // any other id counts as black.
    const bool photo = cartridges.IsItKCM(static_cast<int>(ink.iLogCartID2)) != 0;
    heading = photo ? 246 : 244;
    message = photo ? 247 : 243;
  }
  layout.texts = {{5072, {heading}, true}, {5073, {message}}, {1052, {97}}, {5015, {103}}};
  layout.buttons = {{1, 5013, 5000}, kHelpButton};
  layout.pictures = {kCorner, kBanner, {5061, 5010, 0}};
  layout.commands = {{1, AlertAction::Close}, {2, AlertAction::Close}, {1007, AlertAction::HostTopic, 203}};
  // The position in the list decides which tank a gauge shows, so the numbers must not be sorted:
  // control 5008 is the first tank, 5005 the second.
  layout.gauges = {5008, 5005, 5006, 5007};
  return layout;
}

AlertLayout InkLowLayout(int group, LONG level, const INKINFO& ink) {
  // One row for each wording; the rows below are filled by position, so the order of the fields
  // must stay: heading, nearly empty, low, lower, sound.
  struct Texts {
    UINT heading, nearlyEmpty, low, lower;
    const char* sound;
  };
  CGUIInkDisplay cartridges;
  const bool alternative = cartridges.IsItALTCMY(static_cast<int>(ink.iLogCartID1)) != 0;
  // Anything that is neither the black group nor the colour group with an ordinary cartridge falls
  // to the last row. That covers the photo group, the alternative colour cartridge and unknown
  // group numbers. The cartridge does not affect the black group.
  const Texts texts = group == kBlackGroup                    ? Texts{81, 174, 85, 171, "qzv_bllo.wav"}
                      : group == kColourGroup && !alternative ? Texts{154, 175, 155, 172, "qzv_cllo.wav"}
                                                              : Texts{153, 176, 152, 173, "qzv_phlo.wav"};
  AlertLayout layout;
  layout.name = "CInkLowDlg";
  layout.templateId = 1006;
  // Copying the bare pointer is enough: it points to a string literal, which outlives the local
  // row.
  layout.sound = texts.sound;
  // The limits are 5 and 15, both belonging to the lower side. For the black group level 5 gives
  // 174, levels 6 to 15 give 171 and level 16 gives 85; a negative level counts as nearly empty.
  const UINT message = level <= 5 ? texts.nearlyEmpty : level > 15 ? texts.low : texts.lower;
  layout.texts = {
      {1014, {texts.heading}, true}, {1046, {message}}, {1051, {97}}, {1052, {}, false, false, true}, {5015, {103}}};
  layout.buttons = {{1, 5013, 5000}, kHelpButton};
  layout.pictures = {kCorner, kBanner, {5061, 5010, 0}};
  layout.commands = {{1, AlertAction::Close},
                     {2, AlertAction::Close},
                     {1007, AlertAction::HostTopic, 203},
                     {1051, AlertAction::HostTopic, 203}};
  layout.gauges = {5008, 5005, 5006, 5007};
  return layout;
}

}  // namespace alerts
