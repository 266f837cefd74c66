// Page 5 of the utility window: the printer's less common settings and
// tools. The two-way communication switch, the DOS printing settings (on
// the Windows 9x line for a local printer), the job status options, the
// network settings, web update, the version dialog, the usage-data
// participation, the software link, the ink gauges and the footer; the
// edition's options, the port, the locale and the system choose which show.
#pragma once

#include "ui/util/CDataRetriever.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/JSWOptionsDlg.h"
#include "ui/util/transbkstatic.h"
#include "ui/utility/settings/CXKUSettingsPage.h"

class CCatsWizardSheet;

// Whether the DOS printing entry shows: a local port (not 3, 5, 6, 7 or 9),
// not a Japanese locale, the Windows 9x line and an edition that supports
// it.
bool DosPrintingOffered(DWORD portType, const char* localeId, bool windowsNT, bool editionSupports);

class CXKUAdvancedPage : public CXKUSettingsPage {
 public:
  DECLARE_DYNCREATE(CXKUAdvancedPage)
  static constexpr UINT kTemplate = 6069;

  CXKUAdvancedPage();
  ~CXKUAdvancedPage() override;

  BOOL m_bBidiOn = 1;
  int m_nParticipation = 0;
  int m_nLanguage = 0;
  char m_szLocaleId[10] = {};
  char m_szLanguageName[50] = {};
  JSWOptionsDlg m_JswOptionsDlg;
  CGUIButton m_btnDos;
  CGUIButton m_btnJobStatus;
  CGUIButton m_btnWebUpdate;
  CGUIButton m_btnNetwork;
  CGUIButton m_btnVersion;
  CGUIButton m_btnParticipation;
  transbkstatic m_LinkLabel;  // 6040
  transbkstatic m_Title;      // 6041
  transbkstatic m_NetworkHeading;        // 6168
  transbkstatic m_OptionsHeading;        // 6169
  transbkstatic m_CommunicationHeading;  // 6175
  transbkstatic m_TwoWayNote;            // 6180
  transbkstatic m_JobStatusLabel;        // 6176
  transbkstatic m_DosLabel;              // 6178
  transbkstatic m_NetworkLabel;          // 6179
  transbkstatic m_WebUpdateLabel;        // 6177
  transbkstatic m_ParticipationState;    // 7108
  CGUIUrlLink m_SoftwareLink;
  CButton m_TwoWayBox;
  CTransStaticBmp m_FramePicture;  // 6013
  CTransStaticBmp m_LogoPicture;   // 6161
  CDataRetriever m_DataRetriever;
  CCatsWizardSheet* m_pCatsSheet = nullptr;
  int m_nPaintedParticipation = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override { return TRUE; }
  BOOL OnPageCommand(UINT id) override;
  void DrawPage(CDC* memory) override;

 private:
  void ShowParticipation(int level);
  void OnTwoWaySwitch();
  void OnWebUpdate();
  void OnJobStatusOptions();
  void OnVersion();
  void OnParticipation();
  void OnDosSettings();
  void OnNetworkSettings();
  bool DosOffered();
  // Shows or hides the DOS entry; whether it shows.
  bool ArrangeDosEntry();
};
