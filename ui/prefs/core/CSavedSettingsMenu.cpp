/*
 * Fills the saved-settings panel and carries out its entries. OnInitDialog collects the letters,
 * takes over the controls, reads the slot names and connects the entries to the navigator in the
 * index order that RunEntry expects. Clicks come in through the message map and keys through
 * OnMenuKey or RunEntry, and both end in the same four handlers. A handler closes the panel before
 * it runs a dialog or loads a set; the two dialogs are members, so they outlast the panel's
 * window.
 */
#include "ui/prefs/core/CSavedSettingsMenu.h"

#include "ui/prefs/core/Mnemonic.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPMainSheetView.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/PrefsResources.h"

#include <string>

namespace {

// The entries in navigator order: save, delete, the default set, slots 2 to 6.
constexpr UINT kEntryIds[CSavedSettingsMenu::kEntries] = {IDC_SAVED_SAVE,      IDC_SAVED_DELETE,    IDC_SAVED_DEFAULT,
                                                          IDC_SAVED_SLOT2,     IDC_SAVED_SLOT2 + 1, IDC_SAVED_SLOT2 + 2,
                                                          IDC_SAVED_SLOT2 + 3, IDC_SAVED_SLOT2 + 4};
// The labels beside the default set and slots 2 to 6.
constexpr UINT kLabelIds[1 + PPSavedSettings::kSlotCount] = {IDC_SAVED_DEFAULT_LABEL, 5257, 5345, 5346, 5347, 5348};
// Entry 3 is the first slot, so element i of the slot list belongs to entry 3 + i.
constexpr int kFirstSlotEntry = 3;
// These numbers are stored with the letters and are not entry indexes: 2 closes the panel here,
// while entry 2 loads the default set.
constexpr int kSaveCommand = 0;
constexpr int kDeleteCommand = 1;
constexpr int kCloseCommand = 2;

}  // namespace

BEGIN_MESSAGE_MAP(CSavedSettingsMenu, CDropDownMenu)
ON_STN_CLICKED(IDC_SAVED_SAVE, OnSaveSettings)
ON_COMMAND(IDC_SAVED_SAVE_ICON, OnSaveSettings)
ON_STN_CLICKED(IDC_SAVED_DELETE, OnDeleteSettings)
ON_COMMAND(IDC_SAVED_DELETE_ICON, OnDeleteSettings)
ON_STN_CLICKED(IDC_SAVED_DEFAULT, OnLoadDefault)
ON_CONTROL_RANGE(STN_CLICKED, IDC_SAVED_SLOT2, IDC_SAVED_SLOT2 + PPSavedSettings::kSlotCount - 1, OnLoadSlot)
END_MESSAGE_MAP()

CSavedSettingsMenu::CSavedSettingsMenu() = default;

// To be called before the window is created, since OnInitDialog reads the slot names through the
// manager.
void CSavedSettingsMenu::SetOwners(PPDevModeManager* manager, CMenuButton* button, PPMainSheetView* view) {
  m_pManager = manager;
  m_pView = view;
  SetButton(button);
}

BOOL CSavedSettingsMenu::OnInitDialog() {
  CDialog::OnInitDialog();
  CString empty;
  empty.LoadString(IDS_EMPTY_SLOT);
  // The object outlives its window, so letters from the previous opening have to go first.
  m_letters.clear();
  const std::pair<int, int> lettered[] = {
      {IDC_SAVED_SAVE, kSaveCommand}, {IDC_SAVED_DELETE, kDeleteCommand}, {IDCANCEL, kCloseCommand}};
  for (const auto& [id, command] : lettered) {
    CString text;
    GetDlgItemText(id, text);
    if (const char letter = MnemonicOf(text)) m_letters.emplace_back(letter, command);
  }
  for (int i = 0; i < kEntries; ++i) m_entries[i].SubclassDlgItem(kEntryIds[i], this);
  SkinCloseButton();
  const HINSTANCE bitmaps = PrefsLibrary::Instance().BitmapLibrary();
  // If the dialog has no such control, the icon gets no window and PaintPictures passes over it.
  if (m_saveIcon.SubclassDlgItem(IDC_SAVED_SAVE_ICON, this))
    m_saveIcon.Initialize(bitmaps, IDB_SAVED_SAVE, IDB_SAVED_SAVE, 0x00FF00, 0);
  if (m_deleteIcon.SubclassDlgItem(IDC_SAVED_DELETE_ICON, this))
    m_deleteIcon.Initialize(bitmaps, IDB_SAVED_DELETE, IDB_SAVED_DELETE, 0x00FF00, 0);
  PPSavedSettings::Slots slots;
  if (m_pManager) PPSavedSettings(*m_pManager).NamePass(slots);
  for (int i = 0; i < PPSavedSettings::kSlotCount; ++i) {
    const bool inUse = slots[i].InUse();
    m_entries[kFirstSlotEntry + i].SetWindowText(inUse ? slots[i].name : empty);
    m_entries[kFirstSlotEntry + i].EnableWindow(inUse);
    // Label 0 belongs to the default set, hence the 1 + i. For i = 2, which is slot 4, the entry
    // is 5 and the label is 5346.
    if (CWnd* label = GetDlgItem(static_cast<int>(kLabelIds[1 + i]))) label->EnableWindow(inUse);
  }
  m_navigator.Init(empty);
  for (int i = 0; i < kEntries; ++i) m_navigator.ConnectMenuItem(&m_entries[i], m_hWnd, i);
  return TRUE;
}

void CSavedSettingsMenu::PaintPictures(CDC* dc) {
  for (CGUIButton* icon : {&m_saveIcon, &m_deleteIcon})
    if (icon->m_hWnd) icon->DrawButton(dc);
}

bool CSavedSettingsMenu::OnMenuKey(UINT key) {
  for (const auto& [letter, command] : m_letters) {
    // The cast through unsigned char matters for letters above 127: a signed char would turn into
    // a huge UINT and match no key.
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
    // An empty slot's digit is reported as not handled, unlike that of a slot in use.
    if (!m_entries[entry].IsWindowEnabled()) return false;
    RunEntry(entry);
    return true;
  }
  return false;
}

// Indexes from 3 up are turned back into control ids, so that keys and clicks share OnLoadSlot:
// index 7 gives IDC_SAVED_SLOT2 + 4, which is slot 6.
void CSavedSettingsMenu::RunEntry(int index) {
  if (index == 0) OnSaveSettings();
  else if (index == 1) OnDeleteSettings();
  else if (index == 2) OnLoadDefault();
  else OnLoadSlot(IDC_SAVED_SLOT2 + static_cast<UINT>(index - kFirstSlotEntry));
}

void CSavedSettingsMenu::OnSaveSettings() {
  // The dialog reads its names through this manager when it opens, so the manager is set before
  // DoModal.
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
  // The slot number is worked out from the id alone and does not need the panel's window, which
  // the next line closes.
  const int slot = PPSavedSettings::kFirstSlot + static_cast<int>(id - IDC_SAVED_SLOT2);
  CloseForCommand();
  if (!m_pManager) return;
  // The set could not be taken: the settings stay as they were.
  if (PPSavedSettings(*m_pManager).Load(slot, m_pView) != ERROR_SUCCESS)
    ::MessageBoxA(nullptr, "CAUGHT", nullptr, MB_OK);
}

