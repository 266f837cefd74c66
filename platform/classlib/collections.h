// The class library's collection templates (part of classlib.h; include
// that): growable arrays, position-walked lists and keyed maps, and the
// fixed instances that user-interface code names (CWordArray, CPtrList,
// CMapStringToPtr ...).
//
// What code written against them relies on:
// - A POSITION stays valid while other elements are added or removed; only
//   removing its own element ends it. GetNext/GetPrev answer the element
//   and move the position on (NULL past the end).
// - Array indices are checked: an index outside the array throws
//   std::out_of_range rather than touching memory (SetAtGrow and InsertAt
//   past the end grow the array with value-initialised elements).
// - A map walk (GetStartPosition / GetNextAssoc) visits each key once in
//   the order the keys were first added; the key just visited may be
//   removed during the walk.
#pragma once

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

// ================================================================ arrays

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  CArray() = default;
  CArray(const CArray&) = delete;
  CArray& operator=(const CArray&) = delete;

  int GetSize() const { return static_cast<int>(items_.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return items_.empty(); }
  // `growBy` -1 keeps the step; a step of 0 grows by an eighth of the size
  // (at least 4, at most 1024 elements) when elements are added one by one.
  void SetSize(int size, int growBy = -1) {
    if (size < 0) throw std::out_of_range("CArray::SetSize");
    if (growBy >= 0) growBy_ = growBy;
    items_.resize(static_cast<std::size_t>(size));
  }
  void FreeExtra() { items_.shrink_to_fit(); }
  void RemoveAll() { items_.clear(); }

  const TYPE& GetAt(int index) const { return items_.at(checked(index)); }
  void SetAt(int index, ARG_TYPE value) { items_.at(checked(index)) = value; }
  TYPE& ElementAt(int index) { return items_.at(checked(index)); }
  const TYPE& ElementAt(int index) const { return items_.at(checked(index)); }
  TYPE& operator[](int index) { return ElementAt(index); }
  const TYPE& operator[](int index) const { return GetAt(index); }
  TYPE* GetData() { return items_.data(); }
  const TYPE* GetData() const { return items_.data(); }

  void SetAtGrow(int index, ARG_TYPE value) {
    if (index < 0) throw std::out_of_range("CArray::SetAtGrow");
    if (index >= GetSize()) grow(index + 1);
    items_[static_cast<std::size_t>(index)] = value;
  }
  // Answers the index of the new element.
  int Add(ARG_TYPE value) {
    const int index = GetSize();
    SetAtGrow(index, value);
    return index;
  }
  // Answers the index of the first appended element.
  int Append(const CArray& other) {
    const int first = GetSize();
    if (&other == this) {
      const std::vector<TYPE> copy(items_);
      items_.insert(items_.end(), copy.begin(), copy.end());
    } else {
      items_.insert(items_.end(), other.items_.begin(), other.items_.end());
    }
    return first;
  }
  void Copy(const CArray& other) {
    if (&other != this) items_ = other.items_;
  }
  void InsertAt(int index, ARG_TYPE value, int count = 1) {
    if (index < 0 || count < 0) throw std::out_of_range("CArray::InsertAt");
    const TYPE copy(value);  // `value` may be an element of this array
    if (index >= GetSize()) grow(index);
    items_.insert(items_.begin() + index, static_cast<std::size_t>(count), copy);
  }
  void RemoveAt(int index, int count = 1) {
    if (index < 0 || count < 0 || index + count > GetSize()) throw std::out_of_range("CArray::RemoveAt");
    items_.erase(items_.begin() + index, items_.begin() + index + count);
  }

 private:
  std::size_t checked(int index) const {
    if (index < 0) throw std::out_of_range("CArray index");
    return static_cast<std::size_t>(index);
  }
  void grow(int size) {
    const std::size_t wanted = static_cast<std::size_t>(size);
    if (wanted > items_.capacity()) {
      std::size_t step = static_cast<std::size_t>(growBy_);
      if (step == 0) step = std::clamp<std::size_t>(items_.size() / 8, 4, 1024);
      items_.reserve(std::max(wanted, items_.capacity() + step));
    }
    items_.resize(wanted);
  }
  std::vector<TYPE> items_;
  int growBy_ = 0;
};

