// The album page as a person meets it in a right-side sheet of the program's
// main window, on the center's resources and a folder of templates of the
// test's own: the intro view, templates chosen by the main dialog's index,
// the remembered template (and one whose paper is gone), photos dropped
// from the shell into the frames with the page buttons that follow, a
// paper change the user refuses, the layout dialog, the print handed to the
// template print task and the save of a page (and its failure line).
#include "center/app/pages/AlbumPage.h"

#include "center/app/pages/AlbumActionDlg.h"
#include "center/app/settings/AdvPrintSettings.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/controls/ControlsModule.h"
#include "center/controls/testing/AlbumPage.h"
#include "center/tasks/AIOReturn.h"
#include "center/testing/CenterResources.h"
#include "center/testing/Pictures.h"
#include "center/testing/SaveDialogDriver.h"
#include "center/util/templates/FilledTemplateList.h"
#include "platform/classlib/ole.h"
#include "platform/com/testing/ShellDrop.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace album_page_test {
namespace {

using center::testing::Template;
using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;

constexpr char kTemplates[] = "C:\\Albums";
constexpr char kPhotoA[] = "C:\\Photos\\beach.bmp";
constexpr char kPhotoB[] = "C:\\Photos\\hills.bmp";
constexpr char kPhotoC[] = "C:\\Photos\\garden.bmp";

// What the page handed the template print task.
struct PrintCall {
  AIO_TASK_TYPE type = AIO_TASK_NONE;
  int pages = 0;
  std::vector<int> paperCodes;
  std::vector<int> framesFilled;
  short colour = 0;
  std::string device;
  bool run = false;
};

class PrintTaskDouble : public CAIOBaseTask {
 public:
  explicit PrintTaskDouble(PrintCall& call) : call_(call) {}
  int SetTaskParams(CFilledTemplateList* pages, DEVMODEA* devmode, const char* printer) override {
    call_.pages = pages ? static_cast<int>(pages->GetCount()) : -1;
    for (int i = 0; pages && i < call_.pages; ++i) {
      QZVTemplate* t = pages->GetTemplateAt(i);
      call_.paperCodes.push_back(t->iPaperSize);
      int filled = 0;
      for (int f = 0; f < t->iNumTemplateItems; ++f)
        if (t->lpTemplateItemArray[f].lpPathStr && t->lpTemplateItemArray[f].lpPathStr[0]) ++filled;
      call_.framesFilled.push_back(filled);
    }
    call_.colour = devmode ? devmode->dmColor : -1;
    call_.device = printer ? printer : "(none)";
    return 1;
  }
  using CAIOBaseTask::SetTaskParams;
  int DoTask(CAIOReturn*) override {
    call_.run = true;
    return 1;
  }

 private:
  PrintCall& call_;
};

// The page with its tasks recorded and its advanced sheet answered: the
// sheet's paper kind and the paper it was opened on, kept; a paper to
// choose (0: the sheet is cancelled).
class RecordingAlbumPage : public AlbumPage {
 public:
  std::vector<PrintCall> prints;
  short sheetChooses = 0;
  int sheetKind = 0;
  short sheetOpenedOn = 0;

