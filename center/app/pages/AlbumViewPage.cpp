#include "center/app/pages/AlbumViewPage.h"

#include "ui/util/CMemDC.h"

// Named apart: the folder's sources compile in batches.
namespace album_view {

constexpr UINT kTemplate = 2256;
constexpr UINT kTitleText = 11;
constexpr UINT kBackground = 2270;
constexpr COLORREF kTransparent = 0x00FF00;
constexpr COLORREF kAlbumGround = RGB(194, 194, 194);

enum ControlId : int { kTitle = 1026, kPicture = 1103, kAlbum = 2094 };

}  // namespace album_view

BEGIN_MESSAGE_MAP(AlbumViewPage, CPropertyPage)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

AlbumViewPage::AlbumViewPage() : CPropertyPage(album_view::kTemplate) {}

AlbumViewPage::~AlbumViewPage() = default;

void AlbumViewPage::DoDataExchange(CDataExchange* exchange) {
  CPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, album_view::kTitle, m_title);
  DDX_Control(exchange, album_view::kPicture, m_picture);
  DDX_Control(exchange, album_view::kAlbum, m_album);
}

BOOL AlbumViewPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CString title;
  title.LoadString(album_view::kTitleText);
  m_title.SetWindowText(title);
  m_picture.SetSaveBmp(TRUE);
  m_picture.Initialize(album_view::kBackground, album_view::kTransparent, CTransStaticBmp::InParent);
  m_album.GetWindowRect(&m_albumRect);
  ScreenToClient(&m_albumRect);
  // What the page shows is a result to look at: its pictures neither leave
  // by dragging nor arrive by dropping (the album's drop target is never
  // registered here).
  m_album.SetDragDropEnabled(0);
  return TRUE;
}

void AlbumViewPage::ShowTemplate(QZVTemplate* tmpl, CString picture, float paperWidth, float paperHeight) {
  if (tmpl == nullptr) return;
  Invalidate(TRUE);
  m_album.SetDrawCtrlFrame(0);
  // The album deals the pictures of the frames shown out to a new layout;
  // here every frame is to show the new picture, not the last one's.
  m_album.ClearTemplateControls();
  m_album.CreateTemplateControls(tmpl, paperWidth, paperHeight, 0);
  m_album.FillAllPicFrames(picture, 0);
}

BOOL AlbumViewPage::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, RGB(255, 255, 255));
  m_picture.DrawBmp(&memory);
  memory.FillSolidRect(&m_albumRect, album_view::kAlbumGround);
  m_album.DrawAlbumControl(&memory);
  return TRUE;
}

HBRUSH AlbumViewPage::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }
