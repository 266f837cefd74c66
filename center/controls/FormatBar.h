// The bar above the text entry dialog's text box: font name and size
// boxes, bold, italic and underline check buttons, and the text and
// background colour buttons. It keeps the font the user builds and tells
// its owner (the dialog) of each change as a WM_NOTIFY of code 0x1000
// carrying a CHARFORMAT; -7 and -8 when a box gains or loses the focus.
#pragma once

#include "center/controls/FontComboBox.h"
#include "center/controls/SizeComboBox.h"
#include "platform/classlib/classlib.h"

// What follows the header of the bar's notifications 0x1000 and 0x1001.
struct CHARHDR {
  NMHDR hdr;
  CHARFORMAT cf;
};

class CFormatBar : public CToolBar {
 public:
  static constexpr UINT kSetCharFormat = 0x1000;
  static constexpr UINT kGetCharFormat = 0x1001;
  static constexpr UINT kFontNameBox = 139;
  static constexpr UINT kFontSizeBox = 140;
  static constexpr UINT kBold = 24013;
  static constexpr UINT kItalic = 24014;
  static constexpr UINT kTextColour = 24015;
  static constexpr UINT kUnderline = 24016;
  static constexpr UINT kBackgroundColour = 24017;
  static constexpr UINT kButtonsBitmap = 24005;
  static constexpr DWORD kShowTextColour = 0x10;
  static constexpr DWORD kShowBackgroundColour = 0x20;
  static constexpr int kSlots = 11;
  static const UINT m_nFormat[kSlots];
  // The stock font of the boxes.
  static int m_nDefFont;

  CFormatBar();
  ~CFormatBar() override;

  // The bar at the top of `parent`; FALSE when it cannot be made.
  BOOL CreateBar(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY);
  // Shows the buttons of `options` and makes room for the bar in its
  // parent; answers the options before.
  DWORD SetBarOptions(DWORD options);
  void SetFontType(LPCSTR face);
  // Shows the size of `height` (pixels at the screen, negative for the
  // character height).
  void SetFontSize(UINT height);
  void NotifyOwner(UINT code);
  // Asks the owner for the format to show (0x1001) and shows it.
  void SyncToView();

  LONG GetHeight() const { return m_lf.lfHeight; }
  void SetHeight(LONG height) { m_lf.lfHeight = height; }
  int GetBold() const { return m_lf.lfWeight == FW_BOLD; }
  void SetBold(int bold) { m_lf.lfWeight = bold ? FW_BOLD : FW_NORMAL; }
  int GetItalics() const { return m_lf.lfItalic; }
  void SetItalics(int italic) { m_lf.lfItalic = static_cast<BYTE>(italic ? 1 : 0); }
  int GetUnderline() const { return m_lf.lfUnderline; }
  void SetUnderline(int underline) { m_lf.lfUnderline = static_cast<BYTE>(underline ? 1 : 0); }
  void GetLogFont(LOGFONT* font) const { *font = m_lf; }
  // The weight becomes 700 when it is 700, else 400.
  void SetLogFont(const LOGFONT* font);
  void GetTypeFaceName(CString& face) const { face = m_lf.lfFaceName; }
  void SetFaceName(LPCSTR face);
  void SetHFont(HFONT font);
  COLORREF GetForeColor() const { return m_crText; }
  COLORREF GetBackColor() const { return m_crBack; }

  CFontComboBox& fontNameBox() { return m_comboFontName; }
  CSizeComboBox& fontSizeBox() { return m_comboFontSize; }

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  afx_msg void OnFontNameChosen();
  afx_msg void OnFontSizeChosen();
  afx_msg void OnFontSizeDropDown();
  afx_msg void OnFontNameEnded();
  afx_msg void OnFontSizeLeft();
  afx_msg LRESULT OnSizeLeft(WPARAM, LPARAM);
  afx_msg void OnFontSizeEnded();
  afx_msg void OnBoxFocus();
  afx_msg LRESULT OnColorSelected(WPARAM colour, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void onButton(UINT id);
  void chooseColour(UINT id);
  int applyColour(COLORREF colour);
  void sendFormat(CHARFORMAT& format);
  // The size box's text checked: its twips, or -1 after telling the user
  // why it is none.
  int checkedSize();
  void placeBoxes();
  int screenPixelsY();

  DWORD m_dwOptions = 0;
  UINT m_nLastColourButton = 0;
  COLORREF m_crText = 0;
  COLORREF m_crBack = RGB(255, 255, 255);
  LOGFONT m_lf{};
  CToolTipCtrl m_tooltip;
  CFontComboBox m_comboFontName;
  CSizeComboBox m_comboFontSize;
  CDC m_dcPrinter;
  int m_bUseExtendedFonts = 1;
  int m_nAvgCharWidth = 6;
  int m_nAvgCharHeight = 13;
  bool m_bLaidOut = false;
  bool m_bChecking = false;
};
