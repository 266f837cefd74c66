// What the two single-holder pages of the cartridge verification wizard
// share (CSingleCartVerifcaionPage2, CColorSortVerifcaionPage2): one
// template, which kind of cartridge sits in the holder of cartridge 1 and
// whether it is new, its picture and ink gauge, and the painting. The two
// differ in the kinds they offer, their defaults and what Next does.
#pragma once

#include "ui/util/CGUIInkDisplay.h"
#include "ui/util/CGUIInkTank.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"

#include <vector>

// The cartridge ids the holder pages and the problem report know by number:
// an empty place and a cartridge the printer cannot read.
inline constexpr int kMissingCartridgeId = 32;
inline constexpr int kInvalidCartridgeId = 16;
// The level a new cartridge's inks are reported with.
inline constexpr LONG kNewCartridgeLevel = 376608;

class CCartHolderPage : public CSkinnedWizardPage {
 public:
  DECLARE_DYNAMIC(CCartHolderPage)
  static constexpr UINT kTemplate = 6349;
  static constexpr UINT kNext = 6124;
  static constexpr UINT kKindList = 6146;
  static constexpr UINT kOldNewList = 6145;
  static constexpr UINT kSingleKind = 6130;
  static constexpr UINT kOldNewLabel = 6170;
  static constexpr UINT kInstruction = 6171;
  static constexpr UINT kNewNote = 6126;
  // The one holder the pages ask about (cartridge 1's).
  static constexpr int kHolder = 2;

  struct Kind {
    int id;
    UINT text;
  };

  ~CCartHolderPage() override;

  // Prepares the holder for a cartridge id.
  void InitializeCartSide(int position, int id);
  void InitializeCartTank(int position, int id);
  // Mode 1: the number of offered kinds; 2: fills the kind list, `id`
  // preselected; 3: the first offered kind as the lone text (1 when set).
  int InitializeCartString(int position, int id, int mode);
  void InitalizeOldNewComboDefaults(int position);
  // The chosen kind's cartridge id; 32 for no match or another position.
  int GetSelectedCartID(int position);
  // The kinds the page offers in list order (those whose text loads and is
  // not "~").
  std::vector<std::pair<int, CString>> OfferedKinds();

 protected:
  CCartHolderPage(const std::vector<Kind>& kinds, int nothingChosen);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DrawOwnSkin(CDC* dc) override;
  virtual void InitializeCartSides() = 0;
  virtual void OnNextbutton() = 0;
  // The tank and picture of a cartridge id in this page's way.
  virtual void ShowCartridge(int id) = 0;
  // The old/new list's first selection (0 old, 1 new).
  virtual int OldNewDefault() { return 0; }
  // After a selection changed.
  virtual void AfterSelection() {}
  void OnSelchangeCart();
  void OnSelchangeOldNew();
  bool NewSelected();
  // The enabled or disabled looks of Next.
  void SetNextLook(bool enabled);
  // The controls that follow the page state (what the painting shows).
  void Refresh();
  void ShowInstruction(UINT textId);
  UINT NoCartridgePicture() const;
  void SetTank(CGUIInkTank::InkColor kind, int percent);
  // Ends the wizard from the page.
  void CloseSheet();

  BYTE m_bShowText = 0;
  BYTE m_bPicture = 0;
  BYTE m_bTank = 0;
  BYTE m_bList = 0;
  CGUIButton m_btnNext;
  CComboBox m_KindList;
  CComboBox m_OldNewList;
  transbkstatic m_SingleKind;
  transbkstatic m_OldNewLabel;
  transbkstatic m_Instruction;
  transbkstatic m_Heading;
  transbkstatic m_Title;
  transbkstatic m_NewNote;
  CTransStaticBmp m_bmpHeader;
  CTransStaticBmp m_bmpNew;
  CTransStaticBmp m_bmpInstruction;
  CTransStaticBmp m_bmpCartridge;
  CGUIInkTank m_Tank;
  CGUIInkDisplay m_display;

 private:
  std::vector<Kind> m_kinds;
  int m_nothingChosen;
};

// The cartridge id a holder page's choice gives: the offered kind whose
// text is the selected one's (32 when none is), `nothingChosen` without a
// selection; a lone offered kind shown as text counts as chosen.
int ChosenCartID(const std::vector<std::pair<int, CString>>& offered, bool listShown, bool selected,
                 const CString& selectedText, int nothingChosen);

// Lowest of three levels.
int LowestLevel(LONG first, LONG second, LONG third);
