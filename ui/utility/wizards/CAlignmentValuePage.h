// What the alignment value pages share: values bound to two-character edit
// fields with spin controls and ranges, each starting from its field of the
// utility window's alignment record (a stored value out of range gives the
// field's default), the corrections made as the focus leaves a field, and
// the checks Done makes before anything reaches the record.
#pragma once

#include "ui/util/HostRecords.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"

#include <optional>
#include <vector>

class CXKUTabDlg;

struct AlignValueField {
  UINT edit;
  UINT spin;
  int low;
  int high;
  int fallback;              // the default
  DWORD ALIGNINFO::*stored;  // where the value comes from and goes
};

// The text that replaces a field's `text` as the focus leaves it (empty
// gives the default, a negative number or "00" gives "0", a number past
// `high` gives `high`); nothing when the text stands.
std::optional<CString> CorrectedFieldText(const CString& text, int fallback, int high);

// The stored value when it lies in [low, high], else the default; negative
// values are read as the large unsigned numbers they are stored as.
int StartingValue(DWORD stored, int low, int high, int fallback);

class CAlignmentValuePage : public CSkinnedWizardPage {
 public:
  DECLARE_DYNAMIC(CAlignmentValuePage)
  ~CAlignmentValuePage() override;

  int Value(std::size_t index) const { return m_values[index]; }

 protected:
  // `validateOnFocusLoss`: the corrections run on the field the focus
  // leaves and on every field after it. `keyFilters` beside Enter's.
  CAlignmentValuePage(UINT templateId, std::vector<AlignValueField> fields, bool validateOnFocusLoss,
                      unsigned keyFilters = kCtrlFilter);

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Done's checks: the printer is ready (unless `askPrinter` is false),
  // the data exchange took every text (else the class library has told
  // the user), no field is empty and each value is in its range. The
  // utility window to store into, or null to keep the user on the page.
  CXKUTabDlg* TakeValues(bool askPrinter = true);
  // Sends the window's alignment record and ends the wizard with `result`.
  void SendValuesAndClose(CXKUTabDlg& window, int result);
  // Writes each value to its field of the window's alignment record.
  void StoreValues(ALIGNINFO& record) const;
  // Changes a field's range (the single-cartridge page decides at set-up).
  void SetFieldRange(std::size_t index, int low, int high, int fallback);

  std::vector<AlignValueField> m_fields;
  std::vector<int> m_values;

 private:
  void CorrectFrom(std::size_t index);
  bool m_bValidateOnFocusLoss;
};
