// The dialog in which the user types the text of a text frame and chooses
// its font, style and colours: the format bar above the text box, a live
// preview (a passive text frame of the dialog's own) beside it. A text
// frame opens it modally on a click, the center's text page modelessly;
// both take back the text, the font and the two colours on OK.
#pragma once

#include "center/controls/CustomEdit.h"
#include "center/controls/FormatBar.h"
#include "center/util/templates/QZVTemplate.h"
#include "platform/classlib/classlib.h"

#include <memory>

class CGUITextFrame;

class CAIOEnterText : public CDialog {
 public:
  static constexpr UINT IDD = 135;
  static constexpr int kTextBox = 1123;
  static constexpr int kTextGroup = 2152;
  static constexpr int kPreviewGroup = 2153;
  // The command that refreshes the preview.
  static constexpr UINT kRefreshPreview = 2585;
  static constexpr DWORD kBarOptions = 0x37;

  explicit CAIOEnterText(CWnd* parent = nullptr);
  // Empty caption and text take texts 24010 and 24037; a null font the
  // bar's default.
  CAIOEnterText(LPCSTR caption, LPCSTR text, const LOGFONT* font, COLORREF textColour, COLORREF backColour,
                CWnd* parent);
  ~CAIOEnterText() override;

  // The item, owner, orientation, template size and rotation the preview
  // frame is made with.
  void InitTextFramePreview(TemplateItem* item, CWnd* owner, int orientation, float templateCx, float templateCy,
                            int rotation);
  INT_PTR DoModal() override;
  // Shows the dialog modelessly; 1 when it is already shown.
  BOOL DisplayDlg(int show);

  LONG GetHeight() const { return m_pFormatBar->GetHeight(); }
  void SetHeight(LONG height) { m_pFormatBar->SetHeight(height); }
  int GetBold() const { return m_pFormatBar->GetBold(); }
  void SetBold(int bold) { m_pFormatBar->SetBold(bold); }
  int GetItalics() const { return m_pFormatBar->GetItalics(); }
  void SetItalics(int italic) { m_pFormatBar->SetItalics(italic); }
  int GetUnderline() const { return m_pFormatBar->GetUnderline(); }
  void SetUnderline(int underline) { m_pFormatBar->SetUnderline(underline); }
  void GetLogFont(LOGFONT* font) const { m_pFormatBar->GetLogFont(font); }
  void SetLogFont(const LOGFONT* font) { m_pFormatBar->SetLogFont(font); }
  void GetTypeFaceName(CString& face) const { m_pFormatBar->GetTypeFaceName(face); }
  COLORREF GetForeColor() const { return m_editBox.GetForeColor(); }
  void SetForeColor(COLORREF colour) { m_editBox.SetForeColor(colour); }
  COLORREF GetBackColor() const { return m_editBox.GetBackColor(); }
  void SetBackColor(COLORREF colour) { m_editBox.SetBackColor(colour); }
  void GetText(CString& text) const { text = m_strText; }
  void SetDlgEditText(LPCSTR text);

  // For the page that shows it and for its tests.
  CGUITextFrame* preview() { return m_pPreview.get(); }
  CFormatBar& formatBar() { return *m_pFormatBar; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* exchange) override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  afx_msg int OnCreate(LPCREATESTRUCTA create);
  afx_msg void OnPaint();
  afx_msg void OnChangeText();
  afx_msg void OnRefreshPreview();
  afx_msg void OnSetCharFormat(NMHDR* header, LRESULT* result);
  afx_msg void OnGetCharFormat(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void InitDialogData();
  void makePreview();
  void layOutPreview();

  int m_nModal = 0;
  CString m_strText;
  CCustomEdit m_editBox;
  CButton m_textGroup, m_previewGroup, m_okButton, m_cancelButton;
  CFont m_editFont;
  CString m_strCaption;
  std::unique_ptr<CFormatBar> m_pFormatBar;
  // Each dialog its own preview: two dialogs open at once (the text page's
  // and a frame's) never share or delete each other's.
  std::unique_ptr<CGUITextFrame> m_pPreview;
  TemplateItem* m_pPreviewItem = nullptr;
  CWnd* m_pPreviewOwner = nullptr;
  int m_nPreviewOrientation = 0;
  int m_nPreviewRotation = 0;
  float m_fPreviewCx = 0;
  float m_fPreviewCy = 0;
  bool m_bBound = false;
};
