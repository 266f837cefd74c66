/*
 * Shows the host's printer names in a list box and ends the dialog with the byte offset of the
 * chosen one, or -1. The caller sets m_pPrinterList before running the dialog; OnInitDialog then
 * walks that list, filling the box and m_NameOffsets side by side. Accept turns the selected row
 * back into an offset, for the OK button and for a double click alike. The remaining handlers
 * paint the skin and keep its palette.
 */
#include "ui/utility/settings/CChoosePrinterDlg.h"

#include "ui/utility/window/SkinPainting.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kList = 6093;

}  // namespace

BEGIN_MESSAGE_MAP(CChoosePrinterDlg, CDialog)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_WM_CLOSE()
ON_WM_SYSCOLORCHANGE()
ON_WM_PALETTECHANGED()
ON_WM_QUERYNEWPALETTE()
END_MESSAGE_MAP()

CChoosePrinterDlg::CChoosePrinterDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

CChoosePrinterDlg::~CChoosePrinterDlg() = default;

void CChoosePrinterDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kList, m_PrinterList);
  DDX_Control(pDX, 6000, m_btnOK);
  DDX_Control(pDX, 6092, m_btnCancel);
  DDX_Control(pDX, 6050, m_HeaderPicture);
  DDX_Control(pDX, 6089, m_MarkPicture);
  DDX_Control(pDX, 6094, m_Heading);
  DDX_Control(pDX, 6095, m_Text);
}

// Without a window there is no list box to fill, yet FillPrinterList can still count the names and
// keep their places.
void CChoosePrinterDlg::AddName(const char* name) {
  if (m_PrinterList.m_hWnd) m_PrinterList.AddString(name);
}

// For the bytes "A", 0, "BC", 0, 0 the offsets become 0, 2 and 5 and the count 2; the last offset
// is that of the closing empty name. A null list leaves the count at 0. A list that starts with
// the empty name puts one blank row in the box but also counts 0, so accepting that row answers
// -1.
void CChoosePrinterDlg::FillPrinterList(const char* list) {
  m_NumPrinters = 0;
  m_NameOffsets[0] = 0;
  if (!list) return;
  AddName(list);
  if (*list) {
    ++m_NumPrinters;
    g_XkuSpy.OutputData(CString("add PrinterName to list"));
    g_XkuSpy.OutputData(CString(list));
  }
  // A longer list than the table holds stops at the table's end instead
  // of writing past it.
  const char* current = list;
  for (int k = 1; *current && k <= kMaxNames; ++k) {
    const char* next = current + std::strlen(current) + 1;
    m_NameOffsets[k] = static_cast<int>(next - list);
    current = next;
    // With k at 24 the table's last entry has just been filled with the end of the 24th name, so a
    // 25th name is neither listed nor counted.
    if (!*current || k == kMaxNames) break;
    AddName(current);
    ++m_NumPrinters;
    g_XkuSpy.OutputData(CString("add PrinterName to list"));
    g_XkuSpy.OutputData(CString(current));
  }
}

// Enter is turned into Space so that it presses the button with the focus; as the dialog's default
// action it would reach OnOK, which does nothing.
BOOL CChoosePrinterDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->wParam == VK_RETURN) pMsg->wParam = VK_SPACE;
  return CDialog::PreTranslateMessage(pMsg);
}

BOOL CChoosePrinterDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Palette.CreatePalette256(6025);
  m_HeaderPicture.Initialize(6345, kSkinTransparent, CTransStaticBmp::Position(0));
  m_MarkPicture.Initialize(6155, kSkinTransparent, CTransStaticBmp::Position(2));
  CString text;
  text.LoadString(6154);
  SetWindowText(text);
  for (auto [button, id] : {std::pair{&m_btnOK, 68u}, std::pair{&m_btnCancel, 61u}}) {
    button->Initialize(6067, 6068, kSkinTransparent, 0);
    text.LoadString(id);
    button->SetWindowText(text);
  }
  text.LoadString(6155);
  m_Heading.SetWindowText(text);
  text.LoadString(8006);
  // The size comes from a string resource, times ten: "12" gives 120. A text without a number
  // gives 0 and leaves the heading's size alone.
  if (const int size = std::atoi(static_cast<LPCSTR>(text)) * 10; size > 0) m_Heading.SetSize(size);
  m_Heading.SetBold();
  text.LoadString(6156);
  m_Text.SetWindowText(text);
  FillPrinterList(m_pPrinterList);
  m_PrinterList.SetCurSel(0);
  return TRUE;
}

// The row number serves as the index into m_NameOffsets, so the list box must keep the names in
// the order they were added, unsorted. No selection is a negative row and answers -1.
void CChoosePrinterDlg::Accept() {
  const int selected = m_PrinterList.GetCurSel();
  // The selection is one of the listed names, whose places were kept.
  EndDialog(selected >= 0 && selected < m_NumPrinters ? m_NameOffsets[selected] : -1);
}

BOOL CChoosePrinterDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case 6000:
      Accept();
      return TRUE;
    case 6092:
      EndDialog(-1);
      return TRUE;
    case kList:
      if (HIWORD(wParam) == LBN_DBLCLK) {
        Accept();
        return TRUE;
      }
      break;
    default:
      break;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CChoosePrinterDlg::OnEraseBkgnd(CDC* pDC) {
  PaintSkin(*this, pDC, m_Palette, [this](CDC* memory) {
    m_HeaderPicture.DrawBmp(memory);
    m_MarkPicture.DrawBmp(memory);
    m_btnOK.DrawButton(memory);
    m_btnCancel.DrawButton(memory);
  });
  return FALSE;
}

HBRUSH CChoosePrinterDlg::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }

void CChoosePrinterDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (nIDCtl == 6000) m_btnOK.DrawItem(lpDrawItemStruct);
  else if (nIDCtl == 6092) m_btnCancel.DrawItem(lpDrawItemStruct);
  else Default();
}

void CChoosePrinterDlg::OnClose() { EndDialog(-1); }

void CChoosePrinterDlg::OnSysColorChange() { RealizeSkinPalette(*this, m_Palette); }

void CChoosePrinterDlg::OnPaletteChanged(CWnd* pFocusWnd) { SkinPaletteChanged(*this, m_Palette, pFocusWnd); }

BOOL CChoosePrinterDlg::OnQueryNewPalette() { return SkinQueryNewPalette(*this, m_Palette); }
