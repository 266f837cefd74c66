// The class library's drop targets, data objects and data sources.
#include "platform/classlib/ole.h"

#include <atomic>
#include <cstring>
#include <vector>

// Named, not anonymous: the classes of ole.h derive from it, and a base of
// internal linkage would give them a part no other unit could name.
namespace classlib_ole {

// A reference count that never deletes: the class library object owns the
// interface, as its embedded interfaces are.
template <class Interface>
class Embedded : public Interface {
 public:
  // The count is kept for the callers' return values; nothing in this class acts on it.
  ULONG AddRef() override { return ++references_; }
  // Reaching zero frees nothing. An interface pointer is therefore valid only as long as the
  // object that owns it, whatever references are still held.
  ULONG Release() override { return --references_; }

 protected:
  // The common part of the derived classes' QueryInterface. Only IUnknown and the one interface
  // passed as own are known. A match adds a reference, which the caller must release; otherwise
  // the caller's pointer is set to null.
  HRESULT answer(REFIID riid, const IID& own, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, own)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Protected and not virtual, so nothing can be deleted through this base. The owners delete
  // their embedded object by its own final type.
  ~Embedded() = default;

 private:
  // Starts at zero because the owner holds its object by plain pointer and not by a counted
  // reference.
  std::atomic<ULONG> references_{0};
};

}  // namespace classlib_ole

using classlib_ole::Embedded;

namespace {

// OLE reports drag positions in screen coordinates. With the client area's corner at (100, 200),
// the screen point (130, 250) becomes (30, 50).
CPoint clientPoint(HWND window, POINTL point) {
  POINT local{point.x, point.y};
  ScreenToClient(window, &local);
  return CPoint(local.x, local.y);
}

}  // namespace

// Any success code counts, so S_FALSE, given when OLE is already initialised on the thread, also
// yields TRUE.
BOOL AfxOleInit() { return SUCCEEDED(OleInitialize(nullptr)) ? TRUE : FALSE; }

// ---------------------------------------------------------- data object

void COleDataObject::Attach(LPDATAOBJECT data, BOOL autoRelease) {
  // Lets go of the previous object first. The new pointer is stored without AddRef, so with
  // autoRelease the caller hands over a reference of its own.
  Release();
  data_ = data;
  autoRelease_ = autoRelease;
}

// The reference goes to the caller unreleased. With data_ null, a later Release or the destructor
// does nothing.
LPDATAOBJECT COleDataObject::Detach() {
  LPDATAOBJECT data = data_;
  data_ = nullptr;
  return data;
}

void COleDataObject::Release() {
  if (data_ && autoRelease_) data_->Release();
  // Cleared even when nothing was released, so a second call cannot release the same reference
  // twice.
  data_ = nullptr;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format, LPFORMATETC formatEtc) {
  if (!data_) return FALSE;
  // Without a description, ask for the content aspect, the whole of the data (index -1) and global
  // memory. With one, its clipboard format is still replaced by the format argument.
  FORMATETC wanted = formatEtc ? *formatEtc : FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  wanted.cfFormat = format;
  // Compared with S_OK and not tested with SUCCEEDED, so any other success code means not
  // available.
  return data_->QueryGetData(&wanted) == S_OK ? TRUE : FALSE;
}

// On success the medium belongs to the caller, who frees it with ReleaseStgMedium.
BOOL COleDataObject::GetData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC formatEtc) {
  if (!data_ || !medium) return FALSE;
  FORMATETC wanted = formatEtc ? *formatEtc : FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  wanted.cfFormat = format;
  return SUCCEEDED(data_->GetData(&wanted, medium)) ? TRUE : FALSE;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format, LPFORMATETC formatEtc) {
  STGMEDIUM medium{};
  FORMATETC wanted = formatEtc ? *formatEtc : FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  // Set on the local copy, so the caller's own description stays as it was.
  wanted.tymed = TYMED_HGLOBAL;
  if (!GetData(format, &medium, &wanted)) return nullptr;
  // A source may answer with another kind of medium. It cannot be returned as a global block, so
  // it is released here.
  if (medium.tymed != TYMED_HGLOBAL || !medium.hGlobal) {
    ReleaseStgMedium(&medium);
    return nullptr;
  }
  // With no pUnkForRelease the receiver owns the block, so it can be passed on without copying.
  if (!medium.pUnkForRelease) return medium.hGlobal;
  // A block the source keeps: the caller gets a copy of its own.
  const SIZE_T size = GlobalSize(medium.hGlobal);
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  // An empty block needs no copying. If the allocation failed, the source's medium is still
  // released below and the caller gets null.
  if (copy && size) {
    std::memcpy(GlobalLock(copy), GlobalLock(medium.hGlobal), size);
    GlobalUnlock(copy);
    GlobalUnlock(medium.hGlobal);
  }
  ReleaseStgMedium(&medium);
  return copy;
}

// ---------------------------------------------------------- drop source

