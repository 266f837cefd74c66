// The common base of the frames that show one template item as a child
// window (picture frames, text frames): it makes the window from the item's
// rectangle, keeps its own copy of the item, draws the frame with its
// highlight and border into whatever context its host paints with, offers
// the context menu of its style bits and tells its parent of changes
// (2585 filled, 2586 emptied, 2590 modified). Frames are painted by their
// host (the album's host, or the parent of a stand-alone frame), never
// through their own WM_PAINT. The album, the text entry dialog, the 3D page
// and the save dialog of the task dialogs make them.
#pragma once

#include "center/controls/GUIFrameOwner.h"
#include "center/util/templates/QZVTemplate.h"
#include "platform/classlib/classlib.h"
#include "ui/util/QzvToolTipCtrl.h"

class CGUIFrameCtrl : public CButton {
 public:
  // Messages to the parent.
  static constexpr UINT kFrameFilledMessage = 2585;
  static constexpr UINT kFrameEmptiedMessage = 2586;  // lParam: the frame
  static constexpr UINT kFrameModifiedMessage = 2590;

  // Menu style bits, in menu order after the picture entries.
  static constexpr DWORD kMenuDelete = 0x01;
  static constexpr DWORD kMenuRotate = 0x02;
  static constexpr DWORD kMenuBorder = 0x04;
  static constexpr DWORD kMenuBackground = 0x08;
  static constexpr DWORD kMenuShowWhole = 0x10;
  static constexpr DWORD kMenuFill = 0x20;
  static constexpr DWORD kMenuOriginalSize = 0x40;

  // Menu commands; the border widths' items carry 100001 to 100003, whose
  // low words (34465 to 34467) the commands deliver.
  static constexpr UINT kRotateCommand = 10001;
  static constexpr UINT kShowWholeCommand = 10002;
  static constexpr UINT kFillCommand = 10003;
  static constexpr UINT kOriginalSizeCommand = 10004;
  static constexpr UINT kDeleteCommand = 10005;
  static constexpr UINT kShowBorderCommand = 10006;
  static constexpr UINT kBorderColourCommand = 10007;
  static constexpr UINT kBackgroundColourCommand = 10008;
  static constexpr UINT kThinBorderItem = 100001;
  static constexpr UINT kMediumBorderItem = 100002;
  static constexpr UINT kThickBorderItem = 100003;
  static constexpr UINT kThinBorderCommand = kThinBorderItem & 0xFFFF;
  static constexpr UINT kMediumBorderCommand = kMediumBorderItem & 0xFFFF;
  static constexpr UINT kThickBorderCommand = kThickBorderItem & 0xFFFF;

  CGUIFrameCtrl();
  ~CGUIFrameCtrl() override;
  CGUIFrameCtrl(const CGUIFrameCtrl&) = delete;
  CGUIFrameCtrl& operator=(const CGUIFrameCtrl&) = delete;

  // The window in the owner (the album): the item's rectangle in template
  // units times the owner's pixels per unit. 0 for a null item or a window
  // that cannot be made.
  int Create(TemplateItem* item, CWnd* owner, int orientation, float templateCx, float templateCy, int resizable);
  // The same as a child of `parent` scaled by `owner`, for a preview that
  // cannot be edited.
  int Create1(TemplateItem* item, CWnd* parent, CWnd* owner, int orientation, int rotation, float templateCx,
              float templateCy, int resizable);

  void MakeActive(int active, int repaint);
  void InvalidateFrame();
  CWnd* GetFrameOwner();
  int IsEmpty() const;
  int GetFrameFileName(CString& name) const;
  DWORD GetFrameType() const { return m_item.dwType; }
  int GetRotation() const { return m_nRotation; }
  int GetAutoRotate() const { return m_bAutoRotate; }
  int IsActive() const { return m_bActive; }
  int IsDoingDragDrop() const { return m_bDragging; }
  int GetZorder() const { return m_item.iZorder; }
  void SetZorder(int order) { m_item.iZorder = order; }
  void SetBackgroundColor(COLORREF colour) { m_rgbBackground = colour; }
  float GetFramePixelToMMRation() const { return m_fPixelRatio; }
  int IsOriginalImageLandscape() const { return m_nPictureHeight < m_nPictureWidth; }
  void ResetRotation();
  // The one-decimal rounding: "%.1f", then half up (12.44 -> 12, 12.46 -> 13).
  static int RoundFloat(double value);
  static int RoundFloatFixed(double value);
  void ModifyFrameStyle(DWORD add, DWORD remove);
  DWORD GetFrameStyle() const { return m_dwMenuStyle; }

  // What the frame shows, for its host and its tests.
  int IsBorderShown() const { return m_bBorder; }
  int GetBorderWidth() const { return m_nBorderWidth; }
  COLORREF GetBorderColor() const { return m_rgbBorder; }
  COLORREF GetBackgroundColor() const { return m_rgbBackground; }
  CRect GetPictureRect() const { return m_rcPicture; }
  CRect GetVisibleRect() const { return m_rcVisible; }
  HBITMAP GetDisplayBitmap() const { return m_hDisplay; }
  void SetInsideAlbum(int inside) { m_bInsideAlbum = inside; }
  // The menu of the last right click while it is open (null otherwise).
  CMenu* GetPopupMenu() { return m_menu.m_hMenu ? &m_menu : nullptr; }

  // The picture or text of the item, its crop, fit and rotation as the
  // frame shows them; current after this call.
  virtual TemplateItem* GetTemplateItem() = 0;
  virtual void OnClear();
  virtual int CreateBitmap(CString file, CGUIFrameCtrl* source, TemplateItem* item, int copyBitmap) = 0;
  // Paints the frame into the context of the window that paints it, at its
  // place there.
  virtual void DrawFrame(CDC* dc);
  // Paints the frame into its own window.
  virtual void DrawFrame();
  virtual void ScaleBitmap() = 0;
  virtual void CalculateDefaultPictureRect() = 0;
  virtual void DeleteBitmap() = 0;

  BOOL PreTranslateMessage(MSG* message) override;

  afx_msg void OnRotate();
  afx_msg void OnShowBorder();
  afx_msg void OnThinBorder();
  afx_msg void OnMediumBorder();
  afx_msg void OnThickBorder();
  afx_msg void OnBorderColor();
  afx_msg void OnBackgroundColor();
  afx_msg LRESULT OnColorChangedMsg(WPARAM colour, LPARAM);

 protected:
  void DrawItem(LPDRAWITEMSTRUCT) override {}
  virtual void DrawControl(CDC* dc);
  void DrawBorder(CDC* dc);
  void InitializeTemplateItem(TemplateItem* item);
  void InitializeFrameToolTip();
  void CreateFramePopupMenu();
  void DestroyPopupMenu();
  void PostFrameEmpty(WPARAM wParam, LPARAM lParam);
  void PostFrameFilled();
  void PostFrameModified();
  // The owner's side that frames call, or null.
  CGUIFrameOwner* ownerSide() const;
  // The window that paints the frame: the album's host, else the parent.
  CWnd* paintingWindow();
  // The frame's rectangle in that window's client coordinates.
  CRect rectInPaintingWindow();
  void freeItemTexts();

  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 protected:
  TemplateItem m_item{};
  CString m_strPath;
  CString m_strText;
  int m_nRotation = 0;
  int m_nOrientation = 0;
  float m_fPixelRatio = 1.0f;
  float m_fTemplateCx = 0;
  float m_fTemplateCy = 0;
  HBITMAP m_hDisplay = nullptr;
  int m_nPictureHeight = 0;
  int m_nPictureWidth = 0;
  int m_bActive = 0;
  int m_bDragging = 0;
  int m_bResizable = 0;
  CRect m_rcPicture{0, 0, 0, 0};
  CRect m_rcVisible{0, 0, 0, 0};
  COLORREF m_rgbTextBackground = RGB(255, 255, 255);
  COLORREF m_rgbText = RGB(0, 0, 0);
  int m_bAutoRotate = 0;
  int m_bBorder = 0;
  int m_bInsideAlbum = 1;
  int m_bEditable = 1;
  CWnd* m_pOwner = nullptr;
  CMenu m_menu;
  CMenu m_borderMenu;
  int m_nBorderWidth = 5;
  COLORREF m_rgbBorder = RGB(0, 0, 0);
  COLORREF m_rgbBackground = RGB(255, 255, 255);
  int m_bBorderColourRequest = 1;
  int m_bBackgroundColourRequest = 0;
  QzvToolTipCtrl m_toolTip;
  DWORD m_dwMenuStyle = kMenuRotate | kMenuDelete;
  // Positions of the rotate, delete, show-whole, original-size, fill,
  // show-border, border-colour and border-width entries (-1: not offered).
  int m_nMenuPositions[8] = {-1, -1, -1, -1, -1, -1, -1, -1};

 private:
  void setBorderWidth(int width);
  // Shows the item's stored picture or text.
  void fillFromItem(TemplateItem* item);
  void openColourPopup(COLORREF current, UINT title);
  int createIn(TemplateItem* item, CWnd* parent, CWnd* scaleOwner, float templateCx, float templateCy, bool offset,
               UINT id);
};
