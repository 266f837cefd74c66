#include "ui/prefs/core/CSavedSettingsMenu.h"

#include "ui/prefs/core/Mnemonic.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPMainSheetView.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/util/CMenuButton.h"

#include <string>

namespace {

// The entries in navigator order: save, delete, the default set, slots 2 to 6.
constexpr UINT kEntryIds[CSavedSettingsMenu::kEntries] = {IDC_SAVED_SAVE,      IDC_SAVED_DELETE,    IDC_SAVED_DEFAULT,
                                                          IDC_SAVED_SLOT2,     IDC_SAVED_SLOT2 + 1, IDC_SAVED_SLOT2 + 2,
                                                          IDC_SAVED_SLOT2 + 3, IDC_SAVED_SLOT2 + 4};
// The labels beside the default set and slots 2 to 6.
constexpr UINT kLabelIds[1 + PPSavedSettings::kSlotCount] = {IDC_SAVED_DEFAULT_LABEL, 5257, 5345, 5346, 5347, 5348};
constexpr int kFirstSlotEntry = 3;
constexpr int kSaveCommand = 0;
constexpr int kDeleteCommand = 1;
constexpr int kCloseCommand = 2;

}  // namespace

BEGIN_MESSAGE_MAP(CSavedSettingsMenu, CDialog)
ON_STN_CLICKED(IDC_SAVED_SAVE, OnSaveSettings)
ON_STN_CLICKED(IDC_SAVED_DELETE, OnDeleteSettings)
ON_STN_CLICKED(IDC_SAVED_DEFAULT, OnLoadDefault)
ON_CONTROL_RANGE(STN_CLICKED, IDC_SAVED_SLOT2, IDC_SAVED_SLOT2 + PPSavedSettings::kSlotCount - 1, OnLoadSlot)
ON_WM_ACTIVATE()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CSavedSettingsMenu::CSavedSettingsMenu() = default;

void CSavedSettingsMenu::SetOwners(PPDevModeManager* manager, CMenuButton* button, PPMainSheetView* view) {
  m_pManager = manager;
  m_pButton = button;
  m_pView = view;
  m_navigator.Reset();
}

BOOL CSavedSettingsMenu::OnInitDialog() {
  CDialog::OnInitDialog();
  CString empty;
  empty.LoadString(IDS_EMPTY_SLOT);
  m_letters.clear();
  const std::pair<int, int> lettered[] = {
      {IDC_SAVED_SAVE, kSaveCommand}, {IDC_SAVED_DELETE, kDeleteCommand}, {IDCANCEL, kCloseCommand}};
  for (const auto& [id, command] : lettered) {
    CString text;
    GetDlgItemText(id, text);
    if (const char letter = MnemonicOf(text)) m_letters.emplace_back(letter, command);
  }
  for (int i = 0; i < kEntries; ++i) m_entries[i].SubclassDlgItem(kEntryIds[i], this);
  PPSavedSettings::Slots slots;
  if (m_pManager) PPSavedSettings(*m_pManager).NamePass(slots);
  for (int i = 0; i < PPSavedSettings::kSlotCount; ++i) {
    const bool inUse = slots[i].InUse();
    m_entries[kFirstSlotEntry + i].SetWindowText(inUse ? slots[i].name : empty);
    m_entries[kFirstSlotEntry + i].EnableWindow(inUse);
    if (CWnd* label = GetDlgItem(static_cast<int>(kLabelIds[1 + i]))) label->EnableWindow(inUse);
  }
  m_navigator.Init(empty);
  for (int i = 0; i < kEntries; ++i) m_navigator.ConnectMenuItem(&m_entries[i], m_hWnd, i);
  m_bHiding = false;
  return TRUE;
}

// The panel appears whole under its button: it is placed by the main
// dialog, and its first entry waits for the keyboard.
void CSavedSettingsMenu::ShowAnimated() {
  ShowWindow(SW_SHOW);
  SetActiveWindow();
  m_navigator.Recall();
}

