// AlbumViewPage: page 2 of the main dialog's left-side sheet, one filled
// template page shown read-only in an album control. The template repeat
// page shows its repeat layout with the scanned picture here (ShowTemplate)
// and reads the filled page back from the album (GetAlbum). A plain page,
// not a task page: it has no buttons of its own.
#pragma once

#include "center/controls/GUIAlbumCtrl.h"
#include "center/util/templates/QZVTemplate.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"

class AlbumViewPage : public CPropertyPage {
 public:
  AlbumViewPage();
  ~AlbumViewPage() override;
  AlbumViewPage(const AlbumViewPage&) = delete;
  AlbumViewPage& operator=(const AlbumViewPage&) = delete;

  // Lays `tmpl` out on the album at paper width x height (inches) and fills
  // every picture frame with `picture` (whatever the frames showed before);
  // the album takes its own copy. A
  // null template changes nothing and repaints nothing. The album is drawn
  // without its outline from then on.
  void ShowTemplate(QZVTemplate* tmpl, CString picture, float paperWidth, float paperHeight);

  // The album, for the template repeat page's styles and its filled page.
  CGUIAlbumCtrl& GetAlbum() { return m_album; }
  // The album's place in the page, taken at initialisation.
  const CRect& GetAlbumRect() const { return m_albumRect; }

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;

  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  transbkstatic m_title;
  CTransStaticBmp m_picture;
  CGUIAlbumCtrl m_album;
  CRect m_albumRect;
};