 protected:
  int RunAdvancedSheet(AIO_ADV_PRINT_SETTINGS* record) override {
    sheetKind = record->nPaperPageMode;
    sheetOpenedOn = record->devMode.dmPaperSize;
    if (!sheetChooses) return 2;
    record->devMode.dmPaperSize = sheetChooses;
    return 1;
  }
  std::unique_ptr<CAIOBaseTask> NewTask(AIO_TASK_TYPE type) override {
    prints.emplace_back();
    prints.back().type = type;
    return std::make_unique<PrintTaskDouble>(prints.back());
  }
};

// A template of the test's folder, sized as the center's own are: the
// page of its paper index (0 Letter, 1 A4, 2 4 x 6 inches) in millimetres.
// Its name, kind and frames (millimetres), the frames of `texts` text
// frames.
void addTemplate(const char* file, const std::string& name, DWORD kind, int paper, const std::vector<FRECT>& frames,
                 bool create, int borderless = 0, const std::vector<int>& texts = {}) {
  constexpr float kPages[][2] = {{215.9f, 279.4f}, {210.0f, 297.0f}, {101.6f, 152.4f}};
  Template t(frames, texts, kPages[paper][0], kPages[paper][1]);
  std::strncpy(t.t->lpTempString, name.c_str(), sizeof t.t->lpTempString - 1);
  t.t->dwTemplateType = kind;
  t.t->iPaperSize = paper;
  t.t->iBorderless = borderless;
  std::string path = std::string(kTemplates) + "\\" + file;
  ASSERT_EQ(CQZVTemplate().WriteQZVTemplate(t.t, path.data(), create ? 1 : 2), 1) << name;
}

void setLastTemplate(const CString& text) { CQZVTemplate::UpdateLastUsedTemplate(text); }

std::string logText() {
  HANDLE file = CreateFileA("C:\\pnqtgui.log", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "";
  std::string text;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
  CloseHandle(file);
  return text;
}

void debugLogOn() {
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  const DWORD on = 1;
  RegSetValueExA(key, "GUILOG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
  RegCloseKey(key);
}

// A printer DEVMODE of Letter paper, as loading the printer left it.
void setPrinter(SHORT paper) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
  auto* devmode = static_cast<DEVMODEA*>(GlobalLock(block));
  std::strcpy(reinterpret_cast<char*>(devmode->dmDeviceName), "Photo Printer");
  devmode->dmSize = sizeof(DEVMODEA);
  devmode->dmPaperSize = paper;
  devmode->dmColor = 1;
  GlobalUnlock(block);
  GetDevModeHolder().SetPrinterDevMode(block);
}

class SheetDouble : public CPropertySheet, public AIORSSheetLink {
 public:
  int goBackCalls = 0;
  void GoBack() override { ++goBackCalls; }
};

class AlbumPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The paper list's texts are the controls' resources, Chinese (PRC).
    platform::setRootSetting("codepage", "936");
    ASSERT_NE(InitControlsDLL(), 0);
    ASSERT_TRUE(CreateDirectoryA(kTemplates, nullptr));
    addTemplate("Album.sdf", "Two photos", 2, 0, {{25.4f, 12.7f, 190.5f, 136.7f}, {25.4f, 142.7f, 190.5f, 266.7f}},
                true);
    addTemplate("Album.sdf", "Photo with a caption", 3, 0, {{25.4f, 25.4f, 190.5f, 215.9f}, {25.4f, 225, 190.5f, 254}},
                false, 0, {1});
    addTemplate("Album.sdf", "A4 photo", 2, 1, {{20, 20, 190, 277}}, false);
    for (int i = 1; i <= 22; ++i)
      addTemplate("Cards.sdf", "Card " + std::to_string(i), 5, 2, {{10, 10, 91.6f, 142.4f}}, i == 1, i == 2 ? 1 : 0);
    // Without the program's module the templates are looked for in the
    // current folder.
    ASSERT_TRUE(SetCurrentDirectoryA(kTemplates));
    for (const char* photo : {kPhotoA, kPhotoB, kPhotoC})
      ASSERT_TRUE(center::testing::writePicture(photo, 300, 200, 100));
    setPrinter(1);
  }
  void TearDown() override {
    Close();
    GetDevModeHolder().SetPrinterDevMode(nullptr);
  }
  // The main window and the sheet with a blank page 0 and the album page,
  // on a thread of their own; the album page shown.
  void Open() {
    thread = std::make_unique<WindowThread>([this] {
      AfxOleInit();
      resources = std::make_unique<center::testing::CenterResources>();
      program = std::make_unique<CWinThread>();
      main.CreateEx(0, nullptr, "Center", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 460), nullptr, 0);
      program->m_pMainWnd = &main;
      sheet.AddPage(&blank);
      sheet.AddPage(&page);
      sheet.Create(&main, WS_CHILD | WS_VISIBLE);
      if (CTabCtrl* tabs = sheet.GetTabControl()) tabs->ShowWindow(SW_HIDE);
      sheet.SetActivePage(1);
    });
    ASSERT_NE(page.m_hWnd, nullptr);
  }
  void Close() {
    if (!thread) return;
    onPage([this] {
      sheet.DestroyWindow();
      main.DestroyWindow();
      program.reset();
      resources.reset();
    });
    thread.reset();
  }
  void onPage(const std::function<void()>& work) {
    ASSERT_TRUE(platform::user::runOnWindowThread(main.m_hWnd, work, 30000));
  }
  // Leaves the page for page 0 and comes back.
  void LeaveAndReturn() {
    onPage([this] { sheet.SetActivePage(0); });
    onPage([this] { sheet.SetActivePage(1); });
  }
  HWND Item(int id) { return ui.find(Query{}.withId(id).in(page.m_hWnd).includingHidden()); }
  bool Shown(int id) { return ui.isVisible(Item(id)); }
  bool Enabled(int id) { return ui.isEnabled(Item(id)); }
  std::string Description() { return ui.text(Item(2092)); }
  std::string PaperShown() { return ui.text(Item(2088)); }
  int PaperChosen() { return ui.selection(Item(2088)); }
  int TemplateChosen() {
    int chosen = -1;
    onPage([&] { chosen = static_cast<int>(::SendMessageA(Item(2076), CB_GETCURSEL, 0, 0)); });
    return chosen;
  }
  HWND Frame(int index) {
    HWND frame = nullptr;
    onPage([&] {
      if (CGUIFrameCtrl* f = page.GetAlbum().GetFrame(index)) frame = f->m_hWnd;
    });
    return frame;
  }
  // A person drags photos from the shell onto frame `index`.
  DWORD Drop(int index, const std::vector<std::string>& files) {
    HWND frame = Frame(index);
    RECT inside{};
    ::GetClientRect(frame, &inside);
    const DWORD effect =
        platform::ole::testing::dropFilesFromShell(ui, frame, POINT{inside.right / 2, inside.bottom / 2}, files);
    platform::user::waitForQueueToDrain(page.m_hWnd, 30000);
    onPage([] {});
    return effect;
  }
  CString FileOf(int frame) {
    CString name;
    onPage([&] {
      if (CGUIFrameCtrl* f = page.GetAlbum().GetFrame(frame)) f->GetFrameFileName(name);
    });
    return name;
  }
  template <typename T>
  T Ask(const std::function<T()>& question) {
    T answer{};
    onPage([&] { answer = question(); });
    return answer;
  }
  int CurrentPage() {
    return Ask<int>([&] { return page.GetAlbum().GetCurrentPage(); });
  }
  void Press(int id) {
    ui.click(Item(id));
    platform::user::waitForQueueToDrain(page.m_hWnd, 30000);
  }
  // A link takes the click on its picture.
  void Follow(int id) {
    // A click beside it first: a second click on the same spot would be a
    // double click.
    ui.clickAt(page.m_hWnd, POINT{2, 2});
    ui.clickAt(Item(id), POINT{5, 8});
    platform::user::waitForQueueToDrain(page.m_hWnd, 30000);
  }

  UiDriver ui;
  std::unique_ptr<center::testing::CenterResources> resources;
  std::unique_ptr<CWinThread> program;
  CWnd main;
  SheetDouble sheet;
  CPropertyPage blank{2256u};
  RecordingAlbumPage page;
  std::unique_ptr<WindowThread> thread;
};

