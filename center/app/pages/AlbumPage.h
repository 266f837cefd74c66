// AlbumPage: right page 10, the photo album. The user picks a paper and a
// template (a layout of frames for one sheet), fills the frames by dragging
// pictures from the file view into the album, pages through up to 20 album
// pages and prints them with the template print task, or saves the page
// shown as a picture file. Until a template is chosen the page shows its
// intro view (a picture and texts); after that, its template view (the
// album with its page buttons and links). The last template used comes
// back when the remember box was ticked.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/controls/GUIAlbumCtrl.h"
#include "center/controls/PaperSizeComboBox.h"
#include "center/controls/TemplateCombo.h"
#include "center/tasks/AIOBaseTask.h"
#include "center/util/templates/QZVTemplateList.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"

#include <memory>

class CQzvFileDialog;

class AlbumPage : public AIORSPropertyPage {
 public:
  DECLARE_DYNAMIC(AlbumPage)

  // A paper's template paper index (the template list's and the album's
  // paper key) and its page size in inches.
  struct TemplatePaper {
    int index;
    float width;
    float height;
  };
  // For a paper code of the printer's DEVMODE: both codes of a row count,
  // any other code gives Letter (index 0) in an inch locale, else A4.
  static TemplatePaper PaperOfDevModeCode(short code);
  // For a code of the paper list: only the first code of a row counts, any
  // other code gives Letter with index 0.
  static TemplatePaper PaperOfListCode(short code);

  AlbumPage();
  ~AlbumPage() override;
  AlbumPage(const AlbumPage&) = delete;
  AlbumPage& operator=(const AlbumPage&) = delete;

  void OnPrintNow() override;

  // The main dialog's calls.
  void EnableTaskButtons();
  void ShowContextMenu(int menu);
  // Index 0-224: a paper entry of the photo list and a template of it
  // (0-84 Letter, 85-163 A4, 164-185 4 x 6, 186-205 A6, 206-224 L); any
  // other index does nothing.
  void SelectTemplateByIndex(int index);

  // Stores the last used template (description "\\" paper), or an empty
  // one; nothing while the page is hidden.
  void UpdateLastUsedTemplate();

  // What the page holds, for the main dialog and the tests.
  CGUIAlbumCtrl& GetAlbum() { return m_album; }
  CQZVTemplateList& GetTemplates() { return m_templates; }
  BOOL IsIntroView() const { return m_bIntroView; }
  int GetLayoutFilter() const { return m_nLayoutFilter; }
  int GetTemplatePaper() const { return m_nTemplatePaper; }
  short GetPaperCode() const { return m_nPaperSize; }
  float GetPageWidth() const { return m_fPageWidth; }
  float GetPageHeight() const { return m_fPageHeight; }

 protected:
  // The task of a type; tests count what the page runs.
  virtual std::unique_ptr<CAIOBaseTask> NewTask(AIO_TASK_TYPE type);
  // The layout dialog with `filter`: IDOK with the chosen filter in it.
  virtual INT_PTR RunLayoutDialog(int& filter);

  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* message) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
  afx_msg LRESULT OnFrameSelected(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFrameFilled(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnAlbumEmptied(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnAlbumFilled(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPageInfo(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void SyncPaperFromDevMode();
  void ShowIntroView();
  void ShowTemplateView(BOOL force);
  void RegenerateTemplates();
  void FillTemplateList();
  void CreateSelectedTemplate();
  void OnPaperSizeChange();
  void OnTemplateSelected();
  void OnTemplateDropDown();
  void OnTemplateFocus();
  void OnTemplateCloseUp();
  void OnLayoutLink();
  void OnAdvancedLink();
  void OnAlbumPageSave();
  void SetPageCounter(int page, int count);
  void Repaint(CWnd& control);
  void EnableLink(CGUIUrlLink& link, BOOL enable);
  CString TemplateText() const;
  CString PaperText() const;
  bool NextAllowed() const;

  // The controls, in the order of the template's roles (the base binds the
  // album caption 2139 as the page's title).
  CGUIAlbumCtrl m_album;
  CTemplateCombo m_templateList;
  CPaperSizeComboBox m_paperList;
  CButton m_rememberBox;
  CGUIButton m_previousButton;
  CGUIButton m_nextButton;
  CGUIButton m_deleteButton;
  CGUIUrlLink m_advancedLink;
  CGUIUrlLink m_layoutLink;
  CGUIUrlLink m_rotateLink;
  CGUIUrlLink m_clearLink;
  CGUIUrlLink m_saveLink;
  CTransStaticBmp m_introPicture;
  transbkstatic m_introTitle;
  transbkstatic m_introText;
  transbkstatic m_introNote;
  transbkstatic m_description;
  transbkstatic m_pageCounter;
  transbkstatic m_paperCaption;
  transbkstatic m_layoutCaption;
  transbkstatic m_dragCaption;
  transbkstatic m_saveCaption;
  transbkstatic m_spareCaption;

  CQZVTemplateList m_templates;
  CImageList m_placeholderImages;
  int m_bRemember = 0;
  int m_nTemplatePaper = 0;
  int m_nLayoutFilter = 1;
  short m_nPaperSize = 1;
  float m_fPageWidth = 8.5f;
  float m_fPageHeight = 11.0f;
  int m_bKeepEnabled = 0;
  BOOL m_bIntroView = TRUE;
};
