// The frame of a text item of a template page: a block of one or more
// lines in the font and colours the user chose, scaled so that it has on
// the shown page the size its font gives on paper, turned in quarter
// turns. A click opens the text entry dialog; the frame writes its text,
// font, colours and rotation back into its item for the page to be
// stored. The album makes one per text item; the text entry dialog shows a
// passive one as its preview.
#pragma once

#include "center/controls/GUIFrameCtrl.h"
#include "center/util/imaging/GUIDIB.h"

class CGUITextFrame : public CGUIFrameCtrl {
 public:
  // The longest text an item keeps.
  static constexpr int kMaxText = 259;

  explicit CGUITextFrame(CDC* dc = nullptr);
  ~CGUITextFrame() override;

  int CreateBitmap(CString file, CGUIFrameCtrl* source, TemplateItem* item, int copyBitmap) override;
  // The preview's path: shows `text` at once in its own window, telling
  // nobody.
  int CreateBitmap1(CString text, LOGFONT* font, COLORREF background, COLORREF textColour);
  TemplateItem* GetTemplateItem() override;
  int IsModified() const { return m_hDisplay != nullptr; }
  void CTActivateToolTip();

  // What the frame shows, for its host and its tests.
  const LOGFONT& font() const { return m_lf; }
  const CString& text() const { return m_strText; }
  COLORREF textColour() const { return m_rgbText; }
  COLORREF textBackground() const { return m_rgbTextBackground; }
  int textWidth() const { return m_nPictureWidth; }
  int textHeight() const { return m_nPictureHeight; }
  int filledByLastEdit() const { return m_bFilledByLastEdit; }
  // The tip the frame shows now.
  UINT tipText() const { return m_nTipText; }

  void ScaleBitmap() override;
  void CalculateDefaultPictureRect() override;
  void DeleteBitmap() override;

  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);

 protected:
  void DrawControl(CDC* dc) override;
  // The frame's window paints what its host paints for it.
  void DrawItem(LPDRAWITEMSTRUCT item) override;
  DECLARE_MESSAGE_MAP()

 private:
  void SetProperty() {}
  void SetProperty(CGUITextFrame* source);
  void SetProperty(TemplateItem* item);
  void ParseCalculateDrawText(SIZE& size, CDC* dc);
  int CreateBitmap();
  void GetWidthHeight(int& width, int& height);
  void DrawInitialText(CDC* dc);
  void SetDefaultFont(CDC* dc);
  // Selects the frame's font and colours into `dc`; answers the font made.
  HFONT prepare(CDC& dc);
  void setTip(UINT text);

  int m_bFilledByLastEdit = 0;
  LOGFONT m_lf{};
  CGUIDIB m_dib;
  char m_szText[kMaxText + 1] = {};
  int m_nBkMode = OPAQUE;
  UINT m_nTipText = 0;
  // Whether the display bitmap is the frame's to delete (an unturned one);
  // a turned one belongs to m_dib.
  bool m_bOwnDisplay = false;
};
