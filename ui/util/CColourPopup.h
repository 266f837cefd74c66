// A borderless popup of 40 named colours with an optional default box above
// the grid and an optional custom box below it. It reports the colour under
// the cursor (or keyboard) to its owner as it changes, the final colour
// with the registered "ColorSelected" message when it ends, and then
// destroys and deletes itself: callers allocate it with new and never
// delete it.
#pragma once

#include "platform/classlib/classlib.h"

// The messages of the colour choice (WM_USER based).
inline constexpr UINT CPN_SELCHANGE = WM_USER + 1001;     // selection changed: colour, id (0 from the popup)
inline constexpr UINT CPN_DROPDOWN = WM_USER + 1002;      // the picker opened its popup: colour, id
inline constexpr UINT CPN_CLOSEUP = WM_USER + 1003;       // the picker's popup closed: colour, id
inline constexpr UINT CPN_SELENDOK = WM_USER + 1004;      // selection ended with OK: colour, id
inline constexpr UINT CPN_SELENDCANCEL = WM_USER + 1005;  // selection ended with cancel: colour, id

// The registered message of the popup's final report (wParam the colour).
UINT ColourSelectedMessage();

class CColourPopup : public CWnd {
 public:
  static constexpr int kColours = 40;
  static constexpr int kColumns = 8;
  // Selections besides the cells 0 to 39.
  static constexpr int kNone = -1;
  static constexpr int kCustomBox = -2;
  static constexpr int kDefaultBox = -3;

  CColourPopup();
  CColourPopup(CPoint topLeft, COLORREF colour, CWnd* owner, const char* defaultText = nullptr,
               const char* customText = nullptr);
  ~CColourPopup() override;

  using CWnd::Create;
  BOOL Create(CPoint topLeft, COLORREF colour, CWnd* owner, const char* defaultText, const char* customText);

  static COLORREF GetColour(int index);
  static const char* GetColourName(int index);

  // What the popup shows now (for its owner and for tests).
  int GetSelection() const { return m_currentSel; }
  int GetChosen() const { return m_chosenColourSel; }
  COLORREF GetCurrentColour() const { return m_colour; }
  CRect GetCellRect(int index) const;
  CRect GetDefaultBoxRect() const { return m_defaultBoxRect; }
  CRect GetCustomBoxRect() const { return m_customBoxRect; }

  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  void PostNcDestroy() override;

  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg BOOL OnQueryNewPalette();
  afx_msg void OnPaletteChanged(CWnd* focusWindow);
  afx_msg void OnKillFocus(CWnd* newWindow);
  afx_msg LRESULT OnActivateApp(WPARAM active, LPARAM thread);
  DECLARE_MESSAGE_MAP()

 private:
  void Initialise();
  void SetWindowSize();
  void CreateToolTips();
  void FindCellFromColour(COLORREF colour);
  int GetIndex(int row, int column) const;
  int GetRow(int index) const;
  int GetColumn(int index) const;
  void ChangeSelection(int index);
  void EndSelection(UINT endCode);
  void DrawCell(CDC* dc, int index);
  void DrawTextBox(CDC* dc, int index);

  int m_rows = 5;
  int m_boxSize = 18;
  int m_margin = 2;
  int m_currentSel = kNone;
  int m_chosenColourSel = kNone;
  CString m_defaultText;
  CString m_customText;
  CFont m_font;
  CPalette m_palette;
  COLORREF m_initialColour = 0;
  COLORREF m_colour = 0;
  CRect m_textRect;
  CRect m_windowRect;
  CRect m_defaultBoxRect;
  CRect m_customBoxRect;
  CToolTipCtrl m_toolTip;
  CWnd* m_owner = nullptr;
  BOOL m_childWindowVisible = FALSE;
  bool m_ended = false;
};
