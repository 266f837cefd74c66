/*
 * Offers the layouts as radio buttons, five of them paired with a picture button, and keeps the
 * chosen value in m_nLayoutFilter. Two tables drive the code: DoDataExchange binds the controls in
 * table order, so an index means the same control in a table and in its array. OnInitDialog checks
 * the radio for the value passed in; after that OnCommand turns a click into a value, which Choose
 * stores and shows.
 */
#include "center/app/pages/AlbumActionDlg.h"

#include "ui/util/CMemDC.h"

#include <iterator>

// Named apart: the folder's sources compile in batches.
namespace album_layouts {

constexpr COLORREF kTransparent = 0x00FF00;

// One row per layout filter value: its radio button and, from value 2, its
// picture button and picture. The radios in the order they are checked.
struct Layout {
  int value;
  int radio;
  int picture;
  UINT bitmap;
};
// Value 6 stands before 5, so a row is found by its value and never by its position: a click on
// picture 2019 gives value 6 and checks radio 2109.
constexpr Layout kLayouts[] = {
    {1, 1012, 0, 0},       {2, 1013, 2016, 2278}, {3, 1014, 2017, 2279},
    {4, 1015, 2018, 2280}, {6, 2109, 2019, 2272}, {5, 2111, 2020, 2273},
};
constexpr int kLabelIds[] = {2140, 2105, 2106, 2107, 2108, 2110};
// The picture buttons in their order 2016 to 2020, with their values.
constexpr Layout kPictures[] = {
    {2, 1013, 2016, 2278}, {3, 1014, 2017, 2279}, {4, 1015, 2018, 2280}, {6, 2109, 2019, 2272}, {5, 2111, 2020, 2273},
};

}  // namespace album_layouts

BEGIN_MESSAGE_MAP(CAlbumActionDlg, CDialog)
ON_WM_ERASEBKGND()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CAlbumActionDlg::CAlbumActionDlg(CWnd* parent) : CDialog(IDD, parent) {}

CAlbumActionDlg::~CAlbumActionDlg() = default;

void CAlbumActionDlg::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  for (size_t i = 0; i < std::size(album_layouts::kLayouts); ++i)
    DDX_Control(exchange, album_layouts::kLayouts[i].radio, m_radios[i]);
  for (size_t i = 0; i < std::size(album_layouts::kLabelIds); ++i)
    DDX_Control(exchange, album_layouts::kLabelIds[i], m_labels[i]);
  for (size_t i = 0; i < std::size(album_layouts::kPictures); ++i)
    DDX_Control(exchange, album_layouts::kPictures[i].picture, m_pictures[i]);
}

BOOL CAlbumActionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyleEx(WS_EX_CONTEXTHELP, 0);
  // SetFont does not hand the font over to the radios, so the font is a member and lives as long
  // as they do.
  m_font.SetBold(TRUE);
  for (CButton& radio : m_radios) radio.SetFont(m_font.GetFont(), TRUE);
  for (size_t i = 0; i < std::size(album_layouts::kPictures); ++i)
    m_pictures[i].Initialize(album_layouts::kPictures[i].bitmap, album_layouts::kPictures[i].bitmap,
                             album_layouts::kPictures[i].bitmap, album_layouts::kTransparent, 0);
  // A value outside the table, such as -1 or 9, checks the first radio, yet m_nLayoutFilter keeps
  // it until a click.
  int checked = album_layouts::kLayouts[0].radio;
  for (const album_layouts::Layout& layout : album_layouts::kLayouts)
    if (layout.value == m_nLayoutFilter) checked = layout.radio;
  CheckDlgButton(checked, BST_CHECKED);
  return TRUE;
}

BOOL CAlbumActionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    const int id = LOWORD(wParam);
    for (const album_layouts::Layout& layout : album_layouts::kLayouts) {
      // The first row has picture 0, which means no picture button and must not match a command
      // with id 0.
      if (id == layout.radio || (layout.picture != 0 && id == layout.picture)) {
        Choose(layout.value);
        return TRUE;
      }
    }
  }
  // OK and Cancel match no row and get their usual handling from CDialog.
  return CDialog::OnCommand(wParam, lParam);
}

void CAlbumActionDlg::Choose(int value) {
  m_nLayoutFilter = value;
  for (size_t i = 0; i < std::size(album_layouts::kLayouts); ++i)
    m_radios[i].SendMessage(BM_SETCHECK, album_layouts::kLayouts[i].value == value ? BST_CHECKED : BST_UNCHECKED, 0);
}

BOOL CAlbumActionDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  // The pictures are painted with the background as well as on request in OnDrawItem.
  for (CGUIButton& picture : m_pictures) picture.DrawButton(&memory);
  return TRUE;
}

void CAlbumActionDlg::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  for (size_t i = 0; i < std::size(album_layouts::kPictures); ++i) {
    if (album_layouts::kPictures[i].picture == controlId) {
      m_pictures[i].DrawItem(item);
      return;
    }
  }
  Default();
}

BOOL CAlbumActionDlg::PreTranslateMessage(MSG* message) { return CDialog::PreTranslateMessage(message); }