TEST_F(AlbumPageTest, AFirstVisitShowsTheIntroViewWithThePlaceholderAndThePaperOfThePrinter) {
  Open();
  EXPECT_TRUE(Ask<BOOL>([&] { return page.IsIntroView(); }));
  EXPECT_FALSE(Shown(2074));
  for (int id : {2096, 2097, 2098, 2099}) EXPECT_TRUE(Shown(id)) << id;
  for (int id : {1012, 1013, 2016, 2077, 2078, 2169, 2170, 2171, 2172}) EXPECT_FALSE(Shown(id)) << id;
  EXPECT_EQ(Description(), "Choose a layout for the album's pages.");
  EXPECT_EQ(ui.checkState(Item(2099)), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_FALSE(Enabled(1011));
  // One entry without a text, the placeholder's picture, chosen.
  EXPECT_EQ(ui.items(Item(2076)), std::vector<std::string>{""});
  EXPECT_EQ(TemplateChosen(), 0);
  EXPECT_EQ(Ask<int>([&] { return page.GetTemplatePaper(); }), 0);
  EXPECT_EQ(Ask<short>([&] { return page.GetPaperCode(); }), 1);
  EXPECT_EQ(PaperChosen(), 0);
  EXPECT_EQ(galleryPicture(main.m_hWnd, "center-album-page-intro"), std::vector<std::string>{});
}

TEST_F(AlbumPageTest, TheTemplateListTakenInTheIntroViewShowsThePapersFirstTemplate) {
  Open();
  HWND inner = ui.find(Query::ofClass("ComboBox").in(Item(2076)).includingHidden());
  ASSERT_NE(inner, nullptr);
  ASSERT_TRUE(ui.focusOn(inner));
  platform::user::waitForQueueToDrain(page.m_hWnd, 30000);
  EXPECT_FALSE(Ask<BOOL>([&] { return page.IsIntroView(); }));
  EXPECT_EQ(ui.items(Item(2076)), (std::vector<std::string>{"Two photos", "Photo with a caption"}));
  EXPECT_EQ(TemplateChosen(), 0);
  EXPECT_EQ(Description(), "Two photos");
  EXPECT_TRUE(Shown(2074));
  EXPECT_EQ(Ask<int>([&] { return page.GetAlbum().GetNumberOfFrames(); }), 2);
  // Another entry chosen builds its template.
  ASSERT_TRUE(ui.select(Item(2076), 1));
  platform::user::waitForQueueToDrain(page.m_hWnd, 30000);
  EXPECT_EQ(Description(), "Photo with a caption");
}

TEST_F(AlbumPageTest, TheMainDialogsIndexChoosesAPaperOfThePhotoListAndATemplateOfIt) {
  Open();
  const struct {
    int index;
    int entry;
    std::string description;
    int templatePaper;
  } cases[] = {{164, 2, "Card 1", 2},
               {185, 2, "Card 22", 2},
               {0, 0, "Two photos", 0},
               {1, 0, "Photo with a caption", 0},
               {85, 1, "A4 photo", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    onPage([&] { page.SelectTemplateByIndex(c.index); });
    EXPECT_EQ(PaperChosen(), c.entry);
    EXPECT_EQ(Description(), c.description);
    EXPECT_EQ(Ask<int>([&] { return page.GetTemplatePaper(); }), c.templatePaper);
    EXPECT_FALSE(Ask<BOOL>([&] { return page.IsIntroView(); }));
    EXPECT_TRUE(Shown(2074));
    EXPECT_GT(Ask<int>([&] { return page.GetAlbum().GetNumberOfFrames(); }), 0);
  }
  // Outside the list's templates nothing changes.
  for (int index : {-1, 225, 1000}) {
    onPage([&] { page.SelectTemplateByIndex(index); });
    EXPECT_EQ(PaperChosen(), 1) << index;
    EXPECT_EQ(Description(), "A4 photo") << index;
  }
}

TEST_F(AlbumPageTest, ARememberedTemplateComesBackOnItsPaperAndOneWhosePaperIsGoneGivesTheIntro) {
  Open();
  // The box is the intro view's: ticked before a template is chosen.
  Press(2099);
  onPage([&] { page.SelectTemplateByIndex(185); });
  const std::string paper = PaperShown();
  LeaveAndReturn();
  EXPECT_EQ(std::string(CQZVTemplate::GetLastUsedTemplate()), "Card 22\\\\" + paper);
  EXPECT_FALSE(Ask<BOOL>([&] { return page.IsIntroView(); }));
  EXPECT_EQ(Description(), "Card 22");
  EXPECT_EQ(PaperChosen(), 2);
  EXPECT_EQ(TemplateChosen(), 21);
  EXPECT_EQ(ui.checkState(Item(2099)), static_cast<UINT>(BST_CHECKED));

  const CString gone[] = {"Card 22\\\\Tabloid", CString("No such layout\\\\") + paper.c_str(), "Card 22"};
  for (const CString& stored : gone) {
    SCOPED_TRACE(std::string(stored));
    onPage([this] { sheet.SetActivePage(0); });
    setLastTemplate(stored);
    onPage([this] { sheet.SetActivePage(1); });
    EXPECT_TRUE(Ask<BOOL>([&] { return page.IsIntroView(); }));
    EXPECT_EQ(Description(), "Choose a layout for the album's pages.");
  }
  // Leaving the intro view stores an empty template, the box ticked.
  EXPECT_EQ(ui.checkState(Item(2099)), static_cast<UINT>(BST_CHECKED));
  onPage([this] { sheet.SetActivePage(0); });
  EXPECT_EQ(std::string(CQZVTemplate::GetLastUsedTemplate()), "");
}

TEST_F(AlbumPageTest, DroppedPhotosFillTheFramesAndPrintNowAndNextFollowThem) {
  Open();
  onPage([&] { page.SelectTemplateByIndex(0); });
  EXPECT_FALSE(Enabled(1011));
  EXPECT_FALSE(Enabled(2171));
  EXPECT_NE(Drop(0, {kPhotoA}), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(FileOf(0), kPhotoA);
  EXPECT_TRUE(Enabled(1011));
  EXPECT_TRUE(Enabled(2171));
  EXPECT_EQ(Drop(1, {kPhotoB}), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(FileOf(1), kPhotoB);
  // The page stands above its page buttons, its frames on it.
  const RECT album = ui.screenRect(Item(2074));
  EXPECT_LE(album.bottom, ui.screenRect(Item(2169)).top);
  for (int frame : {0, 1}) {
    const RECT place = ui.screenRect(Frame(frame));
    EXPECT_TRUE(place.left >= album.left && place.top >= album.top && place.right <= album.right &&
                place.bottom <= album.bottom)
        << frame;
  }
  EXPECT_EQ(galleryPicture(main.m_hWnd, "center-album-page-filled"), std::vector<std::string>{});
  // Choosing a picture frame enables turning and clearing it.
  ui.click(Frame(0));
  platform::user::waitForQueueToDrain(page.m_hWnd, 30000);
  EXPECT_TRUE(Enabled(1012));
  EXPECT_TRUE(Enabled(1013));
  Follow(1013);
  EXPECT_EQ(FileOf(0), "");
  // To the next page and back: the counter and the page buttons follow.
  Press(2171);
  EXPECT_EQ(CurrentPage(), 2);
  EXPECT_EQ(ui.text(Item(2172)), "Page 2 of 2");
  EXPECT_TRUE(Enabled(2169));
  EXPECT_TRUE(Enabled(2170));
  // The last page is empty: no page after it.
  EXPECT_FALSE(Enabled(2171));
  Press(2169);
  EXPECT_EQ(CurrentPage(), 1);
  EXPECT_EQ(ui.text(Item(2172)), "Page 1 of 2");
  EXPECT_FALSE(Enabled(2169));
  EXPECT_EQ(FileOf(1), kPhotoB);
}

TEST_F(AlbumPageTest, OnPageTwentyNextStaysDisabledAfterAFrameIsFilled) {
  Open();
  onPage([&] { page.SelectTemplateByIndex(164); });  // one frame a page
  // Photos dropped beyond the frames of the page go to pages of their own.
  std::vector<std::string> many;
  for (int i = 0; i < 25; ++i) many.push_back(i % 2 ? kPhotoA : kPhotoB);
  Drop(0, many);
  EXPECT_EQ(Ask<int>([&] { return page.GetAlbum().GetTotalNumberOfPages(); }), 20);
  onPage([&] {
    while (page.GetAlbum().GetCurrentPage() < 20) page.GetAlbum().NextPage();
  });
  EXPECT_EQ(CurrentPage(), 20);
  EXPECT_FALSE(Enabled(2171));
  Follow(1013);  // nothing chosen: the frame stays
  ui.click(Frame(0));
  platform::user::waitForQueueToDrain(page.m_hWnd, 30000);
  Follow(1013);
  EXPECT_EQ(FileOf(0), "");
  Drop(0, {kPhotoC});
  EXPECT_EQ(FileOf(0), kPhotoC);
  EXPECT_FALSE(Enabled(2171));
}

TEST_F(AlbumPageTest, APaperChangeTheUserRefusesKeepsThePaperAndThePhotos) {
  Open();
  onPage([&] { page.SelectTemplateByIndex(0); });
  Drop(0, {kPhotoA});
  // A second page keeps the first in the album's pages.
  Press(2171);
  Press(2169);
  EXPECT_EQ(CurrentPage(), 1);
  // The album asks before it drops its pages.
  std::string asked;
  std::thread person([&] {
    HWND box = ui.waitForMessageBox();
    if (!box) return;
    asked = ui.messageBoxText(box);
    ui.answerMessageBox(box, IDNO);
  });
  ui.select(Item(2088), 1);
  person.join();
  platform::user::waitForQueueToDrain(page.m_hWnd, 30000);
  EXPECT_FALSE(asked.empty());
  EXPECT_EQ(PaperChosen(), 0);
  EXPECT_EQ(Ask<int>([&] { return page.GetTemplatePaper(); }), 0);
  EXPECT_EQ(Ask<short>([&] { return page.GetPaperCode(); }), 1);
  EXPECT_FLOAT_EQ(Ask<float>([&] { return page.GetPageHeight(); }), 11.0f);
  EXPECT_EQ(FileOf(0), kPhotoA);
  EXPECT_EQ(Description(), "Two photos");

  // Yes: the A4 templates, the pages dropped.
  std::thread yes([&] {
    HWND box = ui.waitForMessageBox();
    if (box) ui.answerMessageBox(box, IDYES);
  });
  ui.select(Item(2088), 1);
  yes.join();
  platform::user::waitForQueueToDrain(page.m_hWnd, 30000);
  EXPECT_EQ(Ask<int>([&] { return page.GetTemplatePaper(); }), 1);
  EXPECT_EQ(Description(), "A4 photo");
  EXPECT_EQ(Ask<int>([&] { return page.GetAlbum().GetTotalNumberOfPages(); }), 1);
  // A paper without templates: the text says so and nothing prints.
  ui.select(Item(2088), 3);
  platform::user::waitForQueueToDrain(page.m_hWnd, 30000);
  EXPECT_EQ(Description(), "No layout fits this paper. Choose another paper.");
  EXPECT_FALSE(Enabled(1011));
  EXPECT_FALSE(Enabled(2076));
}

TEST_F(AlbumPageTest, TheLayoutDialogChoosesTheKindOfTemplatesListed) {
  Open();
  onPage([&] { page.SelectTemplateByIndex(0); });
  std::thread person([&] {
    HWND dialog = ui.waitFor(Query::ofText("Album Layouts"));
    if (!dialog) return;
    ui.click(ui.child(dialog, 1014));
    ui.click(ui.child(dialog, IDOK));
  });
  onPage([&] { page.SendMessage(WM_COMMAND, MAKEWPARAM(2103, BN_CLICKED), 0); });
  person.join();
  EXPECT_EQ(Ask<int>([&] { return page.GetLayoutFilter(); }), 3);
  EXPECT_EQ(ui.items(Item(2076)), std::vector<std::string>{"Photo with a caption"});
  EXPECT_EQ(Description(), "Photo with a caption");
}

TEST_F(AlbumPageTest, PrintNowHandsTheFilledPagesInColourOnTheListsPaperToTheTemplatePrint) {
  Open();
  onPage([&] { page.SelectTemplateByIndex(165); });  // the borderless card
  Drop(0, {kPhotoA});
  Press(1011);
  onPage([] {});
  std::vector<PrintCall> prints = Ask<std::vector<PrintCall>>([&] { return page.prints; });
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].type, AIO_TASK_TEMPLATE_PRINT);
  EXPECT_TRUE(prints[0].run);
  EXPECT_EQ(prints[0].pages, 1);
  EXPECT_EQ(prints[0].framesFilled, std::vector<int>{1});
  // 4 x 6 in its borderless form, in colour.
  EXPECT_EQ(prints[0].paperCodes, std::vector<int>{301});
  EXPECT_EQ(prints[0].colour, 2);

  // The printed page is the album's now: the paper change asks first. The
  // card's photo stays in the first frame of the new layout; the two photos
  // dropped on the second fill it and a page of their own.
  std::thread person([&] {
    if (HWND box = ui.waitForMessageBox()) ui.answerMessageBox(box, IDYES);
  });
  onPage([&] { page.SelectTemplateByIndex(0); });
  person.join();
  EXPECT_EQ(FileOf(0), kPhotoA);
  Drop(1, {kPhotoB, kPhotoC});
  Press(1011);
  onPage([] {});
  prints = Ask<std::vector<PrintCall>>([&] { return page.prints; });
  ASSERT_EQ(prints.size(), 2u);
  EXPECT_EQ(prints[1].pages, 2);
  EXPECT_EQ(prints[1].framesFilled, (std::vector<int>{2, 1}));
  EXPECT_EQ(prints[1].paperCodes, (std::vector<int>{1, 1}));
}

TEST_F(AlbumPageTest, SavingThePageWritesThePictureAndACancelledOrImpossibleSaveLogsItsLine) {
  debugLogOn();
  Open();
  const std::string line = "Calling SaveDIBToFile from AlbumPage::OnAlbumPageSave failed";
  auto save = [&](const std::string& name, center::testing::SaveDialogSeen& seen) {
    center::testing::runAnsweringSaveDialog(
        [&] {
          ::SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(2016, BN_CLICKED), 0);
          return 0;
        },
        name, seen, name.empty() ? "center-album-page-save" : nullptr);
  };
  // No template: nothing to save, no dialog, the line.
  {
    center::testing::SaveDialogSeen seen;
    ::SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(2016, BN_CLICKED), 0);
    EXPECT_NE(logText().find(line), std::string::npos);
  }
  onPage([&] { page.SelectTemplateByIndex(0); });
  Drop(0, {kPhotoA});
  DeleteFileA("C:\\pnqtgui.log");
  center::testing::SaveDialogSeen cancelled;
  save("", cancelled);
  EXPECT_TRUE(cancelled.shown);
  EXPECT_EQ(cancelled.types.front(), "JPG(*.jpg)");
  EXPECT_EQ(cancelled.types.size(), 10u);
  EXPECT_NE(logText().find(line), std::string::npos);

  DeleteFileA("C:\\pnqtgui.log");
  center::testing::SaveDialogSeen saved;
  save("C:\\Photos\\album page.bmp", saved);
  EXPECT_TRUE(saved.shown);
  HGLOBAL written = center::testing::readBmp("C:\\Photos\\album page.bmp");
  ASSERT_NE(written, nullptr);
  EXPECT_GT(center::testing::dibWidth(written), 0);
  GlobalFree(written);
  EXPECT_EQ(logText().find(line), std::string::npos);
}

