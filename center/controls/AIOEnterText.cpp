/*
 * Runs one dialog object either modally or modelessly, with m_nModal deciding how OK and Cancel
 * close it. Font settings live in the format bar and colours in the edit box, so both can be set
 * before a window exists. OnInitDialog binds the controls, creates the bar, then makes and places
 * the preview. Later changes from the bar pass through UpdateData to DoDataExchange, which
 * rebuilds the edit font and posts a preview refresh; typing refreshes the preview directly.
 * InitTextFramePreview has to be called before the dialog is shown.
 */
#include "center/controls/AIOEnterText.h"

#include "center/controls/ChainText.h"
#include "center/controls/GUITextFrame.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT kDefaultCaption = 24010;
constexpr UINT kDefaultText = 24037;

// Answers the control's place in the dialog's client coordinates, or an empty rectangle when there
// is no such control.
CRect childRect(CWnd* dialog, int id) {
  CRect rect(0, 0, 0, 0);
  if (CWnd* child = dialog->GetDlgItem(id)) {
    child->GetWindowRect(&rect);
    dialog->ScreenToClient(&rect);
  }
  return rect;
}

}  // namespace

BEGIN_MESSAGE_MAP(CAIOEnterText, CDialog)
ON_WM_CREATE()
ON_WM_PAINT()
ON_EN_CHANGE(CAIOEnterText::kTextBox, OnChangeText)
ON_COMMAND(CAIOEnterText::kRefreshPreview, OnRefreshPreview)
ON_NOTIFY(CFormatBar::kSetCharFormat, AFX_IDW_TOOLBAR, OnSetCharFormat)
ON_NOTIFY(CFormatBar::kGetCharFormat, AFX_IDW_TOOLBAR, OnGetCharFormat)
END_MESSAGE_MAP()

CAIOEnterText::CAIOEnterText(CWnd* parent) : CDialog(IDD, parent) { InitDialogData(); }

CAIOEnterText::CAIOEnterText(LPCSTR caption, LPCSTR text, const LOGFONT* font, COLORREF textColour,
                             COLORREF backColour, CWnd* parent)
    : CDialog(IDD, parent) {
  // This comes first because it creates the bar that takes the font below.
  InitDialogData();
  if (font) m_pFormatBar->SetLogFont(font);
  m_editBox.SetForeColor(textColour);
  m_editBox.SetBackColor(backColour);
  m_strCaption = (caption && *caption) ? CString(caption) : center::controls::chainText(kDefaultCaption);
  m_strText = (text && *text) ? CString(text) : center::controls::chainText(kDefaultText);
}

// Defined here, where CGUITextFrame is a complete type, as the unique_ptr needs that to delete it.
CAIOEnterText::~CAIOEnterText() = default;

void CAIOEnterText::InitDialogData() {
  m_nModal = 0;
  m_pFormatBar = std::make_unique<CFormatBar>();
}

void CAIOEnterText::InitTextFramePreview(TemplateItem* item, CWnd* owner, int orientation, float templateCx,
                                         float templateCy, int rotation) {
  // The pointers are kept as they are, so item and owner must still exist when OnInitDialog makes
  // the preview.
  m_pPreviewItem = item;
  m_pPreviewOwner = owner;
  m_nPreviewOrientation = orientation;
  m_fPreviewCx = templateCx;
  m_fPreviewCy = templateCy;
  m_nPreviewRotation = rotation;
}

INT_PTR CAIOEnterText::DoModal() {
  m_nModal = 1;
  return CDialog::DoModal();
}

BOOL CAIOEnterText::DisplayDlg(int) {
  m_nModal = 0;
  if (m_hWnd) return TRUE;
  return Create(IDD, m_pParentWnd);
}

void CAIOEnterText::SetDlgEditText(LPCSTR text) {
  // The box is changed along with the string, since the next UpdateData(TRUE) copies the box's
  // text over m_strText.
  m_strText = text ? text : "";
  if (m_editBox.m_hWnd) m_editBox.SetWindowText(m_strText);
}

int CAIOEnterText::OnCreate(LPCREATESTRUCTA create) { return CDialog::OnCreate(create); }

BOOL CAIOEnterText::OnInitDialog() {
  SetWindowText(m_strCaption);
  // The base call runs DoDataExchange, which binds the controls of this new window only while the
  // flag is clear.
  m_bBound = false;
  CDialog::OnInitDialog();
  // A frame's item holds no more than this; the box takes no more, so that
  // nothing typed is lost when the page is stored.
  m_editBox.SetLimitText(CGUITextFrame::kMaxText);
  // Enter starts a new line.
  SetDefID(kTextBox);
  m_editBox.SetFocus();
  m_editBox.SetSel(0, -1);
  m_editBox.SendMessage(EM_SCROLLCARET);
  if (m_pFormatBar->CreateBar(this)) m_pFormatBar->SetBarOptions(kBarOptions);
  makePreview();
  layOutPreview();
  // FALSE keeps the focus set above; TRUE would let the dialog manager choose the control.
  return FALSE;
}

void CAIOEnterText::makePreview() {
  m_pPreview = std::make_unique<CGUITextFrame>();
  m_pPreview->SetInsideAlbum(0);
  if (m_pPreviewItem && m_pPreviewOwner) {
    m_pPreview->Create1(m_pPreviewItem, this, m_pPreviewOwner, m_nPreviewOrientation, m_nPreviewRotation,
                        m_fPreviewCx, m_fPreviewCy, 0);
    return;
  }
  // Opened without a frame (the text page before its first frame): a
  // preview as large as the text box, on a page of the dialog's scale.
  const CRect edit = childRect(this, kTextBox);
  CRect client;
  GetClientRect(&client);
  TemplateItem item{};
  item.dwType = kTemplateItemText;
  item.outFRect = FRECT{0, 0, static_cast<float>(edit.Width() / 2), static_cast<float>(edit.Height())};
  m_pPreview->Create1(&item, this, this, 0, 0, static_cast<float>(client.Width()), static_cast<float>(client.Height()),
                      0);
}

