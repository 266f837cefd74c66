// OLE of the platform layer: data objects and their formats, and drag and
// drop between the windows of every process of the root.
//
// OleInitialize enters the apartment (CoInitializeEx) and is counted per
// thread as it is. RegisterDragDrop makes a window a drop target: the
// target's calls come on the window's thread. DoDragDrop runs the drag
// loop on the calling thread: it takes the mouse of the whole root (the
// window it makes holds it, platform::user::setRootMouseHolder, so that the
// pointer moving over another process's window still comes to this loop),
// asks the source after every input whether to go on (Escape and the
// buttons in `QueryContinueDrag`), gives the window under the pointer (or
// its nearest ancestor registered as a target) DragEnter, DragOver,
// DragLeave and Drop, and the source the effect as feedback. Windows of this
// process are found first at a point; then the shown top-level windows of
// the other processes (in the order of their processes: windows of two
// processes that overlap are not told apart by depth). A target of another
// process gets a copy of the data taken when the pointer first comes to
// one of its process's windows: every format the source's EnumFormatEtc
// lists in global memory (TYMED_HGLOBAL), read with GetData; so a source
// renders its data before the drop there, and only global memory crosses.
// The drop answers the target's effect; DRAGDROP_S_DROP when the target
// took it, DRAGDROP_S_CANCEL (effect DROPEFFECT_NONE) for Escape, a drop
// where no target takes it, or a target that answered DROPEFFECT_NONE.
// A window without a target that takes dropped files (DragAcceptFiles),
// or its nearest such ancestor, is offered CF_HDROP data as a copy and at
// the drop is posted WM_DROPFILES with a copy of the block (the point in its
// client coordinates), as the system does for such windows.
#pragma once

#include "platform/com/com.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

// ------------------------------------------------------------- formats

using SCODE = LONG;
using CLIPFORMAT = WORD;
struct DVTARGETDEVICE;
struct FORMATETC {
  CLIPFORMAT cfFormat;
  DVTARGETDEVICE* ptd;
  DWORD dwAspect;
  LONG lindex;
  DWORD tymed;
};
using LPFORMATETC = FORMATETC*;
inline constexpr DWORD DVASPECT_CONTENT = 1;
inline constexpr DWORD TYMED_NULL = 0;
inline constexpr DWORD TYMED_HGLOBAL = 1;
inline constexpr DWORD TYMED_FILE = 2;
inline constexpr DWORD TYMED_ISTREAM = 4;

struct STGMEDIUM {
  DWORD tymed;
  union {
    HGLOBAL hGlobal;
    LPWSTR lpszFileName;
    IUnknown* pstm;
  };
  IUnknown* pUnkForRelease;
};
using LPSTGMEDIUM = STGMEDIUM*;
// Frees what the medium holds (a global block, a file name) unless
// pUnkForRelease is set, which is released instead; the medium becomes
// TYMED_NULL.
void ReleaseStgMedium(LPSTGMEDIUM medium);

inline constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064u);
inline constexpr HRESULT DV_E_TYMED = static_cast<HRESULT>(0x80040069u);
inline constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = static_cast<HRESULT>(0x80040003u);
inline constexpr HRESULT DATA_S_SAMEFORMATETC = 0x00040130;
inline constexpr DWORD DATADIR_GET = 1;
inline constexpr DWORD DATADIR_SET = 2;

class IEnumFORMATETC : public IUnknown {
 public:
  virtual HRESULT Next(ULONG count, FORMATETC* formats, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumFORMATETC** copy) = 0;

 protected:
  ~IEnumFORMATETC() = default;
};

class IAdviseSink;
class IEnumSTATDATA;

class IDataObject : public IUnknown {
 public:
  virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT QueryGetData(FORMATETC* format) = 0;
  virtual HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) = 0;
  virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
  virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) = 0;
  virtual HRESULT DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) = 0;
  virtual HRESULT DUnadvise(DWORD connection) = 0;
  virtual HRESULT EnumDAdvise(IEnumSTATDATA** advises) = 0;

 protected:
  ~IDataObject() = default;
};
using LPDATAOBJECT = IDataObject*;

// An enumerator over a copy of the formats (AddRef'ed into *formats).
HRESULT CreateFormatEnumerator(UINT count, FORMATETC* formats, IEnumFORMATETC** enumerator);

// ---------------------------------------------------------- drag and drop

inline constexpr DWORD DROPEFFECT_NONE = 0;
inline constexpr DWORD DROPEFFECT_COPY = 1;
inline constexpr DWORD DROPEFFECT_MOVE = 2;
inline constexpr DWORD DROPEFFECT_LINK = 4;
inline constexpr DWORD DROPEFFECT_SCROLL = 0x80000000u;

inline constexpr HRESULT DRAGDROP_S_DROP = 0x00040100;
inline constexpr HRESULT DRAGDROP_S_CANCEL = 0x00040101;
inline constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;
inline constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100u);
inline constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101u);
inline constexpr HRESULT DRAGDROP_E_INVALIDHWND = static_cast<HRESULT>(0x80040102u);


class IDropSource : public IUnknown {
 public:
  virtual HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) = 0;
  virtual HRESULT GiveFeedback(DWORD effect) = 0;

 protected:
  ~IDropSource() = default;
};
using LPDROPSOURCE = IDropSource*;

class IDropTarget : public IUnknown {
 public:
  virtual HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;
  virtual HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) = 0;
  virtual HRESULT DragLeave() = 0;
  virtual HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;

 protected:
  ~IDropTarget() = default;
};
using LPDROPTARGET = IDropTarget*;

extern const IID IID_IDataObject;
extern const IID IID_IEnumFORMATETC;
extern const IID IID_IDropSource;
extern const IID IID_IDropTarget;

// S_OK the first time on a thread, S_FALSE after; OleUninitialize pairs.
HRESULT OleInitialize(LPVOID reserved);
void OleUninitialize();

// Without OleInitialize on the thread: CO_E_NOTINITIALIZED. A window of
// another process or none: DRAGDROP_E_INVALIDHWND; registered already:
// DRAGDROP_E_ALREADYREGISTERED. The target is held (AddRef) until
// RevokeDragDrop; a window destroyed meanwhile is no target any more.
HRESULT RegisterDragDrop(HWND window, LPDROPTARGET target);
HRESULT RevokeDragDrop(HWND window);

// The drag loop (above). E_INVALIDARG for a null argument; `okEffects`
// without any effect: E_INVALIDARG.
HRESULT DoDragDrop(LPDATAOBJECT data, LPDROPSOURCE source, DWORD okEffects, LPDWORD effect);

// ------------------------------------------------- the layer's own calls

#include <utility>
#include <vector>

namespace platform::ole {

// A data object that offers copies of these blocks in global memory, in
// this order (what a drag hands to the targets of another process);
// its reference is the caller's.
IDataObject* dataObjectOf(const std::vector<std::pair<CLIPFORMAT, std::vector<BYTE>>>& formats);

}  // namespace platform::ole