TEST_F(AlbumPageTest, AnotherPaperOfTheAdvancedSettingsBringsItsTemplates) {
  Open();
  onPage([&] { page.SelectTemplateByIndex(1); });
  // Cancelled: nothing changes.
  Follow(2057);
  EXPECT_EQ(Ask<int>([&] { return page.sheetKind; }), 4);
  EXPECT_EQ(Ask<short>([&] { return page.sheetOpenedOn; }), 1);
  EXPECT_EQ(Description(), "Photo with a caption");
  // A4 chosen: the A4 paper, its templates and its page.
  onPage([&] {
    page.sheetChooses = 9;
    page.sheetKind = 0;
  });
  Follow(2057);
  EXPECT_EQ(Ask<int>([&] { return page.sheetKind; }), 4);
  EXPECT_EQ(Ask<short>([&] { return page.GetPaperCode(); }), 9);
  EXPECT_EQ(Ask<int>([&] { return page.GetTemplatePaper(); }), 1);
  EXPECT_EQ(PaperChosen(), 1);
  EXPECT_FLOAT_EQ(Ask<float>([&] { return page.GetPageWidth(); }), 8.2677f);
  EXPECT_EQ(Description(), "A4 photo");
}

TEST_F(AlbumPageTest, TheMainDialogsTaskButtonsStayEnabledThroughTemplateChanges) {
  Open();
  onPage([&] { page.SelectTemplateByIndex(0); });
  // A new template disables turning and clearing until a frame is chosen.
  EXPECT_FALSE(Enabled(1012));
  EXPECT_FALSE(Enabled(1013));
  onPage([&] { page.EnableTaskButtons(); });
  EXPECT_TRUE(Enabled(1011));
  EXPECT_TRUE(Enabled(1012));
  EXPECT_TRUE(Enabled(1013));
  onPage([&] { page.SelectTemplateByIndex(1); });
  EXPECT_TRUE(Enabled(1012));
  EXPECT_TRUE(Enabled(1013));
  // A text frame chosen leaves them enabled too.
  ui.click(Frame(1));
  platform::user::waitForQueueToDrain(page.m_hWnd, 30000);
  EXPECT_TRUE(Enabled(1012));
}