void CSavedSettingsMenu::HideAnimated() {
  if (m_bHiding || !m_hWnd) return;
  m_bHiding = true;
  for (Cstatbk& entry : m_entries) entry.Unhighlight();
  ShowWindow(SW_HIDE);
  RaiseButton();
  m_bHiding = false;
}

void CSavedSettingsMenu::RaiseButton() {
  if (m_pButton) m_pButton->RaiseButton(TRUE);
}

void CSavedSettingsMenu::OnActivate(UINT state, CWnd*, BOOL) {
  Default();
  if (state == WA_INACTIVE) HideAnimated();
}

HBRUSH CSavedSettingsMenu::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  if (kind == CTLCOLOR_DLG) return static_cast<HBRUSH>(m_face);
  if (kind == CTLCOLOR_STATIC) {
    dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(m_face);
  }
  return CDialog::OnCtlColor(dc, window, kind);
}

BOOL CSavedSettingsMenu::PreTranslateMessage(MSG* message) {
  const bool hover = message->message == WM_COMMAND && message->wParam == Cstatbk::kHoverNotice;
  if (message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE) {
    HideAnimated();
    return TRUE;
  }
  if (message->message != WM_KEYDOWN && !hover) return CDialog::PreTranslateMessage(message);
  const CNavigator::NAV result = m_navigator.Navigate(message);
  switch (result.code) {
    case CNavigator::Activate:
      if (result.index >= 0 && result.index < kEntries) RunEntry(result.index);
      return TRUE;
    case CNavigator::Letter:
      return OnMenuKey(static_cast<UINT>(message->wParam)) ? TRUE : FALSE;
    case CNavigator::Moved:
    case CNavigator::Hovered:
      return TRUE;
    default:
      return CDialog::PreTranslateMessage(message);
  }
}

bool CSavedSettingsMenu::OnMenuKey(UINT key) {
  for (const auto& [letter, command] : m_letters) {
    if (key != static_cast<UINT>(static_cast<unsigned char>(letter))) continue;
    if (command == kSaveCommand) OnSaveSettings();
    else if (command == kDeleteCommand) OnDeleteSettings();
    else HideAnimated();
    return true;
  }
  if (key == '1') {
    OnLoadDefault();
    return true;
  }
  if (key >= '2' && key <= '6') {
    const int entry = kFirstSlotEntry + static_cast<int>(key - '2');
    if (!m_entries[entry].IsWindowEnabled()) return false;
    RunEntry(entry);
    return true;
  }
  return false;
}

void CSavedSettingsMenu::RunEntry(int index) {
  if (index == 0) OnSaveSettings();
  else if (index == 1) OnDeleteSettings();
  else if (index == 2) OnLoadDefault();
  else OnLoadSlot(IDC_SAVED_SLOT2 + static_cast<UINT>(index - kFirstSlotEntry));
}

void CSavedSettingsMenu::CloseForCommand() {
  m_bHiding = true;
  DestroyWindow();
  m_bHiding = false;
  RaiseButton();
}

void CSavedSettingsMenu::OnSaveSettings() {
  m_saveDialog.SetManager(m_pManager);
  CloseForCommand();
  m_saveDialog.DoModal();
}

void CSavedSettingsMenu::OnDeleteSettings() {
  m_deleteDialog.SetManager(m_pManager);
  CloseForCommand();
  m_deleteDialog.DoModal();
}

void CSavedSettingsMenu::OnLoadDefault() {
  CloseForCommand();
  if (m_pManager) PPSavedSettings(*m_pManager).LoadDefault(m_pView);
}

void CSavedSettingsMenu::OnLoadSlot(UINT id) {
  const int slot = PPSavedSettings::kFirstSlot + static_cast<int>(id - IDC_SAVED_SLOT2);
  CloseForCommand();
  if (!m_pManager) return;
  // The set could not be taken: the settings stay as they were.
  if (PPSavedSettings(*m_pManager).Load(slot, m_pView) != ERROR_SUCCESS)
    ::MessageBoxA(nullptr, "CAUGHT", nullptr, MB_OK);
}
