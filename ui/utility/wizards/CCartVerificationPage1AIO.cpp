/*
 * Picks the all-in-one instruction paragraphs from the edition's options, joins them into one text
 * and decides what the second button does. The base class keeps only a reference to the control
 * ids passed to its constructor, so the table must outlive the page and is static.
 */
#include "ui/utility/wizards/CCartVerificationPage1AIO.h"

#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/CCartVerificationSheet.h"

const CCartVerificationPage1::Controls CCartVerificationPage1AIO::kAioControls = {6478, 6210, 6211,  6283, 6212, 6213,
                                                                                  0,    6206, false, 6207, 6208, 6209};

// With two covers the family and latch flags have no effect. Otherwise each flag swaps single
// paragraphs: no family, latch and panel paragraph gives 6563, 6505, 6506, 6507, 6502, 6566, 7034.
std::vector<UINT> AioInstructionParagraphs(bool twoCovers, bool aioFamily, bool latch, bool panelParagraph) {
  std::vector<UINT> ids;
  if (twoCovers) ids = {7029, 7030, 7033, 6507, 7031, 7032};
  else
    ids = {aioFamily ? 6504u : 6563u, 6505u, latch ? 6506u : 6564u, 6507u, latch ? 6502u : 6565u,
           aioFamily ? 6503u : 6566u};
  if (panelParagraph) ids.push_back(7034);
  return ids;
}

IMPLEMENT_DYNAMIC(CCartVerificationPage1AIO, CCartVerificationPage1)

CCartVerificationPage1AIO::CCartVerificationPage1AIO() : CCartVerificationPage1(kAioControls) {}

CCartVerificationPage1AIO::~CCartVerificationPage1AIO() = default;

CString CCartVerificationPage1AIO::InstructionText() {
  const auto option = [](const char* name, DWORD value) {
    return g_XkuProduct.CompareSetting(const_cast<char*>(name), value) != FALSE;
  };
  CString text;
  CString part;
  // The family flag is negated: it is true whenever the setting does not compare equal to 0, while
  // the cover and latch flags need a match with 1.
  for (UINT id : AioInstructionParagraphs(option("IDO_TWO_COVERS_CART_INSTALL", 1), !option("IDO_AIO_FAMILY", 0),
                                          option("IDO_CARTWITHLATCH", 1), option("IDO_OPPANEL_INFODLG", 0))) {
    part.LoadString(id);
    if (!text.IsEmpty()) text += "\n\n";
    text += part;
  }
  return text;
}

BOOL CCartVerificationPage1AIO::OnInitDialog() {
  CCartVerificationPage1::OnInitDialog();
  // With the panel's own notice the page only says how: one button ends it.
  if (g_XkuProduct.CompareSetting("IDO_OPPANEL_INFODLG", static_cast<DWORD>(0))) m_btnNext.ShowWindow(SW_HIDE);
  return TRUE;
}

void CCartVerificationPage1AIO::OnSecondButton() {
  CXKUTabDlg* window = theCXKUTabDlg;
  // A change the device started is tested, not cancelled.
  if (window && window->m_bCartChangeRunning) {
    OnNextButton();
    return;
  }
  // The same install-only condition decides whether the sheet's own test closes the session.
  if (window && g_XkuProduct.CompareSetting("IDO_PRINTER_CART_INSTALL_ONLY", static_cast<DWORD>(0)))
    window->DoCallback(CBCloseSession, nullptr, 0, 0);
  CloseSheet();
}
