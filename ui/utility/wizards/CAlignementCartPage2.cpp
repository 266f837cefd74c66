#include "ui/utility/wizards/CAlignementCartPage2.h"

#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/AlignmentPageSupport.h"
#include "ui/utility/wizards/InkCarrier.h"

IMPLEMENT_DYNAMIC(CAlignementCartPage2, CAlignmentValuePage)

BEGIN_MESSAGE_MAP(CAlignementCartPage2, CAlignmentValuePage)
ON_COMMAND(6090, OnDoneButton)
ON_COMMAND(6000, OnCancelButton)
ON_COMMAND(6003, OnHelpButton)
ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

std::vector<AlignValueField> fieldsOf(bool photo) {
  if (photo)
    return {{1096, 1132, 0, 14, 7, &ALIGNINFO::iAlign7},
            {1099, 1135, 0, 14, 7, &ALIGNINFO::iAlign8},
            {1098, 1134, 0, 20, 10, &ALIGNINFO::iAlign9},
            {1097, 1133, 0, 20, 10, &ALIGNINFO::iAlign10}};
  return {{1096, 1132, 0, 14, 7, &ALIGNINFO::iAlign1},
          {1099, 1135, 0, 14, 7, &ALIGNINFO::iAlign2},
          {1098, 1134, 0, 20, 10, &ALIGNINFO::iAlign5},
          {1097, 1133, 0, 20, 10, &ALIGNINFO::iAlign6}};
}

}  // namespace

CAlignementCartPage2::CAlignementCartPage2() : CAlignementCartPage2(false) {}

CAlignementCartPage2::CAlignementCartPage2(bool photo)
    : CAlignmentValuePage(photo ? 6239u : kTemplate, fieldsOf(photo), true), m_bPhoto(photo) {}

CAlignementCartPage2::~CAlignementCartPage2() = default;

UINT CAlignementCartPage2::PictureFor(int carrierState) {
  switch (carrierState) {
    case DUALHEAD_K_ONLY:
      return 6368;
    case DUALHEAD_CMY_ONLY:
      return 6367;
    default:
      return 6366;
  }
}

void CAlignementCartPage2::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, 6090, m_btnDone);
  DDX_Control(pDX, 6000, m_btnCancel);
  if (!m_bPhoto) DDX_Control(pDX, 6003, m_btnHelp);
  DDX_Control(pDX, 6023, m_bmpCartridges);
  DDX_Control(pDX, 6120, m_bmpPattern);
  DDX_Control(pDX, 6164, m_bmpFooter);
  DDX_Control(pDX, 6026, m_Title);
  DDX_Control(pDX, 6028, m_Subtitle);
  DDX_Control(pDX, 6034, m_Text1);
  DDX_Control(pDX, 6035, m_Text2);
  if (!m_bPhoto) DDX_Control(pDX, 6067, m_Text3);
  CAlignmentValuePage::DoDataExchange(pDX);
}

BOOL CAlignementCartPage2::OnInitDialog() {
  CAlignmentValuePage::OnInitDialog();
  UINT picture = 6244;
  if (!m_bPhoto) {
    SendDlgItemMessage(6041, UDM_SETRANGE, 0, MAKELPARAM(4, 0));
    InkCarrier carrier;
    if (theCXKUTabDlg) carrier.GetCarrierState(theCXKUTabDlg->m_InkInfo);
    picture = PictureFor(carrier.m_CarrierState);
  }
  m_bmpCartridges.Initialize(picture, kSkinTransparent, CTransStaticBmp::InParent);
  m_bmpPattern.Initialize(6234, kSkinTransparent, CTransStaticBmp::InParent);
  m_bmpFooter.Initialize(6344, kSkinTransparent, CTransStaticBmp::InParent);
  AddSkinPicture(m_bmpFooter);
  AddSkinPicture(m_bmpCartridges);
  AddSkinPicture(m_bmpPattern);
  m_btnDone.Initialize(6067, 6068, kSkinTransparent, 0);
  m_btnCancel.Initialize(6067, 6068, kSkinTransparent, 0);
  InitPlainText(m_btnDone, 68);
  InitPlainText(m_btnCancel, 61);
  if (!m_bPhoto) {
    m_btnHelp.Initialize(6030, 6029, kSkinTransparent, 0);
    AddSkinButton(m_btnHelp);
  }
  AddSkinButton(m_btnDone);
  AddSkinButton(m_btnCancel);
  InitSkinText(m_Title, 6266, 0);
  InitSkinText(m_Subtitle, 6324, kSubheadingSize);
  InitPlainText(m_Text1, 6268);
  InitPlainText(m_Text2, 6053);
  if (!m_bPhoto) InitPlainText(m_Text3, 6329);
  return TRUE;
}

void CAlignementCartPage2::OnDoneButton() {
  CXKUTabDlg* window = TakeValues();
  if (!window) return;
  ALIGNINFO& record = window->m_AlignInfo;
  StoreValues(record);
  if (!m_bPhoto) {
    record.iAlign3 = record.iAlign5;
    record.iAlign4 = record.iAlign6;
  }
  SendValuesAndClose(*window, 1);
}

void CAlignementCartPage2::OnCancelButton() { CancelAlignmentWizard(*this, true); }

// The two-cartridge page's close leaves the device's job alone.
void CAlignementCartPage2::OnClose() { CancelAlignmentWizard(*this, m_bPhoto); }

void CAlignementCartPage2::OnHelpButton() {
  if (!m_bPhoto && theCXKUTabDlg) ShowAlignmentHelp(*theCXKUTabDlg);
}
