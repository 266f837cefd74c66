// A picture frame of the center's 3D page, one for each source picture:
// a stand-alone CGUIPicFrame (showing the whole picture unless the page,
// as the frame's owner, gives another default fit) that takes a file
// dropped from the file list or the shell, sizes itself to the aspect of a
// template item, and tells the page of clicks (1634, 2584), drops (1634,
// 2588) and clearing (2587). A drop on a filled frame asks before the
// picture is replaced; No still selects the frame.
#pragma once

#include "center/controls/FrameDropTarget.h"
#include "center/controls/GUIPicFrame.h"

#include <memory>

class CThreeDPicFrame : public CGUIPicFrame {
 public:
  static constexpr UINT kThreeDFrameClicked = 1634;
  static constexpr UINT kFrameSelected = 2584;
  static constexpr UINT kAlbumFilled = 2587;
  static constexpr UINT kFrameChosen = 2588;

  CThreeDPicFrame();
  ~CThreeDPicFrame() override;

  int Initialize(CWnd* owner);
  int DropFile(const CString& file, CPoint point);
  int FindControl(CPoint point);
  void Clear();
  void OnClear() override { Clear(); }
  TemplateItem* GetFilledTemplateItem();
  void SetTemplateItemData(TemplateItem* item);
  CFrameDropTarget* GetDropTarget() { return &m_dropTarget; }
  CPoint GetControlPoint() const { return CPoint(m_nControlX, m_nControlY); }
  CRect GetSavedRect() const { return m_rcSaved; }
  void OnLButtonDblClk(UINT, CPoint) {}

 protected:
  void PostFrameSelected();
  int GetWriteConfirmation();
  void SizeThreeDPicFrame();
  int CopyTemplateItem(TemplateItem* from, TemplateItem& to);
  void DeleteTemplateItem(TemplateItem* item);

  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg LRESULT OnFrameFilled(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  struct ItemDeleter {
    void operator()(TemplateItem* item) const;
  };

  CFrameDropTarget m_dropTarget;
  std::unique_ptr<TemplateItem, ItemDeleter> m_pFilledItem;
  CRect m_rcSaved{0, 0, 0, 0};
  int m_nControlX = 0;
  int m_nControlY = 0;
};