class COleDropSource::Source final : public Embedded<IDropSource> {
 public:
  // The owner creates this object and deletes it in its destructor, so the reference holds for the
  // object's whole life.
  explicit Source(COleDropSource& owner) : owner_(owner) {}
  HRESULT QueryInterface(REFIID riid, void** object) override { return answer(riid, IID_IDropSource, object); }
  // Calls the owner's virtual method, so a class derived from COleDropSource decides how the drag
  // goes on.
  HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) override {
    return owner_.QueryContinueDrag(escapePressed, keyState);
  }
  HRESULT GiveFeedback(DWORD effect) override { return owner_.GiveFeedback(effect); }

 private:
  COleDropSource& owner_;
};

COleDropSource::COleDropSource() : source_(new Source(*this)) {}
COleDropSource::~COleDropSource() { delete source_; }

SCODE COleDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  // Tested before the buttons, so Escape cancels even when the last button is released at the same
  // moment.
  if (escapePressed) return DRAGDROP_S_CANCEL;
  // MK_LBUTTON with MK_SHIFT keeps the drag going; MK_SHIFT alone means the buttons are up and the
  // data is dropped.
  if (!(keyState & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) return DRAGDROP_S_DROP;
  return S_OK;
}

SCODE COleDropSource::GiveFeedback(DROPEFFECT) { return DRAGDROP_S_USEDEFAULTCURSORS; }

BOOL COleDropSource::OnBeginDrag(CWnd*) { return TRUE; }

IDropSource* COleDropSource::GetInterface() { return source_; }

// ---------------------------------------------------------- data source

class COleDataSource::Data final : public Embedded<IDataObject> {
 public:
  // Owns its medium, although copying an Entry copies only the handle. The medium is released in
  // empty() or when CacheData replaces the entry, not by a destructor of Entry.
  struct Entry {
    FORMATETC format;
    STGMEDIUM medium;
  };
  std::vector<Entry> entries;

  ~Data() { empty(); }
  void empty() {
    for (Entry& entry : entries) ReleaseStgMedium(&entry.medium);
    entries.clear();
  }

  HRESULT QueryInterface(REFIID riid, void** object) override { return answer(riid, IID_IDataObject, object); }
  // Hands out a fresh copy each time, so the cached block stays here and can be asked for again.
  // Only global memory is served this way; an entry with another medium answers DV_E_TYMED.
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!format || !medium) return E_INVALIDARG;
    const Entry* entry = find(*format);
    if (!entry) return DV_E_FORMATETC;
    if (entry->medium.tymed != TYMED_HGLOBAL) return DV_E_TYMED;
    // A copy for the caller, who releases it.
    const SIZE_T size = GlobalSize(entry->medium.hGlobal);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    // Returns before the caller's medium has been touched, so there is nothing in it to release.
    if (!copy) return E_OUTOFMEMORY;
    if (size) {
      std::memcpy(GlobalLock(copy), GlobalLock(entry->medium.hGlobal), size);
      GlobalUnlock(copy);
      GlobalUnlock(entry->medium.hGlobal);
    }
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = copy;
    // Null tells the receiver that the block is its own to free.
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* format) override {
    if (!format) return E_INVALIDARG;
    const Entry* entry = find(*format);
    if (!entry) return DV_E_FORMATETC;
    // tymed is a set of bits. A request for TYMED_HGLOBAL | TYMED_ISTREAM accepts a cached global
    // block, while TYMED_ISTREAM alone does not.
    return (format->tymed & entry->medium.tymed) ? S_OK : DV_E_TYMED;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
    // Only formats that can be fetched are listed; SetData is not supported, so there is nothing
    // to list for the other direction.
    if (direction != DATADIR_GET) return E_NOTIMPL;
    std::vector<FORMATETC> list;
    for (const Entry& entry : entries) list.push_back(entry.format);
    return CreateFormatEnumerator(static_cast<UINT>(list.size()), list.data(), formats);
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  // Matches by clipboard format alone, which finds a single entry because CacheData keeps one for
  // each format. The pointer is good until entries next changes.
  const Entry* find(const FORMATETC& format) const {
    for (const Entry& entry : entries)
      if (entry.format.cfFormat == format.cfFormat) return &entry;
    return nullptr;
  }
};

COleDataSource::COleDataSource() : data_(new Data) {}
COleDataSource::~COleDataSource() { delete data_; }

// Takes over the medium by copying the structure, so the caller must not release it afterwards.
// The recorded tymed is that of the medium, whatever formatEtc says.
void COleDataSource::CacheData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC formatEtc) {
  if (!medium) return;
  FORMATETC described = formatEtc ? *formatEtc : FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, medium->tymed};
  described.cfFormat = format;
  described.tymed = medium->tymed;
  for (auto& entry : data_->entries)
    if (entry.format.cfFormat == format) {
      // The old medium must go before its entry is overwritten, since that would lose the last
      // handle to it.
      ReleaseStgMedium(&entry.medium);
      entry = Data::Entry{described, *medium};
      return;
    }
  data_->entries.push_back(Data::Entry{described, *medium});
}

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL block, LPFORMATETC formatEtc) {
  STGMEDIUM medium{};
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = block;
  CacheData(format, &medium, formatEtc);
}

