// CStringList: a doubly linked list whose POSITIONs are its nodes, so that
// a position stays valid while other elements come and go.
#include "platform/classlib/classlib.h"

struct CStringList::Node {
  Node* previous = nullptr;
  Node* next = nullptr;
  CString value;
};

namespace {
template <typename Node>
Node* nodeOf(POSITION position) {
  return reinterpret_cast<Node*>(position);
}
}  // namespace

POSITION CStringList::AddHead(LPCSTR text) {
  Node* node = new Node{nullptr, head_, CString(text)};
  if (head_) head_->previous = node;
  else tail_ = node;
  head_ = node;
  ++count_;
  return reinterpret_cast<POSITION>(node);
}

POSITION CStringList::AddTail(LPCSTR text) {
  Node* node = new Node{tail_, nullptr, CString(text)};
  if (tail_) tail_->next = node;
  else head_ = node;
  tail_ = node;
  ++count_;
  return reinterpret_cast<POSITION>(node);
}

void CStringList::AddTail(CStringList* other) {
  if (!other || other == this) return;
  for (Node* node = other->head_; node; node = node->next) AddTail(node->value);
}

CString& CStringList::GetHead() { return head_->value; }
CString& CStringList::GetTail() { return tail_->value; }

CString CStringList::RemoveHead() {
  CString value = head_->value;
  RemoveAt(reinterpret_cast<POSITION>(head_));
  return value;
}

CString CStringList::RemoveTail() {
  CString value = tail_->value;
  RemoveAt(reinterpret_cast<POSITION>(tail_));
  return value;
}

void CStringList::RemoveAll() {
  while (head_) {
    Node* next = head_->next;
    delete head_;
    head_ = next;
  }
  tail_ = nullptr;
  count_ = 0;
}

POSITION CStringList::GetHeadPosition() const { return reinterpret_cast<POSITION>(head_); }
POSITION CStringList::GetTailPosition() const { return reinterpret_cast<POSITION>(tail_); }

CString& CStringList::GetNext(POSITION& position) const {
  Node* node = nodeOf<Node>(position);
  position = reinterpret_cast<POSITION>(node->next);
  return node->value;
}

CString& CStringList::GetPrev(POSITION& position) const {
  Node* node = nodeOf<Node>(position);
  position = reinterpret_cast<POSITION>(node->previous);
  return node->value;
}

CString& CStringList::GetAt(POSITION position) const { return nodeOf<Node>(position)->value; }
void CStringList::SetAt(POSITION position, LPCSTR text) { nodeOf<Node>(position)->value = text; }

void CStringList::RemoveAt(POSITION position) {
  Node* node = nodeOf<Node>(position);
  if (!node) return;
  if (node->previous) node->previous->next = node->next;
  else head_ = node->next;
  if (node->next) node->next->previous = node->previous;
  else tail_ = node->previous;
  delete node;
  --count_;
}

POSITION CStringList::InsertBefore(POSITION position, LPCSTR text) {
  Node* at = nodeOf<Node>(position);
  if (!at) return AddHead(text);
  Node* node = new Node{at->previous, at, CString(text)};
  if (at->previous) at->previous->next = node;
  else head_ = node;
  at->previous = node;
  ++count_;
  return reinterpret_cast<POSITION>(node);
}

POSITION CStringList::InsertAfter(POSITION position, LPCSTR text) {
  Node* at = nodeOf<Node>(position);
  if (!at) return AddTail(text);
  Node* node = new Node{at, at->next, CString(text)};
  if (at->next) at->next->previous = node;
  else tail_ = node;
  at->next = node;
  ++count_;
  return reinterpret_cast<POSITION>(node);
}

POSITION CStringList::Find(LPCSTR text, POSITION startAfter) const {
  Node* node = startAfter ? nodeOf<Node>(startAfter)->next : head_;
  for (; node; node = node->next)
    if (node->value == text) return reinterpret_cast<POSITION>(node);
  return nullptr;
}

POSITION CStringList::FindIndex(int index) const {
  if (index < 0) return nullptr;
  Node* node = head_;
  while (node && index--) node = node->next;
  return reinterpret_cast<POSITION>(node);
}
