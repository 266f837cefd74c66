// The album: one page of a photo album shown over a button-shaped area of
// its host's page, and the album's pages (up to 20) kept as filled
// templates. Each template item of a page becomes a picture or a text
// frame laid out in proportion; files dropped from the shell or the file
// list fill picture frames, pictures move between frames by dragging, and
// the context menu fits, borders and colours the whole page. The center's
// album and photo-layout pages host it; they paint it from their own
// background painting (DrawAlbumControl) and read its pages to print.
//
// Templates go in and out as private deep copies. Their texts may come
// from a file, so every text of an item is copied within its stored
// length and never past its own end.
#pragma once

#include "center/controls/AlbumDropTarget.h"
#include "center/controls/GUIFrameCtrl.h"
#include "center/controls/GUIFrameOwner.h"
#include "center/controls/GUITextFrameOwner.h"
#include "center/util/templates/FilledTemplateList.h"
#include "center/util/templates/QZVTemplate.h"
#include "platform/classlib/classlib.h"

#include <memory>

class CGUIAlbumCtrl : public CButton, public CGUIFrameOwner, public CGUITextFrameOwner {
 public:
  // Messages to the parent.
  static constexpr UINT kPageInfoMessage = 1543;
  static constexpr UINT kFrameSelectedMessage = 2584;
  static constexpr UINT kAlbumEmptyMessage = 2587;
  static constexpr UINT kAlbumFilledMessage = 2588;

  static constexpr int kMaxFrames = 100;
  static constexpr int kMaxPages = 20;

  // Menu style bits.
  static constexpr DWORD kMenuClearAll = 0x01;
  static constexpr DWORD kMenuShowWhole = 0x02;
  static constexpr DWORD kMenuResizeAll = 0x04;
  static constexpr DWORD kMenuOriginalSize = 0x08;
  static constexpr DWORD kMenuBorder = 0x10;
  static constexpr DWORD kMenuBackground = 0x20;
  static constexpr DWORD kMenuCustomTemplate = 0x40;

  // Menu commands; the border widths' items carry 1000001 to 1000003,
  // whose low words (16961 to 16963) the commands deliver.
  static constexpr UINT kClearAllCommand = 20001;
  static constexpr UINT kShowWholeCommand = 20002;
  static constexpr UINT kResizeAllCommand = 20003;
  static constexpr UINT kOriginalSizeCommand = 20004;
  static constexpr UINT kCustomTemplateCommand = 20005;
  static constexpr UINT kBackgroundColourCommand = 20006;
  static constexpr UINT kShowBorderCommand = 20007;
  static constexpr UINT kBorderColourCommand = 20008;
  static constexpr UINT kThinBorderItem = 1000001;
  static constexpr UINT kMediumBorderItem = 1000002;
  static constexpr UINT kThickBorderItem = 1000003;
  static constexpr UINT kThinBorderCommand = kThinBorderItem & 0xFFFF;
  static constexpr UINT kMediumBorderCommand = kMediumBorderItem & 0xFFFF;
  static constexpr UINT kThickBorderCommand = kThickBorderItem & 0xFFFF;

  CGUIAlbumCtrl();
  ~CGUIAlbumCtrl() override;
  CGUIAlbumCtrl(const CGUIAlbumCtrl&) = delete;
  CGUIAlbumCtrl& operator=(const CGUIAlbumCtrl&) = delete;

  void InitializeDragDrop();
  CAlbumDropTarget* GetAlbumDropTarget() { return &m_dropTarget; }
  void SetPreviewRes(float x, float y) {
    m_fPreviewResX = x;
    m_fPreviewResY = y;
  }
  void SetDrawCtrlFrame(int draw) { m_bDrawCtrlFrame = draw; }
  void SetDragDropEnabled(int enabled) { m_bFrameDragEnabled = enabled; }
  void PageAdded() { m_bPageAdded = 1; }
  int IsPageAdded() const { return m_bPageAdded; }
  int GetShowFullImage() override { return m_nDefaultFit; }
  DWORD GetAlbCtrlDefaultStyle() const { return m_dwDefaultStyle; }
  int GetCurrentPage() const { return m_nCurrentPage; }
  int GetTotalNumberOfPages() const { return m_nTotalPages; }
  void GetPaperSize(float& width, float& height) override {
    width = m_fPaperWidth;
    height = m_fPaperHeight;
  }
  int GetNumberOfFrames() const { return m_nFrames; }
  void ModifyAlbumCtrlStyle(DWORD add, DWORD remove);
  void ModifyPicFrameStyles(DWORD add, DWORD remove);
  void ModifyTextFrameStyles(DWORD add, DWORD remove);
  void ClearLastFileDropStr() override { m_strLastDropped = " "; }

  // Pages.
  int CreateTemplateControls(QZVTemplate* tmpl, float paperWidth, float paperHeight, int restore);
  void ClearTemplateControls();
  void NextPage();
  void PreviousPage();
  void DeletePage();
  int SetPaperSize(DWORD paperSize);
  CFilledTemplateList* GetFilledTemplateList();
  QZVTemplate* GetFilledQZVTemplate();
  void FreeAlbumList(int notify);