void COleDataSource::Empty() { data_->empty(); }

DROPEFFECT COleDataSource::DoDragDrop(DWORD effects, LPCRECT, COleDropSource* dropSource) {
  // Used when the caller passes no source. Being local, it lasts for the whole drag, because
  // ::DoDragDrop returns only when the drag has ended.
  COleDropSource fallback;
  COleDropSource* source = dropSource ? dropSource : &fallback;
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT result = ::DoDragDrop(data_, source->GetInterface(), effects, &effect);
  return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

IDataObject* COleDataSource::GetInterface() { return data_; }

// ---------------------------------------------------------- drop target

class COleDropTarget::Target final : public Embedded<IDropTarget> {
 public:
  explicit Target(COleDropTarget& owner) : owner_(owner) {}
  HRESULT QueryInterface(REFIID riid, void** object) override { return answer(riid, IID_IDropTarget, object); }

  HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override {
    if (!effect) return E_INVALIDARG;
    // OLE only lends the object for the call. This extra reference is the one that Attach with
    // TRUE gives back later.
    if (data) data->AddRef();
    offered_.Attach(data, TRUE);
    // effect carries the allowed effects in and the chosen one out, so they are saved before the
    // answer is written. If copy and link (1 | 4) are allowed and the handler answers move (2),
    // the mask leaves 0, DROPEFFECT_NONE.
    const DWORD allowed = *effect;
    *effect = owner_.OnDragEnter(window(), &offered_, keyState, clientPoint(owner_.m_hWnd, point)) & allowed;
    return S_OK;
  }
  HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) override {
    if (!effect) return E_INVALIDARG;
    const DWORD allowed = *effect;
    const CPoint local = clientPoint(owner_.m_hWnd, point);
    // Scrolling is asked about first. When the answer has the scroll bit, OnDragOver is not called
    // for this movement.
    const DROPEFFECT scroll = owner_.OnDragScroll(window(), keyState, local);
    if (scroll & DROPEFFECT_SCROLL) {
      *effect = scroll & allowed;
      return S_OK;
    }
    *effect = owner_.OnDragOver(window(), &offered_, keyState, local) & allowed;
    return S_OK;
  }
  HRESULT DragLeave() override {
    // The owner hears of the leave before the offered data is released, so a data pointer it kept
    // from OnDragEnter is still attached during the call.
    owner_.OnDragLeave(window());
    offered_.Release();
    return S_OK;
  }
  HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override {
    if (!effect) return E_INVALIDARG;
    if (data) data->AddRef();
    offered_.Attach(data, TRUE);
    const DWORD allowed = *effect;
    const CPoint local = clientPoint(owner_.m_hWnd, point);
    const DROPEFFECT dropDefault = owner_.OnDragOver(window(), &offered_, keyState, local) & allowed;
    DROPEFFECT result = owner_.OnDropEx(window(), &offered_, dropDefault, allowed, local);
    // Tested before the mask is applied: -1 has all bits set, and masking it would turn "not
    // handled" into every allowed effect at once.
    if (result == static_cast<DROPEFFECT>(-1))
      result = dropDefault != DROPEFFECT_NONE && owner_.OnDrop(window(), &offered_, dropDefault, local)
                   ? dropDefault
                   : DROPEFFECT_NONE;
    *effect = result & allowed;
    // No DragLeave follows a drop, so the data is let go of here.
    offered_.Release();
    return S_OK;
  }

 private:
  CWnd* window() { return CWnd::FromHandle(owner_.m_hWnd); }
  COleDropTarget& owner_;
  // Kept from DragEnter until the leave or drop, because DragOver is given no data object of its
  // own.
  COleDataObject offered_;
};

COleDropTarget::COleDropTarget() : target_(new Target(*this)) {}

COleDropTarget::~COleDropTarget() {
  // The registration must end before target_ is deleted, or OLE would be left with a pointer to a
  // freed object.
  Revoke();
  delete target_;
}

BOOL COleDropTarget::Register(CWnd* window) {
  if (!window || !window->m_hWnd) return FALSE;
  if (FAILED(RegisterDragDrop(window->m_hWnd, target_))) return FALSE;
  // Set only after the registration succeeded, so a non-null handle tells Revoke that there is
  // something to undo.
  m_hWnd = window->m_hWnd;
  return TRUE;
}

void COleDropTarget::Revoke() {
  // Makes a repeated call harmless, such as the destructor's after an explicit Revoke.
  if (!m_hWnd) return;
  RevokeDragDrop(m_hWnd);
  m_hWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
// Refuses by default, and Drop takes its effect from here. A class that overrides only OnDrop gets
// no drop: the effect is DROPEFFECT_NONE, so OnDrop is not called.
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) {
  return static_cast<DROPEFFECT>(-1);
}
// Without the scroll bit, DragOver goes on to OnDragOver.
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }
