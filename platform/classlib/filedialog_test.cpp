// CFileDialog over the system's file dialogs, driven as a person would: the
// Explorer look with a template of the module and the virtual functions it
// calls, the old look with a whole template and a message map, the plain
// dialog's answers.
#include "platform/classlib/classlib.h"
#include "platform/classlib/testing/ids.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

namespace {

constexpr int kNameBox = 0x0480;
constexpr int kFiles = 0x0460;
constexpr int kFolders = 0x0461;
constexpr int kTypes = 0x0470;
constexpr int kDrives = 0x0471;

INT_PTR runModal(CDialog& dialog, const std::function<void(UiDriver&)>& drive) {
  return platform::user::testing::shownWhileDriven<INT_PTR>([&dialog] { return dialog.DoModal(); }, drive);
}

void makeFile(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  CloseHandle(file);
}

void enterName(UiDriver& ui, HWND dialog, const std::string& name) {
  HWND box = ui.child(dialog, kNameBox);
  ui.focusOn(box);
  SendMessageA(box, EM_SETSEL, 0, -1);
  ui.type(box, name);
  ui.pressKey(box, VK_RETURN);
}

class ClassFileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDirectoryA("C:\\Docs", nullptr));
    ASSERT_TRUE(CreateDirectoryA("C:\\Docs\\Letters", nullptr));
    makeFile("C:\\Docs\\report.txt");
    makeFile("C:\\Docs\\photo.jpg");
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
  }
};

// A save dialog with a check box of its own below the standard controls.
class SaveWithCopy : public CFileDialog {
 public:
  SaveWithCopy()
      : CFileDialog(FALSE, "txt", "draft", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLETEMPLATE,
                    "Text (*.txt)|*.txt|All files (*.*)|*.*||") {
    m_ofn.lpTemplateName = MAKEINTRESOURCEA(IDD_FILE_OPTIONS);
    m_ofn.lpstrInitialDir = "C:\\Docs";
  }
  int m_keep = 0;
  std::vector<std::string> events;
  int refusals = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, IDC_DUPLEX, m_keep); }
  void OnInitDone() override {
    events.push_back("init done");
    SetControlText(IDOK, "&Keep");
  }
  void OnFolderChange() override { events.push_back("folder " + GetFolderPath().str()); }
  void OnFileNameChange() override { events.push_back("selection " + GetPathName().str()); }
  void OnTypeChange() override { events.push_back("type " + std::to_string(m_ofn.nFilterIndex)); }
  BOOL OnFileNameOK() override {
    UpdateData(TRUE);
    events.push_back("ok " + GetPathName().str() + (m_keep ? " kept" : ""));
    return refusals-- > 0;
  }
};