using CByteArray = CArray<BYTE, BYTE>;
using CWordArray = CArray<WORD, WORD>;
using CDWordArray = CArray<DWORD, DWORD>;
using CUIntArray = CArray<UINT, UINT>;
using CPtrArray = CArray<void*, void*>;
using CObArray = CArray<CObject*, CObject*>;

// An array of pointers typed as TYPE (BASE_CLASS CPtrArray or CObArray).
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public CArray<TYPE, TYPE> {};

// ================================================================= lists

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
 public:
  CList() = default;
  // `blockSize` is accepted for the callers that give it; nodes are
  // allocated one by one.
  explicit CList(int blockSize) { (void)blockSize; }
  ~CList() override { RemoveAll(); }
  CList(const CList&) = delete;
  CList& operator=(const CList&) = delete;

  int GetCount() const { return count_; }
  int GetSize() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }

  TYPE& GetHead() { return nonEmpty(head_)->value; }
  const TYPE& GetHead() const { return nonEmpty(head_)->value; }
  TYPE& GetTail() { return nonEmpty(tail_)->value; }
  const TYPE& GetTail() const { return nonEmpty(tail_)->value; }
  POSITION AddHead(ARG_TYPE value) { return insert(nullptr, head_, value); }
  POSITION AddTail(ARG_TYPE value) { return insert(tail_, nullptr, value); }
  void AddTail(const CList* other) {
    for (Node* node = other->head_; node; node = node->next) AddTail(node->value);
  }
  TYPE RemoveHead() {
    TYPE value = nonEmpty(head_)->value;
    unlink(head_);
    return value;
  }
  TYPE RemoveTail() {
    TYPE value = nonEmpty(tail_)->value;
    unlink(tail_);
    return value;
  }
  void RemoveAll() {
    while (head_) unlink(head_);
  }

  POSITION GetHeadPosition() const { return toPosition(head_); }
  POSITION GetTailPosition() const { return toPosition(tail_); }
  TYPE& GetNext(POSITION& position) {
    Node* node = fromPosition(position);
    position = toPosition(node->next);
    return node->value;
  }
  const TYPE& GetNext(POSITION& position) const {
    Node* node = fromPosition(position);
    position = toPosition(node->next);
    return node->value;
  }
  TYPE& GetPrev(POSITION& position) {
    Node* node = fromPosition(position);
    position = toPosition(node->previous);
    return node->value;
  }
  const TYPE& GetPrev(POSITION& position) const {
    Node* node = fromPosition(position);
    position = toPosition(node->previous);
    return node->value;
  }
  TYPE& GetAt(POSITION position) { return fromPosition(position)->value; }
  const TYPE& GetAt(POSITION position) const { return fromPosition(position)->value; }
  void SetAt(POSITION position, ARG_TYPE value) { fromPosition(position)->value = value; }
  void RemoveAt(POSITION position) { unlink(fromPosition(position)); }
  // NULL `position`: at the head (InsertBefore) or the tail (InsertAfter).
  POSITION InsertBefore(POSITION position, ARG_TYPE value) {
    if (!position) return AddHead(value);
    Node* node = fromPosition(position);
    return insert(node->previous, node, value);
  }
  POSITION InsertAfter(POSITION position, ARG_TYPE value) {
    if (!position) return AddTail(value);
    Node* node = fromPosition(position);
    return insert(node, node->next, value);
  }
  // By ==, from after `startAfter` (NULL: from the head).
  POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const {
    Node* node = startAfter ? fromPosition(startAfter)->next : head_;
    for (; node; node = node->next)
      if (node->value == value) return toPosition(node);
    return nullptr;
  }
  POSITION FindIndex(int index) const {
    if (index < 0) return nullptr;
    Node* node = head_;
    for (; node && index; --index) node = node->next;
    return toPosition(node);
  }

 private:
  struct Node {
    TYPE value;
    Node* previous;
    Node* next;
  };
  static POSITION toPosition(Node* node) { return reinterpret_cast<POSITION>(node); }
  static Node* fromPosition(POSITION position) {
    if (!position) throw std::invalid_argument("CList: NULL position");
    return reinterpret_cast<Node*>(position);
  }
  static Node* nonEmpty(Node* node) {
    if (!node) throw std::out_of_range("CList is empty");
    return node;
  }
  POSITION insert(Node* previous, Node* next, ARG_TYPE value) {
    Node* node = new Node{TYPE(value), previous, next};
    (previous ? previous->next : head_) = node;
    (next ? next->previous : tail_) = node;
    ++count_;
    return toPosition(node);
  }
  void unlink(Node* node) {
    (node->previous ? node->previous->next : head_) = node->next;
    (node->next ? node->next->previous : tail_) = node->previous;
    --count_;
    delete node;
  }
  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  int count_ = 0;
};

