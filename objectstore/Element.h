// The object-store tree: every argument list and every reply of the newer
// devices is a tree of named elements, containers (ListElem, MapElem) that own
// their children and leaves that carry one value. Element is the common base;
// XMLVisitor writes such trees, XMLMessageReader builds them, and the Bpd scan
// side reads and builds them.
//
// Ownership follows the pointers: a container owns what it holds; operations
// that hand an element (or an iterator) to the caller return a unique_ptr.
// Refusals are thrown as Win32Exception.
#pragma once

#include <memory>
#include <string>

class Element;
class ElementIterator;
class ElementVisitor;
class ListElem;
class MapElem;
class IntegerElem;
class BooleanElem;
class DoubleElem;
class StringElem;
class BinaryElem;
class NullElem;

// An owning handle of a (sub)tree: destroying it destroys the tree.
using ElementHolder = std::unique_ptr<Element>;

class Element {
 public:
  Element() = default;
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;
  virtual ~Element();

  // The element a lookup stands for; every kind answers itself.
  virtual Element* resolve(Element* container, int flag);

  virtual Element* getChildRaw(int index) = 0;
  virtual Element* getChildRaw(const std::string& name) = 0;
  // The argument is passed by callers and read by nobody.
  virtual std::unique_ptr<ElementIterator> iterator(int unused = 0) = 0;
  // The container takes e (which must not have a parent); answers the element
  // it held under that name before, if any.
  virtual ElementHolder addChild(int index, Element* e) = 0;
  virtual ElementHolder addChild(const std::string& name, Element* e) = 0;
  virtual ElementHolder replaceChild(int index, Element* e) = 0;
  virtual ElementHolder replaceChild(const std::string& name, Element* e) = 0;
  virtual ElementHolder removeChild(int index) = 0;
  virtual ElementHolder removeChild(const std::string& name) = 0;
  // Detaches every child without destroying it: the caller must already own
  // them by other means.
  virtual void removeChildren() = 0;
  virtual int getNumChildren() = 0;

  virtual std::string stringValue() = 0;
  virtual int intValue() = 0;
  virtual bool booleanValue() = 0;
  virtual Element* objectValue();
  virtual const unsigned char* binaryValue();
  virtual int binaryLength();
  virtual std::string toString() = 0;

  // Called by the container that takes the element: refused when the element
  // already has a parent.
  virtual void added(const std::string& name, Element* parent);
  // Clears name and parent when parent is the element's parent.
  virtual void removed(Element* parent);
  virtual std::string getName() const;
  virtual Element* getParent() const;

  // Resets the target's name and parent and copies into it what this kind
  // can copy; answers the target (a list answers null for a non-list target).
  virtual Element* copyTo(Element* target);
  // A deep copy, unnamed and unlinked.
  virtual ElementHolder clone() = 0;
  // A deep copy without the map members whose names begin with "_".
  virtual ElementHolder publicCopy(Element* context) = 0;
  virtual void accept(ElementVisitor& visitor);
  // True for the element's class name and the names of its base classes.
  virtual bool isA(const std::string& className) const;

  Element* getChild(const std::string& name, int flag = 0);
  // The names from the root down, each but the element's own preceded by ".".
  std::string getPath() const;

 protected:
  // Containers rename their children when positions shift, and copies reset
  // the links of their target; both reach other elements' fields.
  static void setNameOf(Element& element, const std::string& name) { element.name = name; }
  static void clearLinkOf(Element& element) {
    element.name.clear();
    element.parent = nullptr;
  }

 private:
  std::string name;
  Element* parent = nullptr;
};

// Walks a container's children. The usual loop: while hasNext, nextName, then
// next. An iterator does not survive changes of its container.
class ElementIterator {
 public:
  virtual ~ElementIterator();
  virtual bool hasNext() = 0;
  virtual Element* next(int flag) = 0;
  virtual Element* next() = 0;
  virtual std::string nextName() = 0;
  virtual int nextIndex() = 0;
};

// One visit per concrete element kind; accept calls the one of its kind.
class ElementVisitor {
 public:
  virtual void visit(MapElem& element) = 0;
  virtual void visit(ListElem& element) = 0;
  virtual void visit(IntegerElem& element) = 0;
  virtual void visit(BooleanElem& element) = 0;
  virtual void visit(DoubleElem& element) = 0;
  virtual void visit(StringElem& element) = 0;
  virtual void visit(BinaryElem& element) = 0;
  virtual void visit(NullElem& element) = 0;
  virtual ~ElementVisitor();
};

// The object store's text-to-number conversion: "#" + hexadecimal, a leading
// "0" dropped before reading with automatic base (so 010 is 10), otherwise
// automatic base; anything left unread is refused. Clamped to 32 bits.
int StringToi(const std::string& text);

// Decimal texts of the object store's numbers.
std::string decimalText(int value);
std::string unsignedDecimalText(unsigned long value);
