#include "center/util/IPTKInterface.h"

#include "center/util/StringUtil.h"
#include "platform/modules/modules.h"
#include "ui/util/CSpy.h"

namespace {

template <class Function>
Function entry(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

CIPTKInterface::CIPTKInterface() = default;

CIPTKInterface::~CIPTKInterface() {
  if (m_pIptk && m_hModule) {
    if (auto destroy = entry<DestroyIPTKInstanceFunction>(m_hModule, kDestroyIPTKInstanceName)) destroy(m_pIptk);
  }
  m_pIptk = nullptr;
}

CIptk* CIPTKInterface::GetIPTK() {
  if (m_pIptk) return m_pIptk;
  CString name(kToolkitFileName);
  HMODULE module = Init(name);
  if (!module) return nullptr;
  auto create = entry<CreateIPTKInstanceFunction>(module, kCreateIPTKInstanceName);
  if (!create) {
    m_dwLastError = GetLastError();
    return nullptr;
  }
  m_pIptk = create();
  if (!m_pIptk) m_dwLastError = kNoToolkit;
  return m_pIptk;
}

void* CIPTKInterface::LoadDIBFromFile(const CString& path) {
  if (!path.IsEmpty()) GetIPTK();
  void* dib = nullptr;
  CStringUtil copy;
  char* text = m_pIptk ? copy.GetBuffer(path) : nullptr;
  if (text && m_pIptk->IsValidImageFile(text)) m_nIptkResult = m_pIptk->LoadImageFile(text, &dib);
  if (m_nIptkResult != 0) {
    CSpy().OutputData(CString("CIPTKInterface::LoadDIBFromImageFile failed to load image from: ") + path);
    return nullptr;
  }
  return dib;
}

int CIPTKInterface::SaveDIBToFile(void* dib, const CString& path, int type, int quality) {
  if (quality >= 2 && quality <= 255 && !path.IsEmpty()) GetIPTK();
  if (!m_pIptk) return 0;
  CStringUtil copy;
  char* text = copy.GetBuffer(path);
  return text && m_pIptk->SaveImageFile(dib, text, type, quality) == 0 ? 1 : 0;
}

int CIPTKInterface::TrimImage(void*& dib, const CRect& rect) {
  if (!GetIPTK() || !dib || rect.IsRectEmpty()) return 0;
  m_nIptkResult = m_pIptk->Crop(&dib, rect.left, rect.top, rect.right, rect.bottom);
  return m_nIptkResult == 0 ? 1 : 0;
}

int CIPTKInterface::ChangeResolution(void*& dib, int x, int y) {
  if (!GetIPTK() || !dib) return 0;
  m_nIptkResult = m_pIptk->SetResolution(&dib, x, y, 0);
  return m_nIptkResult == 0 ? 1 : 0;
}

int CIPTKInterface::RotateImage(void*& dib, int angle) {
  if (!GetIPTK() || !dib) return 0;
  m_nIptkResult = m_pIptk->Rotate(&dib, angle, 0);
  return m_nIptkResult == 0 ? 1 : 0;
}

int CIPTKInterface::ResizeImage(void*& dib, int width, int height) {
  if (!GetIPTK() || !dib) return 0;
  m_nIptkResult = m_pIptk->Resize(&dib, width, height, 0, 0);
  return m_nIptkResult == 0 ? 1 : 0;
}

int CIPTKInterface::GetImageFileDimensions(char* path, float& width, float& height, int& xdpi, int& ydpi) {
  if (!path || !GetIPTK()) return 0;
  IPKIMAGEFILEINFO info{};
  m_nIptkResult = m_pIptk->GetImageFileInfo(path, &info);
  if (m_nIptkResult != 0 || info.lXResolution == 0 || info.lYResolution == 0) return 0;
  width = static_cast<float>(info.lWidth) / static_cast<float>(info.lXResolution);
  height = static_cast<float>(info.lHeight) / static_cast<float>(info.lYResolution);
  xdpi = info.lXResolution;
  ydpi = info.lYResolution;
  return 1;
}

int CIPTKInterface::IsValidImageFile(CString& path) {
  if (!GetIPTK()) return 0;
  CStringUtil copy;
  char* text = copy.GetBuffer(path);
  return text ? m_pIptk->IsValidImageFile(text) : 0;
}

int CIPTKInterface::GetIPTKErr() { return m_nIptkResult; }