TEST_F(ClassFileDialogTest, TheExplorerLookCallsTheObjectAndItsTemplateExchangesData) {
  SaveWithCopy dialog;
  const INT_PTR result = runModal(dialog, [&dialog](UiDriver& ui) {
    HWND window = ui.waitFor(Query::ofText("Save As"));
    ASSERT_NE(window, nullptr);
    // The object holds the template's child dialog, whose parent is the dialog.
    EXPECT_EQ(GetParent(dialog.m_hWnd), window);
    EXPECT_EQ(ui.text(ui.child(window, IDOK)), "&Keep");
    EXPECT_EQ(ui.text(ui.child(window, kNameBox)), "draft");
    ui.select(ui.child(window, kTypes), 1);
    ui.select(ui.child(window, kFiles), 2);
    ui.click(ui.find(Query::ofText("&Keep a copy").in(window)));
    ui.click(ui.child(window, IDOK));
    HWND box = ui.waitForMessageBox();
    ASSERT_NE(box, nullptr);
    ui.answerMessageBox(box, IDYES);
    EXPECT_TRUE(ui.isVisible(window));
    enterName(ui, window, "fresh");
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.events, (std::vector<std::string>{
                               "init done",
                               "folder C:\\Docs",
                               "type 2",
                               "selection C:\\Docs\\report.txt",
                               "ok C:\\Docs\\report.txt kept",
                               "ok C:\\Docs\\fresh.txt kept",
                           }));
  EXPECT_STREQ(dialog.GetPathName(), "C:\\Docs\\fresh.txt");
  EXPECT_STREQ(dialog.GetFileName(), "fresh.txt");
  EXPECT_STREQ(dialog.GetFileExt(), "txt");
  EXPECT_STREQ(dialog.GetFileTitle(), "fresh");
  EXPECT_STREQ(dialog.GetFolderPath(), "C:\\Docs");
  EXPECT_EQ(dialog.m_keep, 1);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

// The old look with a whole template that picks a folder: what the person
// typed or the drive the box shows.
class FolderPick : public CFileDialog {
 public:
  FolderPick() : CFileDialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT) {
    m_ofn.Flags = OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_NOVALIDATE | OFN_PATHMUSTEXIST;
    m_ofn.lpTemplateName = MAKEINTRESOURCEA(IDD_FOLDER_PICK);
    m_ofn.lpstrTitle = "Choose";
    m_ofn.lpstrInitialDir = "C:\\Docs";
  }
  CString m_folder;
  std::vector<std::string> boxes;

 protected:
  BOOL OnInitDialog() override {
    CFileDialog::OnInitDialog();
    SetDlgItemText(kNameBox, "");
    return TRUE;
  }
  void OnOK() override {
    CString drive;
    GetDlgItemText(kDrives, drive);
    m_folder = drive.Left(2);
    CDialog::OnOK();
  }
  void OnLBSelChangedNotify(UINT box, UINT item, UINT code) override {
    boxes.push_back(std::to_string(box) + " " + std::to_string(item) + " " + std::to_string(code));
  }
  afx_msg void OnNameChange() { GetDlgItemText(kNameBox, m_folder); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FolderPick, CFileDialog)
ON_EN_CHANGE(kNameBox, OnNameChange)
END_MESSAGE_MAP()

TEST_F(ClassFileDialogTest, AnOldLookTemplateRunsWithTheObjectsMessageMapAndEndsOnItsOk) {
  FolderPick pick;
  INT_PTR result = runModal(pick, [](UiDriver& ui) {
    HWND window = ui.waitFor(Query::ofText("Choose"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ui.text(ui.child(window, kNameBox)), "");
    HWND folders = ui.child(window, kFolders);
    EXPECT_EQ(ui.items(folders), (std::vector<std::string>{"C:\\", "Docs", "Letters"}));
    ui.select(folders, 2);
    // OK is the object's: it ends the dialog without opening the folder.
    ui.click(ui.child(window, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_STREQ(pick.m_folder, "c:");
  EXPECT_EQ(pick.boxes, std::vector<std::string>{std::to_string(kFolders) + " 2 0"});

  FolderPick typed;
  result = runModal(typed, [](UiDriver& ui) {
    HWND window = ui.waitFor(Query::ofText("Choose"));
    ASSERT_NE(window, nullptr);
    ui.type(ui.child(window, kNameBox), "D:\\Photos");
    ui.click(ui.child(window, IDCANCEL));
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_STREQ(typed.m_folder, "D:\\Photos");
}

TEST_F(ClassFileDialogTest, ThePlainDialogAnswersTheChosenFileOrCancel) {
  CFileDialog open(TRUE, nullptr, "C:\\Docs\\*.jpg", OFN_FILEMUSTEXIST);
  EXPECT_EQ(
      runModal(open,
               [](UiDriver& ui) {
                 HWND window = ui.waitFor(Query::ofText("Open"));
                 ASSERT_NE(window, nullptr);
                 EXPECT_EQ(ui.items(ui.child(window, kFiles)), (std::vector<std::string>{"Letters", "photo.jpg"}));
                 ui.select(ui.child(window, kFiles), 1);
                 ui.click(ui.child(window, IDOK));
               }),
      IDOK);
  EXPECT_STREQ(open.GetPathName(), "C:\\Docs\\photo.jpg");
  EXPECT_FALSE(open.GetReadOnlyPref());

  CFileDialog cancelled(TRUE);
  EXPECT_EQ(runModal(cancelled,
                     [](UiDriver& ui) {
                       HWND window = ui.waitFor(Query::ofText("Open"));
                       ASSERT_NE(window, nullptr);
                       ui.pressKey(window, VK_ESCAPE);
                     }),
            IDCANCEL);
  EXPECT_STREQ(cancelled.GetPathName(), "");
}

}  // namespace

namespace {

TEST(ColorDialogTest, TheFirstColourIsChosenAndAddedCustomColoursStayForTheNextDialog) {
  CColorDialog dialog(RGB(0, 0, 255), CC_FULLOPEN);
  const INT_PTR result = runModal(dialog, [](UiDriver& ui) {
    HWND window = ui.waitFor(Query::ofText("Color"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ui.text(ui.child(window, COLOR_BLUE)), "255");
    HWND red = ui.child(window, COLOR_RED);
    ui.focusOn(red);
    SendMessageA(red, EM_SETSEL, 0, -1);
    ui.type(red, "10");
    ui.click(ui.child(window, COLOR_ADD));
    ui.click(ui.child(window, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.GetColor(), RGB(10, 0, 255));
  EXPECT_EQ(CColorDialog::GetSavedCustomColors()[0], RGB(10, 0, 255));
  EXPECT_EQ(CColorDialog(RGB(1, 1, 1)).m_cc.lpCustColors, CColorDialog::GetSavedCustomColors());
}

}  // namespace