using CPtrList = CList<void*, void*>;
using CObList = CList<CObject*, CObject*>;

// A list of pointers typed as TYPE (BASE_CLASS CPtrList or CObList).
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public CList<TYPE, TYPE> {
 public:
  CTypedPtrList() = default;
  explicit CTypedPtrList(int blockSize) : CList<TYPE, TYPE>(blockSize) {}
};

// ================================================================== maps

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
 public:
  CMap() = default;
  explicit CMap(int blockSize) { (void)blockSize; }
  ~CMap() override { RemoveAll(); }
  CMap(const CMap&) = delete;
  CMap& operator=(const CMap&) = delete;

  int GetCount() const { return static_cast<int>(index_.size()); }
  int GetSize() const { return GetCount(); }
  bool IsEmpty() const { return index_.empty(); }
  // Sizing hint of the hash table, accepted for the callers that give it.
  void InitHashTable(UINT size, BOOL allocateNow = TRUE) { (void)size, (void)allocateNow; }

  BOOL Lookup(ARG_KEY key, VALUE& value) const {
    const auto found = index_.find(KEY(key));
    if (found == index_.end()) return FALSE;
    value = found->second->value;
    return TRUE;
  }
  // The value of `key`, added value-initialised when it is new.
  VALUE& operator[](ARG_KEY key) { return assoc(key)->value; }
  void SetAt(ARG_KEY key, ARG_VALUE value) { assoc(key)->value = value; }
  BOOL RemoveKey(ARG_KEY key) {
    const auto found = index_.find(KEY(key));
    if (found == index_.end()) return FALSE;
    Assoc* node = found->second;
    index_.erase(found);
    (node->previous ? node->previous->next : head_) = node->next;
    (node->next ? node->next->previous : tail_) = node->previous;
    delete node;
    return TRUE;
  }
  void RemoveAll() {
    index_.clear();
    while (head_) {
      Assoc* next = head_->next;
      delete head_;
      head_ = next;
    }
    tail_ = nullptr;
  }
  // NULL for an empty map.
  POSITION GetStartPosition() const { return reinterpret_cast<POSITION>(head_); }
  void GetNextAssoc(POSITION& position, KEY& key, VALUE& value) const {
    if (!position) throw std::invalid_argument("CMap: NULL position");
    const Assoc* node = reinterpret_cast<const Assoc*>(position);
    key = node->key;
    value = node->value;
    position = reinterpret_cast<POSITION>(node->next);
  }

 private:
  struct Assoc {
    KEY key;
    VALUE value;
    Assoc* previous;
    Assoc* next;
  };
  Assoc* assoc(ARG_KEY key) {
    KEY copy(key);
    const auto found = index_.find(copy);
    if (found != index_.end()) return found->second;
    Assoc* node = new Assoc{copy, VALUE(), tail_, nullptr};
    (tail_ ? tail_->next : head_) = node;
    tail_ = node;
    index_.emplace(std::move(copy), node);
    return node;
  }
  std::map<KEY, Assoc*> index_;
  Assoc* head_ = nullptr;
  Assoc* tail_ = nullptr;
};

// Keys compare case-sensitively, as strcmp does.
using CMapStringToPtr = CMap<CString, LPCSTR, void*, void*>;
using CMapStringToString = CMap<CString, LPCSTR, CString, LPCSTR>;
using CMapStringToOb = CMap<CString, LPCSTR, CObject*, CObject*>;
using CMapWordToPtr = CMap<WORD, WORD, void*, void*>;
using CMapPtrToPtr = CMap<void*, void*, void*, void*>;
using CMapPtrToWord = CMap<void*, void*, WORD, WORD>;
