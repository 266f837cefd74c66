// The prompt of manual two-sided printing: how to turn the printed sheets
// over for their second side. Two kinds share the template, texts and
// behaviour and differ in their pictures (SideFlipDlg, TopFlipDlg). While a
// prompt is up its window handle is published in the printer's "JSW" key
// as "DuplexDlg" for a program outside the library; 0 once it is closed.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/jobstatus/PromptDialog.h"
#include "ui/util/CRegistry.h"
#include "ui/util/transbkstatic.h"

class FlipPromptDlg : public PromptDialog {
 public:
  ~FlipPromptDlg() override;

  // Before every showing. Without a library the prompt loads the resource
  // library itself, once, and keeps it until the library is unloaded.
  void Init(BOOL soundOn, HINSTANCE resourceLibrary);
  CString m_strPrinterName;
  DWORD PublishedHandle() const { return m_dwPublished; }

 protected:
  struct Kind {
    const char* name;  // for the log
    const char* reloaded;
    const char* failed;
    UINT pictureA;
    UINT pictureB;
    bool whiteChildren;
  };
  explicit FlipPromptDlg(const Kind& kind);

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void DrawPictures(CDC* dc) override;
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  void PublishHandle(DWORD handle, const char* passed, const char* failed);

  Kind m_kind;
  transbkstatic m_Heading, m_SubHeading, m_Body, m_MultiTrayNote;
  CTransStaticBmp m_Banner, m_EmptyFrame, m_PictureA, m_PictureB;
  CRegistry m_Registry;
  DWORD m_dwPublished = 0;
  CGUIButton m_CloseButton;
  BOOL m_bSoundOn = FALSE;
  HINSTANCE m_hResourceLibrary = nullptr;
  HINSTANCE m_hSavedResource = nullptr;
  BOOL m_bOwnsLibrary = FALSE;
  CBrush m_WhiteBrush;
};

// Code 4: the sheets turn over their long side.
class SideFlipDlg : public FlipPromptDlg {
 public:
  SideFlipDlg();
};

// Code 5: the sheets turn over their top edge.
class TopFlipDlg : public FlipPromptDlg {
 public:
  TopFlipDlg();
};
