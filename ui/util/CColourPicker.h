// An owner-drawn push button that shows a colour with a drop-down arrow and
// opens a CColourPopup under itself. It tells its parent of the opening
// (CPN_DROPDOWN), each change (CPN_SELCHANGE), the close (CPN_CLOSEUP) and
// the end (CPN_SELENDOK or CPN_SELENDCANCEL), lParam the control id.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CColourPopup.h"

class CColourPicker : public CButton {
 public:
  DECLARE_DYNCREATE(CColourPicker)
  CColourPicker();

  COLORREF GetColour() const;
  void SetColour(COLORREF colour);
  void SetBkColour(COLORREF colour);
  COLORREF GetBkColour() const { return m_backgroundColour; }
  void SetTextColour(COLORREF colour);
  COLORREF GetTextColour() const { return m_textColour; }
  void SetDefaultText(const char* text) { m_defaultText = text ? text : ""; }
  void SetCustomText(const char* text) { m_customText = text ? text : ""; }
  void SetTrackSelection(BOOL track) { m_trackSelection = track; }
  BOOL GetTrackSelection() const { return m_trackSelection; }
  // 1: the chosen colour is the text colour; otherwise the background colour.
  void SetSelectionMode(UINT mode) { m_selectionMode = mode; }
  UINT GetSelectionMode() const { return m_selectionMode; }
  // True while the popup is open.
  BOOL IsActive() const { return m_active; }

  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  void PreSubclassWindow() override;
  afx_msg BOOL OnClicked();
  afx_msg int OnCreate(LPCREATESTRUCTA create);
  afx_msg LRESULT OnSelEndOK(WPARAM colour, LPARAM);
  afx_msg LRESULT OnSelEndCancel(WPARAM colour, LPARAM);
  afx_msg LRESULT OnSelChange(WPARAM colour, LPARAM);
  afx_msg LRESULT OnColourSelected(WPARAM colour, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void SetWindowSize();
  void Redraw();
  // Closes up: the colour becomes the picker's and the parent hears the close and the end.
  LRESULT EndSelection(WPARAM colour, UINT endMessage);

  COLORREF m_backgroundColour;
  COLORREF m_textColour;
  BOOL m_trackSelection = FALSE;
  UINT m_selectionMode = 2;
  BOOL m_active = FALSE;
  COLORREF m_colourAtOpen = 0;
  CRect m_arrowRect;
  CString m_defaultText = "Automatic";
  CString m_customText = "More Colours...";
};
