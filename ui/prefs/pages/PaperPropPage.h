// The paper page: the paper category (plain, envelope, banner,
// borderless), the size from a list with a picture per size, and the
// orientation. The category switches and the list belong to the paper
// controller; choosing borderless shows the borderless notice until the
// printer's user declines it. Every choice goes at once into the settings.
// Editions with two trays add the paper source (tray 1, tray 2, automatic)
// and the flag that loads one paper in both trays; while tray 2 or both
// trays are in force, plain paper is the only category.
#pragma once

#include "ui/prefs/pages/PaperListPage.h"

#include <array>
#include <utility>
#include <vector>

class PaperPropPage : public PaperListPage {
 public:
  PaperPropPage();

  void Refresh() override;
  BOOL HandleKey(UINT key) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL PreTranslateMessage(MSG* message) override;

  // The list title's string for a category word.
  static UINT ListTitle(LONG category, LONG bothTrays);

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  void OnPlain();
  void OnEnvelope();
  void OnBanner();
  void OnBorderless();
  void OnTray1();
  void OnTray2();
  void OnAutoSource();
  void OnBothTrays();
  DECLARE_MESSAGE_MAP()

 private:
  void RefreshList();
  void AfterListChoice() override;
  void ShowCategoryPictures();
  CListCtrl& List();
  // The two-tray layout hides every category but plain paper.
  void EnterTray2Layout();
  void LeaveTray2Layout();
  // The size of the category when tray 2 is left, and kept when it is chosen.
  void RestoreCategorySize();
  void StoreCategorySize();
  // The media type of the tray in use (or of both trays).
  void SetTrayMedia(LONG media);
  // The list title by category and the category texts, after tray 2.
  void ShowCategoryTexts();
  void ShowSources();

  bool m_bTwoTrays = false;
  bool m_bTray2Layout = false;
  // The envelope choice's help topic: another after tray 2 was chosen.
  DWORD m_envelopeTopic = 10;
};
