// A list of the object-store tree: children at positions 0..n-1 without gaps,
// each named by its position in decimal (except those stored by append,
// which stay unnamed and unlinked but are owned all the same). Indexes are
// unsigned: a negative index lies beyond the end.
#pragma once

#include "objectstore/NonterminalElem.h"

#include <vector>

class ListElem : public NonterminalElem {
 public:
  ListElem();
  ~ListElem() override;

  Element* getChildRaw(int index) override;
  // The child at the position atoi(name).
  Element* getChildRaw(const std::string& name) override;
  std::unique_ptr<ElementIterator> iterator(int unused = 0) override;
  // Inserts at index (index == count appends) and renumbers the children
  // after it; answers null.
  ElementHolder addChild(int index, Element* e) override;
  ElementHolder addChild(const std::string& name, Element* e) override;
  ElementHolder replaceChild(int index, Element* e) override;
  ElementHolder replaceChild(const std::string& name, Element* e) override;
  // Takes the child out and renumbers the children after it.
  ElementHolder removeChild(int index) override;
  ElementHolder removeChild(const std::string& name) override;
  void removeChildren() override;
  int getNumChildren() override;

  Element* copyTo(Element* target) override;
  ElementHolder clone() override;
  ElementHolder publicCopy(Element* context) override;
  void accept(ElementVisitor& visitor) override;
  bool isA(const std::string& className) const override;

  using Element::getChild;
  Element* getChild(int index, int flag = 0);

  // Stores a new StringElem of the text, or the element, after the last
  // child without naming or linking it; the list owns it all the same.
  ListElem& append(const std::string& text);
  ListElem& append(Element* e);

  class ListIterator : public ElementIterator {
   public:
    explicit ListIterator(ListElem& list) : list(list) {}
    bool hasNext() override;
    Element* next(int flag) override;
    Element* next() override;
    std::string nextName() override;
    int nextIndex() override;

   private:
    ListElem& list;
    int position = 0;
  };

 private:
  // Room for one more child, growing geometrically.
  void makeRoom();
  void renumberFrom(std::size_t position);

  std::vector<std::unique_ptr<Element>> children;
};
