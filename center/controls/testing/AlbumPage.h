// The album on its host page for the album's tests: the page double's
// album page, whose button area the album takes over and whose background
// painting paints it, with its drop target registered; templates built in
// a line; drops from the shell delivered through the album's drop target as
// the layer's OLE drag and drop delivers them; message boxes answered by a
// person on another thread. Header only; the page runs on its own thread.
#pragma once

#include "center/controls/ControlsModule.h"
#include "center/controls/GUIAlbumCtrl.h"
#include "center/testing/ControlsHost.h"
#include "platform/classlib/ole.h"
#include "platform/shell/shell.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace center::testing {

inline char* copyOf(const char* text) {
  const std::size_t length = std::strlen(text);
  auto* copy = static_cast<char*>(std::malloc(length + 1));
  std::memcpy(copy, text, length + 1);
  return copy;
}

// A template of 100 x 150 units with the given frames (picture items, or
// text items where `texts` says so), z-order by index.
struct Template {
  QZVTemplate* t = nullptr;
  Template(const std::vector<FRECT>& frames, const std::vector<int>& texts = {}, float cx = 100, float cy = 150) {
    t = static_cast<QZVTemplate*>(std::calloc(1, sizeof(QZVTemplate)));
    t->fTemplateCx = cx;
    t->fTemplateCy = cy;
    t->iResolution = 100;
    t->rgbBkgnd = RGB(255, 255, 255);
    t->iNumTemplateItems = static_cast<int>(frames.size());
    t->lpTemplateItemArray = static_cast<TemplateItem*>(std::calloc(frames.size(), sizeof(TemplateItem)));
    for (std::size_t i = 0; i < frames.size(); ++i) {
      TemplateItem& item = t->lpTemplateItemArray[i];
      item.outFRect = frames[i];
      item.iZorder = static_cast<int>(i);
      item.iBorderWidth = 5;
      item.rgbBkgnd = RGB(255, 255, 255);
      item.bkMode = 2;
      for (int text : texts)
        if (text == static_cast<int>(i)) item.dwType = kTemplateItemText;
    }
  }
  ~Template() { CQZVTemplate().DeleteTemplate(t, 1); }
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;
};

// Three picture frames one under the other.
inline const std::vector<FRECT> kThree = {{10, 10, 90, 50}, {10, 55, 90, 95}, {10, 100, 90, 140}};

class AlbumPage {
 public:
  AlbumPage() {
    page_ = std::make_unique<HostedPage>(kAlbumPage, [this](ControlsHost& host) {
      AfxOleInit();
      album_.SubclassDlgItem(kAlbumArea, &host);
      album_.InitializeDragDrop();
      host.paintWith([this](CDC& dc) { album_.DrawAlbumControl(&dc); });
    });
  }
  ~AlbumPage() {
    page_->onPage([this] {
      album_.GetAlbumDropTarget()->Revoke();
      album_.ClearTemplateControls();
      album_.FreeAlbumList(0);
    });
    page_.reset();
  }
  AlbumPage(const AlbumPage&) = delete;
  AlbumPage& operator=(const AlbumPage&) = delete;

  void on(const std::function<void(CGUIAlbumCtrl&)>& work) {
    page_->onPage([&] { work(album_); });
  }
  template <typename Result>
  Result ask(const std::function<Result(CGUIAlbumCtrl&)>& question) {
    Result result{};
    page_->onPage([&] { result = question(album_); });
    return result;
  }
  // Runs `work` on the page while a person answers the message boxes it
  // shows, in turn; the texts of the boxes answered.
  std::vector<std::string> answering(const std::vector<int>& answers, const std::function<void(CGUIAlbumCtrl&)>& work) {
    std::vector<std::string> texts;
    std::thread person([&] {
      for (int answer : answers) {
        HWND box = ui.waitForMessageBox();
        if (!box) return;
        texts.push_back(ui.messageBoxText(box));
        ui.answerMessageBox(box, answer);
        ui.waitUntilGone(box);
      }
    });
    on(work);
    person.join();
    return texts;
  }
  void layout(QZVTemplate* t, int restore = 0) {
    on([&](CGUIAlbumCtrl& album) { ASSERT_EQ(album.CreateTemplateControls(t, 4, 6, restore), 1); });
  }
  CString pathOf(int frame) {
    return ask<CString>([&](CGUIAlbumCtrl& album) {
      CString name;
      CGUIFrameCtrl* f = album.GetFrame(frame);
      if (f) f->GetFrameFileName(name);
      return name;
    });
  }
  // The frame's centre in album client coordinates.
  CPoint centreOf(int frame) {
    return ask<CPoint>([&](CGUIAlbumCtrl& album) {
      CRect rect;
      album.GetFrame(frame)->GetWindowRect(&rect);
      album.ScreenToClient(&rect);
      return rect.CenterPoint();
    });
  }
  // Drops files from the shell (CF_HDROP, or `format` holding the same
  // block) on the album at `point`.
  BOOL drop(const std::vector<std::string>& files, CPoint point, DROPEFFECT* over = nullptr, UINT format = 0) {
    return ask<BOOL>([&](CGUIAlbumCtrl& album) {
      COleDataSource source;
      source.CacheGlobalData(format ? static_cast<CLIPFORMAT>(format) : static_cast<CLIPFORMAT>(CF_HDROP),
                             platform::shell::makeDropFiles(files, {}, false, format == 0));
      COleDataObject data;
      data.Attach(source.GetInterface(), FALSE);
      CAlbumDropTarget* target = album.GetAlbumDropTarget();
      const DROPEFFECT effect = target->OnDragOver(&album, &data, 0, point);
      if (over) *over = effect;
      // OLE drops only where the target takes the data.
      return effect != DROPEFFECT_NONE && target->OnDrop(&album, &data, effect, point);
    });
  }
  // A person drags the picture of frame `from` onto frame `to`; true once
  // the drag has ended.
  bool dragPicture(int from, int to) {
    const HWND source = ask<HWND>([&](CGUIAlbumCtrl& album) { return album.GetFrame(from)->m_hWnd; });
    const HWND target = ask<HWND>([&](CGUIAlbumCtrl& album) { return album.GetFrame(to)->m_hWnd; });
    RECT a{}, b{};
    GetClientRect(source, &a);
    GetClientRect(target, &b);
    return ui.dragOnto(source, POINT{a.right / 2, a.bottom / 2}, target, POINT{b.right / 2, b.bottom / 2});
  }
  // The page's notifications of one message, oldest first.
  std::vector<ControlsHost::Notification> sent(UINT message) {
    arrived();
    std::vector<ControlsHost::Notification> seen;
    for (const auto& n : page_->host().notifications())
      if (n.message == message) seen.push_back(n);
    return seen;
  }
  std::vector<UINT> messages() {
    arrived();
    std::vector<UINT> seen;
    for (const auto& n : page_->host().notifications()) seen.push_back(n.message);
    return seen;
  }
  void forget() { page_->host().forget(); }
  // What the page's thread posted has been taken: a sent round trip alone
  // runs before the posted messages still queued.
  void arrived() {
    on([](CGUIAlbumCtrl&) {});
    platform::user::waitForQueueToDrain(page_->window(), 30000);
  }
  HWND window() const { return page_->window(); }
  HWND albumWindow() const { return page_->control(kAlbumArea); }

  platform::user::testing::UiDriver ui;

 private:
  CGUIAlbumCtrl album_;
  std::unique_ptr<HostedPage> page_;
};

}  // namespace center::testing
