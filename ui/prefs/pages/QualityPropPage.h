// The first page of the preferences window on editions that sense the
// paper type: print quality, grayscale, copies with collation and page
// order, automatic image sharpening, and the paper type (sensed, or chosen
// from a drop-down list). Every change goes at once into the settings
// manager, followed by its conflict check; the page keeps only the copy
// count it shows. Two links start the status program on its paper-type
// topic and open the quality help topic.
//
// Editions without paper-type sensing show the variant
// QualityPropPageNoMediaSense in its place: a fixed quality (no automatic
// one, and the saved quality is left alone), the paper type always chosen
// from a list box, no links. The two share this class; `m_bSensing` tells
// them apart where they differ.
#pragma once

#include "ui/prefs/pages/PagesResources.h"
#include "ui/prefs/pages/PrefsPropPage.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/CGUILink.h"
#include "ui/util/COwnButton.h"
#include "ui/util/CTransparentBmp.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

class PPSettingGroup;

class QualityPropPage : public PrefsPropPage {
 public:
  QualityPropPage() : QualityPropPage(IDD_PAGE_QUALITY, true) {}

  void SetManager(PPDevModeManager* manager) override;
  void Refresh() override;
  BOOL HandleKey(UINT key) override;

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL PreTranslateMessage(MSG* message) override;

  // The cartridge state from the two logical cartridge ids: 1 both
  // missing, 3 the first missing, 2 the second missing, 4 a photo
  // cartridge in the second slot, else 0 (grayscale allowed).
  static int CartridgeState(DWORD first, DWORD second);
  // The paper-type list's entries, in order: string number and media type.
  static std::vector<std::pair<UINT, LONG>> PaperTypes(LONG region);

 protected:
  QualityPropPage(UINT templateId, bool sensing);

  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  void OnQuality(LONG quality);
  void OnGrayscale();
  void OnCollate();
  void OnPageOrder();
  void OnSharpening();
  void OnCopiesChange();
  void OnCopiesKillFocus();
  void OnMediaAuto();
  void OnMediaChosen();
  void OnMediaListChange();
  void OnSensedLink();
  void OnHelpLink();
  DECLARE_MESSAGE_MAP()

 private:
  PPSettingGroup& Quality();
  PPSettingGroup& Paper();
  PPSettingGroup& Layout();
  void Check();
  // Every control command starts by giving an empty copy count one copy.
  void CommonStart();
  // The radio that shows `quality`: the automatic one, or on the variant
  // without it the normal one, for any value but -1 to -4.
  UINT RadioOf(LONG quality) const;
  void ShowQuality(LONG quality, bool focus);
  void SetMediaWithTrays(LONG media);
  void MediaRules();
  void SelectMediaEntry(LONG media);
  // The paper types, filled once per page object.
  void FillMediaList(LONG region);
  // The paper-type control is a drop-down list on the sensing page and a
  // list box on the other; these reach either through its own messages.
  LRESULT MediaMessage(UINT comboMessage, UINT listMessage, WPARAM wParam = 0, LPARAM lParam = 0);
  int MediaSelection();
  void SelectMediaAt(int index);
  LONG MediaData(int index);
  void ShowMediaControls();
  void ShowCopies();
  void UpdateControls();
  void DrawSeparators(CDC* dc);
  UINT CopiesPicture() const;
  void Enable(UINT id, bool enabled);
  void SetCheck(UINT id, bool checked);
  bool IsChecked(UINT id);
  void InvalidateControl(UINT id);

  LONG m_lCopies = 1;
  int m_nCartridgeState = 0;
  BOOL m_bFirstPaint = TRUE;
  BOOL m_bInitialised = FALSE;
  LONG m_lRegionBase = -1;
  const bool m_bSensing;
  BOOL m_bListFilled = FALSE;
  std::array<COwnButton, 7> m_pictures;
  // Attached at initialisation, so that their calls reach a control object
  // of their own class rather than a temporary window object.
  CEdit m_copiesEdit;
  CGUILink m_sensedLink;
  CGUILink m_helpLink;
  CGUIFont m_boldFont;
  CGUIFont m_regularFont;
  std::array<CTransparentBmp, 6> m_copiesPictures;
};

class QualityPropPageNoMediaSense : public QualityPropPage {
 public:
  QualityPropPageNoMediaSense() : QualityPropPage(IDD_PAGE_QUALITY_LIST, false) {}
};