// Places the preview and its group box right of the text group and widens the dialog if needed.
// With the text group from 10 to 210 and the text box ending at 200, the gap is 10. A preview 100
// wide then starts at 230, its group box spans 220 to 340, and the client area needs 360. A client
// of 300 grows by 60, and OK and Cancel move right by 30.
void CAIOEnterText::layOutPreview() {
  if (!m_pPreview || !m_pPreview->m_hWnd) return;
  const CRect group = childRect(this, kTextGroup);
  const CRect edit = childRect(this, kTextBox);
  const int gap = group.right - edit.right;
  CRect preview;
  m_pPreview->GetWindowRect(&preview);
  const int width = preview.Width(), height = preview.Height();
  m_pPreview->SetWindowPos(nullptr, group.right + 2 * gap, edit.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  const CRect previewGroup(group.right + gap, group.top, group.right + gap + width + 2 * gap,
                           group.top + height + (edit.top - group.top) + (group.bottom - edit.bottom));
  if (CWnd* box = GetDlgItem(kPreviewGroup))
    box->SetWindowPos(nullptr, previewGroup.left, previewGroup.top, previewGroup.Width(), previewGroup.Height(),
                      SWP_NOZORDER | SWP_NOACTIVATE);
  CRect client;
  GetClientRect(&client);
  const int needed = previewGroup.right + 2 * gap;
  if (client.Width() >= needed) return;
  const int added = needed - client.Width();
  CRect window;
  GetWindowRect(&window);
  SetWindowPos(nullptr, 0, 0, window.Width() + added, window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (int id : {IDOK, IDCANCEL}) {
    const CRect button = childRect(this, id);
    if (CWnd* control = GetDlgItem(id))
      control->SetWindowPos(nullptr, button.left + added / 2, button.top, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CAIOEnterText::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Text(exchange, kTextBox, m_strText);
  // UpdateData comes here repeatedly, but the controls are attached once for each window.
  if (!m_bBound) {
    m_bBound = true;
    DDX_Control(exchange, kTextBox, m_editBox);
    DDX_Control(exchange, kTextGroup, m_textGroup);
    DDX_Control(exchange, kPreviewGroup, m_previewGroup);
    DDX_Control(exchange, IDOK, m_okButton);
    DDX_Control(exchange, IDCANCEL, m_cancelButton);
  }
  LOGFONT font{};
  m_pFormatBar->GetLogFont(&font);
  // The font object holds one handle, so the old font goes before the new one is created.
  m_editFont.DeleteObject();
  m_editFont.CreateFontIndirect(&font);
  m_editBox.SetFont(&m_editFont, FALSE);
  m_editBox.Invalidate();
  // Posted, not called: during OnInitDialog the preview does not exist yet, and the message is
  // handled after it has been made.
  PostMessage(WM_COMMAND, kRefreshPreview);
}

void CAIOEnterText::OnChangeText() { OnRefreshPreview(); }

void CAIOEnterText::OnRefreshPreview() {
  if (!m_pPreview || !m_pPreview->m_hWnd || !m_editBox.m_hWnd) return;
  LOGFONT font{};
  m_pFormatBar->GetLogFont(&font);
  CString text;
  // Read from the box because m_strText lags behind the typing until the next exchange.
  m_editBox.GetWindowText(text);
  m_pPreview->CreateBitmap1(text, &font, m_editBox.GetBackColor(), m_editBox.GetForeColor());
}

void CAIOEnterText::OnPaint() {
  if (m_pPreview && m_pPreview->m_hWnd) m_pPreview->DrawFrame();
  // Default processing validates the window; without it WM_PAINT would keep coming.
  Default();
}

void CAIOEnterText::OnSetCharFormat(NMHDR* header, LRESULT* result) {
  const CHARFORMAT& format = reinterpret_cast<CHARHDR*>(header)->cf;
  if (format.dwMask & CFM_COLOR) m_editBox.SetForeColor(format.crTextColor);
  else if (format.dwMask & CFM_BACKCOLOR) m_editBox.SetBackColor(format.crTextColor);
  // Font changes carry neither colour flag and take effect through this exchange alone.
  UpdateData(TRUE);
  *result = 1;
}

void CAIOEnterText::OnGetCharFormat(NMHDR* header, LRESULT* result) {
  // The bar asks for the colours its colour buttons start from.
  CHARFORMAT& format = reinterpret_cast<CHARHDR*>(header)->cf;
  if (format.dwMask & CFM_COLOR) format.crTextColor = m_editBox.GetForeColor();
  else if (format.dwMask & CFM_BACKCOLOR) format.crTextColor = m_editBox.GetBackColor();
  *result = 1;
}

void CAIOEnterText::OnOK() {
  if (m_nModal) {
    CDialog::OnOK();
    return;
  }
  // Without a modal loop to end, the text is stored first and the window destroyed; a failed
  // exchange leaves the dialog open.
  if (UpdateData(TRUE)) DestroyWindow();
}

void CAIOEnterText::OnCancel() {
  if (m_nModal) {
    CDialog::OnCancel();
    return;
  }
  DestroyWindow();
}

// The object outlives its window, so its text can still be read and DisplayDlg can create a new
// window, whose controls must be bound afresh.
void CAIOEnterText::PostNcDestroy() {
  // The preview's window went with the dialog's.
  m_bBound = false;
}