TEST_F(AlbumPageTest, BackClearsTheAlbumAndGoesBack) {
  Open();
  onPage([&] { page.SelectTemplateByIndex(0); });
  Press(1010);
  EXPECT_EQ(Ask<int>([&] { return sheet.goBackCalls; }), 1);
  EXPECT_EQ(Ask<int>([&] { return page.GetAlbum().GetNumberOfFrames(); }), 0);
}

TEST(AlbumPaperTest, PaperCodesGiveTheirTemplatePaperAndPageSize) {
  const struct {
    short code;
    int index;
    float width, height;
    int listIndex;
  } cases[] = {{1, 0, 8.5f, 11, 0},
               {296, 0, 8.5f, 11, 0},
               {9, 1, 8.2677f, 11.6929f, 1},
               {297, 1, 8.2677f, 11.6929f, 0},
               {258, 2, 4, 6, 2},
               {301, 2, 4, 6, 0},
               {307, 3, 5, 7, 3},
               {306, 4, 3.5f, 5, 4},
               {11, 5, 5.8268f, 8.2677f, 5},
               {266, 6, 4.1339f, 5.8465f, 6},
               {271, 7, 3.937f, 5.8268f, 7},
               {300, 7, 3.937f, 5.8268f, 0},
               {294, 8, 3.5039f, 5, 8},
               {295, 9, 5, 7.0079f, 9},
               {305, 9, 5, 7.0079f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const AlbumPage::TemplatePaper fromPrinter = AlbumPage::PaperOfDevModeCode(c.code);
    EXPECT_EQ(fromPrinter.index, c.index);
    EXPECT_FLOAT_EQ(fromPrinter.width, c.width);
    EXPECT_FLOAT_EQ(fromPrinter.height, c.height);
    // The paper list's codes count by a row's first code alone.
    EXPECT_EQ(AlbumPage::PaperOfListCode(c.code).index, c.listIndex);
  }
  EXPECT_FLOAT_EQ(AlbumPage::PaperOfListCode(5).height, 11.0f);
}

}  // namespace
}  // namespace album_page_test