  // Frames.
  int AddControl(TemplateItem* item);
  int FindControl(CPoint point, DWORD* type = nullptr);
  int FindNextControl(int from, int type);
  int GetNumEmptyFrames(DWORD type);
  int GetActiveControl();
  CGUIFrameCtrl* GetActiveFrame();
  int WhoIsDoingDragDrop();
  void MakeActiveFrame(CGUIFrameCtrl* frame, int notify) override;
  void ChangeActiveFrame(int index);
  void RestoreActiveFrame();
  void UnActivateAllFrames();
  void ArrangeControls(CGUIFrameCtrl* frame);
  void SetActive(int show);
  void PostFrameSelected() override;
  void DropFiles(CString files, int count, CPoint point, int internal);
  int FillAllPicFrames(CString file, int ask);
  // Frame `index` of the current page, or null.
  CGUIFrameCtrl* GetFrame(int index) const;

  // Painting from the host's background painting.
  void DrawAlbumControl(CDC* dc);

  // What the album shows, for its host and its tests.
  int IsBorderShown() const { return m_bBorder; }
  int GetBorderWidth() const { return m_nBorderWidth; }
  COLORREF GetBorderColor() const { return m_rgbBorder; }
  COLORREF GetBackgroundColor() const { return m_rgbBackground; }
  int GetFilledFrameCount() const { return m_nFilledFrames; }
  const CString& GetLastFileDropStr() const { return m_strLastDropped; }
  CMenu* GetPopupMenu() { return m_menu.m_hMenu ? &m_menu : nullptr; }
  CMenu* GetBorderWidthMenu() { return m_borderMenu.m_hMenu ? &m_borderMenu : nullptr; }
  // The pen width of the page border: width / 5 + 1.
  int GetBorderPenWidth() const { return m_nBorderWidth / 5 + 1; }

  DWORD GetOverwriteConfirmation();
  void DisplayDlg(int which);
  void CTShowContextMenu(int which);
  void CTActivateToolTips();

  afx_msg void OnClearAllFrames();
  afx_msg void OnShowWholeImages();
  afx_msg void OnResizeAllImages();
  afx_msg void OnShowOriginalSizeImages();
  afx_msg void OnCustomTemplate();
  afx_msg void OnBackgroundColor();
  afx_msg void OnShowBorder();
  afx_msg void OnBorderColor();
  afx_msg void OnThinBorder();
  afx_msg void OnMediumBorder();
  afx_msg void OnThickBorder();
  afx_msg LRESULT OnColorChangedMsg(WPARAM colour, LPARAM);
  afx_msg LRESULT OnFrameFilled(WPARAM, LPARAM);
  afx_msg LRESULT OnFrameEmpty(WPARAM, LPARAM frame);

 protected:
  void DrawItem(LPDRAWITEMSTRUCT) override {}
  void DrawBorder(CDC* dc);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return FALSE; }
  afx_msg void OnLButtonDown(UINT, CPoint) {}
  afx_msg void OnLButtonDblClk(UINT, CPoint) {}
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void AddPage();
  void SetCurrentPage(int page, int fromFrames);
  void UpdateCurrentTemplate(int fromFrames);
  QZVTemplate* CopyTemplate(QZVTemplate* t, int fromFrames);
  void DeleteTemplate(QZVTemplate* t);
  void DeleteTemplateItem(TemplateItem* item);
  int CopyTemplateItem(TemplateItem* from, TemplateItem& to);
  CFilledTemplateList* CopyAlbumList();
  void FreeTemplateList(CFilledTemplateList* list);
  void SizeAlbumControl(float paperWidth, float paperHeight);
  void PostPageUpdateInfo();
  int DisplayPaperSizeWarning();
  int DisplayDeleteWarning();
  void CreatePopupMenu();
  void DestroyPopupMenu();
  void rebuildPaintOrder();
  bool holdsContent(int index) const;
  void setBorderWidth(int width);
  void activateOnly(CGUIFrameCtrl* frame, int repaint);
  void invalidateAlbum();
  int question(UINT text, UINT caption, UINT type);
  void fitAll(int fit);
  void openColourPopup(COLORREF current, UINT title);
  unsigned long long positionKey(int index) const;

  int m_nFrames = 0;
  int m_nPicFrames = 0;
  int m_nParentOffsetX = 0;
  int m_nParentOffsetY = 0;
  DWORD m_dwMenuStyle = 7;
  DWORD m_dwDefaultStyle = 7;
  int m_nMenuPositions[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  float m_fPreviewResX = 0;
  float m_fPreviewResY = 0;
  float m_fPaperWidth = 0;
  float m_fPaperHeight = 0;
  int m_nFilledFrames = 0;
  int m_bResizableFrames = 0;
  int m_bPageAdded = 0;
  int m_bBorder = 0;
  int m_nBorderWidth = 5;
  int m_bBorderColourRequest = 0;
  int m_bBackgroundColourRequest = 0;
  int m_nDefaultFit = 1;
  int m_bDrawCtrlFrame = 1;
  int m_bFrameDragEnabled = 1;
  int m_nTotalPages = 1;
  int m_nCurrentPage = 1;
  CFilledTemplateList m_pageList;
  CFilledTemplateList* m_pHandedOut = nullptr;
  COLORREF m_rgbBackground = RGB(255, 255, 255);
  COLORREF m_rgbBorder = RGB(0, 0, 0);
  std::unique_ptr<RECT> m_pInitialRect;
  CAlbumDropTarget m_dropTarget;
  CMenu m_menu;
  CMenu m_borderMenu;
  CGUIFrameCtrl* m_frames[kMaxFrames] = {};
  std::unique_ptr<CGUIFrameCtrl*[]> m_paintOrder;
  CGUIFrameCtrl* m_pRememberedFrame = nullptr;
  CGUIFrameCtrl* m_pDragTargetFrame = nullptr;
  QZVTemplate* m_pCurrentTemplate = nullptr;
  QZVTemplate* m_pBlankTemplate = nullptr;
  CString m_strLastDropped;
};
