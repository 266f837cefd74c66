/*
 * Checks the object-store tree: how containers name, link and refuse children, how leaves convert
 * their values, how number texts are read and how copies are made. Two helpers collect child names
 * in order, so that a whole container can be compared at once, and refused runs an operation
 * against the message it is expected to throw. Elements made with new pass to the container that
 * takes them. Elements on the stack are added only where the call is refused or where they are
 * detached again before the container is destroyed.
 */
#include "objectstore/Elements.h"

#include "objectstore/testing/Refused.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using objectstore_testing::refused;

namespace {

// Names of the list's children in position order.
std::vector<std::string> childNames(ListElem& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.getNumChildren(); ++i) names.push_back(list.getChildRaw(i)->getName());
  return names;
}

std::vector<std::string> mapNames(MapElem& map) {
  std::vector<std::string> names;
  auto it = map.iterator();
  while (it->hasNext()) {
    // nextName only looks ahead while next advances, so the name has to be read first.
    names.push_back(it->nextName());
    it->next();
  }
  return names;
}

TEST(ListElemTest, InsertsRenumbersAndRefusesBeyondTheEnd) {
  ListElem list;
  auto* e = new StringElem("e");
  auto* f = new StringElem("f");
  auto* g = new StringElem("g");
  // Nothing is displaced by an insertion, so the returned holder is empty.
  EXPECT_EQ(list.addChild(0, e), nullptr);
  EXPECT_EQ(list.addChild(1, f), nullptr);
  // Inserting at 0 moves e and f up by one. The names follow the new positions, not the order of
  // insertion.
  EXPECT_EQ(list.addChild(0, g), nullptr);
  ASSERT_EQ(list.getNumChildren(), 3);
  EXPECT_EQ(list.getChildRaw(0), g);
  EXPECT_EQ(list.getChildRaw(1), e);
  EXPECT_EQ(list.getChildRaw(2), f);
  EXPECT_EQ(childNames(list), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(e->getParent(), &list);

  // With three children, 4 would leave a gap. The refusal must leave h unlinked, since the list
  // would otherwise own an object on the stack.
  NullElem h;
  EXPECT_TRUE(refused([&] { list.addChild(4, &h); }, "ListElem::addChild: Index 4 out of bound"));
  EXPECT_TRUE(refused([&] { list.addChild(-1, &h); }, "ListElem::addChild: Index -1 out of bound"));
  EXPECT_EQ(h.getParent(), nullptr);

  // The holder now owns g, which keeps the raw pointer valid for the checks that follow.
  ElementHolder removed = list.removeChild(0);
  EXPECT_EQ(removed.get(), g);
  EXPECT_EQ(g->getName(), "");
  EXPECT_EQ(g->getParent(), nullptr);
  EXPECT_EQ(childNames(list), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(list.getChildRaw(0), e);

  // Two children are left, so 2 is just past the end: a position where addChild may insert but
  // where removeChild finds nothing.
  EXPECT_TRUE(refused([&] { list.removeChild(2); }, "ListElem::removeChild:2not found"));
}

TEST(ListElemTest, LooksUpByPositionAndByName) {
  ListElem list;
  list.addChild(0, new IntegerElem(10));
  list.addChild(1, new IntegerElem(11));
  list.addChild(2, new IntegerElem(12));
  // Three children occupy 0 to 2, so 3 and -1 are the nearest positions outside on either side.
  EXPECT_TRUE(refused([&] { list.getChildRaw(3); }, "ListElem::getChildRaw:3not found"));
  EXPECT_TRUE(refused([&] { list.getChildRaw(-1); }, "ListElem::getChildRaw:-1not found"));
  EXPECT_EQ(list.getChildRaw("1")->intValue(), 11);
  // The name is read as a number with leading blanks skipped; it need not equal the child's stored
  // name "2".
  EXPECT_EQ(list.getChildRaw(" 2")->intValue(), 12);
  EXPECT_EQ(list.getChildRaw("x")->intValue(), 10);  // no digits: position 0
  EXPECT_EQ(list.getChild(2)->intValue(), 12);
  EXPECT_EQ(list.getChild("0")->intValue(), 10);
}

TEST(ListElemTest, ReplacesAndRefusesALinkedElementWithoutChange) {
  ListElem list;
  list.addChild(0, new IntegerElem(1));
  list.addChild(1, new IntegerElem(2));
  auto* replacement = new IntegerElem(3);
  // The old child comes back detached, ready for another container, and the new one takes over its
  // position as its name.
  ElementHolder old = list.replaceChild(1, replacement);
  EXPECT_EQ(old->intValue(), 2);
  EXPECT_EQ(old->getParent(), nullptr);
  EXPECT_EQ(old->getName(), "");
  EXPECT_EQ(replacement->getName(), "1");
  EXPECT_EQ(replacement->getParent(), &list);

  // An element held by another container is refused and both stay as they were.
  MapElem other;
  auto* held = new IntegerElem(4);
  other.addChild("k", held);
  // The "0" in the message is the name the list was about to give. The old child must still be in
  // place afterwards, so the refusal has to come before it is given up.
  EXPECT_TRUE(refused([&] { list.replaceChild(0, held); }, "Element::added: Element already added: 0"));
  EXPECT_EQ(list.getChildRaw(0)->intValue(), 1);
  EXPECT_EQ(held->getParent(), &other);
  NullElem loose;
  // Unlike addChild, replaceChild does not accept the position just past the end, here 2.
  EXPECT_TRUE(refused([&] { list.replaceChild(2, &loose); }, "ListElem::replaceChild:2not found"));
  EXPECT_EQ(loose.getParent(), nullptr);
}

TEST(ListElemTest, AppendStoresUnnamedChildrenAndChains) {
  ListElem list;
  auto* tail = new IntegerElem(7);
  // append answers the list itself, which allows the chain, and a plain text becomes a child with
  // that string value.
  list.append("HostSendJob").append(tail);
  ASSERT_EQ(list.getNumChildren(), 2);
  EXPECT_EQ(list.getChildRaw(0)->stringValue(), "HostSendJob");
  // The list holds tail without linking it, so its name and parent stay empty where addChild would
  // have set both.
  EXPECT_EQ(tail->getName(), "");
  EXPECT_EQ(tail->getParent(), nullptr);
  // A later insertion renumbers the appended children by name only.
  list.addChild(0, new NullElem);
  EXPECT_EQ(childNames(list), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(tail->getParent(), nullptr);
}

TEST(ListElemTest, IteratorWalksPositionsAndRefusesAtTheEnd) {
  ListElem list;
  list.addChild(0, new IntegerElem(5));
  list.addChild(1, new IntegerElem(6));
  auto it = list.iterator(0);
  std::vector<std::string> seen;
  while (it->hasNext()) {
    // The name is taken in its own statement because the operands of + may be evaluated in either
    // order, and next would move the iterator on.
    const std::string name = it->nextName();
    seen.push_back(name + "=" + it->next()->stringValue());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"0=5", "1=6"}));
  // At the end nextName still answers the position as text, here "2" after two children, while
  // nextIndex and both forms of next refuse.
  EXPECT_EQ(it->nextName(), "2");
  EXPECT_TRUE(refused([&] { it->nextIndex(); }, "ListElem::nextIndex: end reached"));
  EXPECT_TRUE(refused([&] { it->next(); }, "ListElem::nextIndex: end reached"));
  EXPECT_TRUE(refused([&] { it->next(0); }, "ListElem::nextIndex: end reached"));
}

TEST(MapElemTest, SameNameTwiceAnswersTheFirstElement) {
  MapElem map;
  auto* first = new IntegerElem(1);
  auto* second = new IntegerElem(2);
  EXPECT_EQ(map.addChild("a", first), nullptr);
  // The holder now owns first and the map holds only second, so the map's destruction does not
  // reach first.
  ElementHolder previous = map.addChild("a", second);
  EXPECT_EQ(previous.get(), first);
  EXPECT_EQ(map.getNumChildren(), 1);
  EXPECT_EQ(map.getChildRaw("a"), second);
  // The returned element keeps its name and parent.
  EXPECT_EQ(first->getName(), "a");
  EXPECT_EQ(first->getParent(), &map);
}

TEST(MapElemTest, OrdersNamesBytewise) {
  MapElem map;
  // Names compare by unsigned byte: "B" (0x42) precedes "a" (0x61), a prefix precedes its
  // extensions, "0" (0x30) precedes "b" (0x62), and the UTF-8 name starting with 0xC3 comes last.
  for (const char* name : {"b", "ab", "a", "B", "\xc3\xa9", "a0"}) map.addChild(name, new NullElem);
  EXPECT_EQ(mapNames(map), (std::vector<std::string>{"B", "a", "a0", "ab", "b", "\xc3\xa9"}));
}

TEST(MapElemTest, IndexOperationsUseTheDecimalName) {
  MapElem map;
  // The index is turned into the name "12" and leaves no gap before it, since a map has names and
  // not positions.
  map.addChild(12, new IntegerElem(3));
  EXPECT_EQ(map.getChildRaw("12")->intValue(), 3);
  EXPECT_EQ(map.getChild(12)->intValue(), 3);
  auto it = map.iterator();
  // The iterator turns the name back into a number; 12 is the name of the member, whose place in
  // the order is 0.
  EXPECT_EQ(it->nextIndex(), 12);
  ElementHolder removed = map.removeChild(12);
  EXPECT_EQ(removed->getParent(), nullptr);
  EXPECT_EQ(map.getNumChildren(), 0);
}

TEST(MapElemTest, ReplaceAndRemoveRefuseAbsentNames) {
  MapElem map;
  map.addChild("x", new IntegerElem(1));
  EXPECT_TRUE(refused([&] { map.getChildRaw("y"); }, "MapElem::getChildRaw:ynot found"));
  NullElem loose;
  // The replacement starts with a lookup of the old member, so the message names getChildRaw, and
  // loose is refused before it is linked.
  EXPECT_TRUE(refused([&] { map.replaceChild("y", &loose); }, "MapElem::getChildRaw:ynot found"));
  EXPECT_EQ(loose.getParent(), nullptr);
  EXPECT_TRUE(refused([&] { map.removeChild("y"); }, "MapElem::removeChild:ynot found"));
  auto* replacement = new IntegerElem(2);
  // Replacing detaches the old member, in contrast to adding under a name already in use, where
  // the element that comes back keeps its link.
  ElementHolder old = map.replaceChild("x", replacement);
  EXPECT_EQ(old->intValue(), 1);
  EXPECT_EQ(old->getParent(), nullptr);
  EXPECT_EQ(replacement->getName(), "x");
  EXPECT_EQ(map.getChildRaw("x"), replacement);
}

TEST(MapElemTest, EmptyIteratorRefusesNames) {
  MapElem map;
  auto it = map.iterator();
  EXPECT_FALSE(it->hasNext());
  // A map iterator has no name to offer at the end, whereas a list iterator still answers its
  // position. nextIndex reports nextName because it works from the name.
  EXPECT_TRUE(refused([&] { it->nextName(); }, "MapElem::ElementIteratorImpl.nextName: end reached"));
  EXPECT_TRUE(refused([&] { it->nextIndex(); }, "MapElem::ElementIteratorImpl.nextName: end reached"));
  EXPECT_TRUE(refused([&] { it->next(); }, "MapElem::ElementIteratorImpl.next: end reached"));
  EXPECT_TRUE(refused([&] { it->next(1); }, "MapElem::ElementIteratorImpl.next: end reached"));
}

TEST(ElementTest, AnElementInAContainerIsRefusedEverywhereElse) {
  MapElem a;
  ListElem b;
  auto* e = new IntegerElem(1);
  a.addChild("k", e);
  // The message carries the name that the refusing container would have given, first "0" from the
  // list and then "other" from the map.
  EXPECT_TRUE(refused([&] { b.addChild(0, e); }, "Element::added: Element already added: 0"));
  EXPECT_TRUE(refused([&] { a.addChild("other", e); }, "Element::added: Element already added: other"));
  // A refused element must leave no entry behind: neither an empty place in b nor a second name in
  // a.
  EXPECT_EQ(b.getNumChildren(), 0);
  EXPECT_EQ(a.getNumChildren(), 1);
  EXPECT_EQ(e->getName(), "k");
  EXPECT_EQ(e->getParent(), &a);
}

TEST(ElementTest, RemovedIgnoresOtherParents) {
  MapElem a;
  MapElem b;
  auto* e = new NullElem;
  a.addChild("k", e);
  // removed is called here directly with a map that does not hold e; only the real parent may
  // clear the link.
  e->removed(&b);
  EXPECT_EQ(e->getParent(), &a);
  EXPECT_EQ(e->getName(), "k");
}

TEST(ElementTest, PathsStartAtTheRoot) {
  MapElem root;
  auto* params = new ListElem;
  root.addChild("params", params);
  auto* first = new IntegerElem(1);
  params->addChild(0, first);
  // The root has no name, so the path is built as "" + "." + "params" + "." + "0".
  EXPECT_EQ(first->getPath(), ".params.0");
  // Without a parent no dot is written.
  EXPECT_EQ(root.getPath(), "");
}

TEST(ElementTest, LeavesRefuseChildOperationsWithTheirPath) {
  MapElem root;
  auto* n = new IntegerElem(5);
  root.addChild("n", n);
  IntegerElem loose(1);
  auto* named = new NullElem;
  ListElem holder;
  // Being in a list gives this element the name "0". The cases below pass it with index 1 and
  // expect addChild(0) in the message, and replaceChild is expected to report itself as addChild
  // too.
  holder.addChild(0, named);
  struct Case {
    std::function<void()> operation;
    std::string message;
  };
  // The lambdas capture by reference, so the elements above have to outlive this table. The path
  // ".n" comes from the unnamed root.
  const Case cases[] = {
      {[&] { n->getChildRaw(2); }, "TerminalElem::getChildRaw(2) not supported on .n"},
      {[&] { n->getChildRaw("x"); }, "TerminalElem::getChildRaw(x) not supported on .n"},
      {[&] { n->iterator(); }, "TerminalElem::iterator() not supported on .n"},
      {[&] { n->addChild(1, named); }, "TerminalElem::addChild(0) not supported on .n"},
      {[&] { n->addChild("c", &loose); }, "TerminalElem::addChild(c) not supported on .n"},
      {[&] { n->replaceChild(1, named); }, "TerminalElem::addChild(0) not supported on .n"},
      {[&] { n->replaceChild("c", &loose); }, "TerminalElem::addChild(c) not supported on .n"},
      {[&] { n->removeChild(3); }, "TerminalElem::removeChild(3) not supported on .n"},
      {[&] { n->removeChild("c"); }, "TerminalElem::removeChild(c) not supported on .n"},
      {[&] { n->removeChildren(); }, "TerminalElem::removeChildren() not supported on .n"},
      {[&] { n->getNumChildren(); }, "TerminalElem::getNumChildren() not supported on .n"},
  };
  // One line checks all cases, so the message is streamed to show which of them failed.
  for (const Case& c : cases) EXPECT_TRUE(refused(c.operation, c.message, 87)) << c.message;
}

TEST(ElementTest, ValueOperationsRefusedByKind) {
  ListElem list;
  MapElem map;
  BinaryElem binary(nullptr, 0);
  NullElem null;
  IntegerElem integer(1);
  struct Case {
    std::function<void()> operation;
    std::string message;
  };
  // The class in each message shows where the refusal comes from: containers refuse plain readings
  // in NonterminalElem, leaves in their own class, and objectValue falls through to Element for
  // leaf and container alike.
  const Case cases[] = {
      {[&] { list.stringValue(); }, "NonterminalElem::stringValue: not supported"},
      {[&] { map.intValue(); }, "NonterminalElem::intValue: not supported"},
      {[&] { list.booleanValue(); }, "NonterminalElem::booleanValue: not supported"},
      {[&] { binary.stringValue(); }, "BinaryElem::stringValue: not supported"},
      {[&] { binary.intValue(); }, "BinaryElem::intValue: not supported"},
      {[&] { binary.booleanValue(); }, "BinaryElem::booleanValue: not supported"},
      {[&] { null.intValue(); }, "NullElem::intValue: not supported"},
      {[&] { integer.objectValue(); }, "Element::objectValue: not supported"},
      {[&] { binary.objectValue(); }, "Element::objectValue: not supported"},
      {[&] { map.objectValue(); }, "Element::objectValue: not supported"},
      {[&] { integer.binaryValue(); }, "Element::binaryValue: not supported"},
      {[&] { list.binaryLength(); }, "Element::binaryLength: not supported"},
  };
  for (const Case& c : cases) EXPECT_TRUE(refused(c.operation, c.message, 0)) << c.message;
}

TEST(StringToiTest, ReadsTheObjectStoreNumberForms) {
  // "#1F" is 1 * 16 + 15 = 31, and "010" loses its first zero and reads as 10. "0", "#" and ""
  // leave no digits to read and give 0. The long numbers are clamped to the limits of int.
  const struct {
    const char* text;
    int value;
  } accepted[] = {
      {"#1F", 31}, {"010", 10}, {" 12", 12}, {"0", 0}, {"", 0}, {"-7", -7}, {"#ff", 255}, {"#", 0},
      {"99999999999", std::numeric_limits<int>::max()}, {"-99999999999", std::numeric_limits<int>::min()},
  };
  for (const auto& c : accepted) EXPECT_EQ(StringToi(c.text), c.value) << c.text;
  // strtol skips leading blanks but not trailing ones, so "12 " is refused although " 12" is
  // accepted. "1.5" stops at the point and "#1G" at the G, each with text left unread.
  for (const char* text : {"0x10", "12 ", "abc", "1.5", "#1G"}) {
    EXPECT_TRUE(refused([&] { StringToi(text); }, std::string("StringToi: illegal format: ") + text)) << text;
  }
  // The literal is split so that the 2 does not join the octal escape, and the length 3 is given
  // because a plain C string would end at the zero byte.
  const std::string embeddedZero("1\0" "2", 3);
  EXPECT_TRUE(refused([&] { StringToi(embeddedZero); }, "StringToi: illegal format: " + embeddedZero));
}

TEST(ValueTest, StringValuesConvert) {
  // The truth words count as 1 or 0 in any letter case. A number is never a truth word, so "1" has
  // the integer value 1 and still reads as false.
  const struct {
    const char* text;
    int intValue;
    bool booleanValue;
  } cases[] = {
      {"Yes", 1, true}, {"no", 0, false}, {"TRUE", 1, true}, {"n", 0, false},
      {"1", 1, false},  {"42", 42, false}, {"y", 1, true},   {"False", 0, false},
  };
  for (const auto& c : cases) {
    StringElem e(c.text);
    EXPECT_EQ(e.intValue(), c.intValue) << c.text;
    EXPECT_EQ(e.booleanValue(), c.booleanValue) << c.text;
    EXPECT_EQ(e.stringValue(), c.text);
    EXPECT_EQ(e.toString(), std::string(": ") + c.text);
  }
  StringElem abc("abc");
  // "abc" is neither a truth word nor a number; the refused text follows the message without a
  // separator.
  EXPECT_TRUE(refused([&] { abc.intValue(); }, "StringElem::intValue: convert to integerabc"));
}

TEST(ValueTest, BooleanFromText) {
  // A literal reaches the const char* constructor. Without that overload it would convert to bool
  // in preference to std::string, and even "" would be true.
  EXPECT_TRUE(BooleanElem("YES").booleanValue());
  EXPECT_TRUE(BooleanElem("y").booleanValue());
  EXPECT_TRUE(BooleanElem(std::string("True")).booleanValue());
  EXPECT_FALSE(BooleanElem("1").booleanValue());
  EXPECT_FALSE(BooleanElem("").booleanValue());
  EXPECT_TRUE(BooleanElem(true).booleanValue());
  BooleanElem f(false);
  EXPECT_EQ(f.stringValue(), "false");
  EXPECT_EQ(f.intValue(), 0);
  EXPECT_EQ(f.toString(), ": false");
  EXPECT_EQ(BooleanElem(true).intValue(), 1);
}

TEST(ValueTest, DoublesShowSinglePrecisionWithSixDecimals) {
  // 16777217 is 2^24 + 1, one bit more than a float's significand holds, so the text shows
  // 16777216 while intValue works from the double and stays exact. 1e300 exceeds the float range
  // and gives "inf", and its integer value is clamped. -2.7 is cut toward zero to -2.
  const struct {
    double value;
    const char* text;
    int intValue;
    bool booleanValue;
  } cases[] = {
      {0.1, "0.100000", 0, true},
      {16777217.0, "16777216.000000", 16777217, true},
      {-2.7, "-2.700000", -2, true},
      {0.0, "0.000000", 0, false},
      {1e300, "inf", std::numeric_limits<int>::max(), true},
      {-1e300, "-inf", std::numeric_limits<int>::min(), true},
  };
  for (const auto& c : cases) {
    DoubleElem e(c.value);
    EXPECT_EQ(e.stringValue(), c.text) << c.value;
    EXPECT_EQ(e.intValue(), c.intValue) << c.value;
    EXPECT_EQ(e.booleanValue(), c.booleanValue) << c.value;
    EXPECT_EQ(e.toString(), std::string(": ") + c.text);
  }
  // A NaN compares unequal to 0.0 and therefore counts as true. Its integer value needs a test of
  // its own, because both range comparisons are false for it and the cast would be undefined.
  DoubleElem nan(std::nan(""));
  EXPECT_TRUE(nan.booleanValue());
  EXPECT_EQ(nan.intValue(), 0);
}

TEST(ValueTest, IntegersNullsAndBlocks) {
  IntegerElem i(42);
  EXPECT_EQ(i.toString(), ": 42");
  EXPECT_EQ(i.stringValue(), "42");
  EXPECT_TRUE(i.booleanValue());
  EXPECT_FALSE(IntegerElem(0).booleanValue());
  NullElem n;
  EXPECT_EQ(n.toString(), ":NULL");
  EXPECT_EQ(n.stringValue(), "");
  EXPECT_FALSE(n.booleanValue());
  const unsigned char bytes[] = {1, 2, 3};
  BinaryElem b(bytes, 3);
  EXPECT_EQ(b.toString(), "BinaryElem");
  EXPECT_EQ(b.binaryLength(), 3);
  // A different address shows that the element made its own copy of the caller's array.
  EXPECT_NE(b.binaryValue(), bytes);
  EXPECT_EQ(b.binaryValue()[2], 3);
  // A null source wins over the count of 5, so pointer and length stay consistent at null and 0.
  BinaryElem empty(nullptr, 5);
  EXPECT_EQ(empty.binaryValue(), nullptr);
  EXPECT_EQ(empty.binaryLength(), 0);
  StringElem encoded("x", "UTF-8");
  EXPECT_EQ(encoded.getEncoding(), "UTF-8");
  // The clone has to carry the encoding along with the text. The static_cast relies on clone
  // answering the same kind.
  EXPECT_EQ(static_cast<StringElem&>(*encoded.clone()).getEncoding(), "UTF-8");
}

TEST(CopyTest, CloneOfAMapCopiesEveryMemberUnderItsName) {
  MapElem map;
  map.addChild("a", new IntegerElem(1));
  auto* nested = new ListElem;
  nested->addChild(0, new StringElem("s"));
  map.addChild("b", nested);
  map.addChild("_hidden", new NullElem);
  ElementHolder copy = map.clone();
  // If clone answered another kind, the cast to a reference would throw and fail the test.
  auto& copied = dynamic_cast<MapElem&>(*copy);
  // clone keeps names with a leading underscore, which publicCopy drops. "_" (0x5F) sorts before
  // the lower-case letters.
  EXPECT_EQ(mapNames(copied), (std::vector<std::string>{"_hidden", "a", "b"}));
  EXPECT_EQ(copied.getChildRaw("a")->intValue(), 1);
  // The nested list must be a new object with equal content, linked to the copied map and not to
  // the original one.
  EXPECT_NE(copied.getChildRaw("b"), nested);
  EXPECT_EQ(copied.getChildRaw("b")->getChildRaw(0)->stringValue(), "s");
  EXPECT_EQ(copied.getChildRaw("b")->getParent(), &copied);
  EXPECT_EQ(copy->getName(), "");
  EXPECT_EQ(copy->getParent(), nullptr);
}

TEST(CopyTest, PublicCopyLeavesOutUnderscoreMembersAtEveryDepth) {
  MapElem map;
  map.addChild("_x", new IntegerElem(1));
  map.addChild("y", new IntegerElem(2));
  // Only a leading underscore hides a member, so this name must survive.
  map.addChild("a_b", new IntegerElem(3));
  auto* inner = new MapElem;
  inner->addChild("_secret", new StringElem("s"));
  inner->addChild("open", new StringElem("o"));
  auto* list = new ListElem;
  // A map inside a list inside a map: the list has to pass the filtering on to its children for
  // "_p" to disappear.
  auto* listed = new MapElem;
  listed->addChild("_p", new NullElem);
  listed->addChild("q", new NullElem);
  list->addChild(0, listed);
  inner->addChild("list", list);
  map.addChild("inner", inner);
  // The copy is made here with a null context.
  ElementHolder copy = map.publicCopy(nullptr);
  auto& copied = dynamic_cast<MapElem&>(*copy);
  EXPECT_EQ(mapNames(copied), (std::vector<std::string>{"a_b", "inner", "y"}));
  auto& copiedInner = dynamic_cast<MapElem&>(*copied.getChildRaw("inner"));
  EXPECT_EQ(mapNames(copiedInner), (std::vector<std::string>{"list", "open"}));
  auto& copiedListed = dynamic_cast<MapElem&>(*copiedInner.getChildRaw("list")->getChildRaw(0));
  EXPECT_EQ(mapNames(copiedListed), (std::vector<std::string>{"q"}));
}

TEST(CopyTest, ListCloneHoldsItsOwnBlocks) {
  // Held by pointer so that the original can be destroyed before the test ends.
  auto list = std::make_unique<ListElem>();
  const unsigned char bytes[] = {9, 8, 7};
  list->addChild(0, new BinaryElem(bytes, 3));
  list->append(new IntegerElem(4));
  ElementHolder copy = list->clone();
  ASSERT_EQ(copy->getNumChildren(), 2);
  EXPECT_NE(copy->getChildRaw(0)->binaryValue(), list->getChildRaw(0)->binaryValue());
  EXPECT_EQ(copy->getChildRaw(0)->binaryValue()[0], 9);
  // Copies are added, so even appended children come out named.
  EXPECT_EQ(copy->getChildRaw(1)->getName(), "1");
  // If the copy only borrowed the original's block, the read after this would touch freed memory.
  list.reset();
  EXPECT_EQ(copy->getChildRaw(0)->binaryValue()[2], 7);
}

TEST(CopyTest, CopyToAnotherKind) {
  ListElem list;
  list.addChild(0, new IntegerElem(1));
  MapElem map;
  map.addChild("a", new IntegerElem(1));
  MapElem mapTarget;
  ListElem listTarget;
  NullElem leafTarget;
  // A list answers null for a target that is not a list, while a map answers the foreign target
  // and copies no members into it.
  EXPECT_EQ(list.copyTo(&mapTarget), nullptr);
  EXPECT_EQ(map.copyTo(&listTarget), &listTarget);
  EXPECT_EQ(listTarget.getNumChildren(), 0);
  EXPECT_EQ(map.copyTo(&mapTarget), &mapTarget);
  EXPECT_EQ(mapTarget.getChildRaw("a")->intValue(), 1);
  // A leaf also answers its target when that is of another kind.
  EXPECT_EQ(IntegerElem(5).copyTo(&leafTarget), &leafTarget);
}

TEST(ElementTest, IsAFollowsTheClassChain) {
  StringElem s("x");
  ListElem l;
  IntegerElem i(1);
  // The elements are held as const Element references, so isA is reached through the base class
  // and has to find the concrete kind by virtual call. Names match by exact case, and containers
  // descend from NonterminalElem and not from DataElem.
  const struct {
    const Element& element;
    const char* name;
    bool expected;
  } cases[] = {
      {s, "DataElem", true},   {l, "DataElem", false},       {s, "dataelem", false},
      {i, "IntegerElem", true}, {i, "TerminalElem", true},   {i, "Element", true},
      {i, "NonterminalElem", false}, {l, "ListElem", true},  {l, "NonterminalElem", true},
      {l, "Element", true},    {l, "MapElem", false},        {s, "IntegerElem", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.element.isA(c.name), c.expected) << c.name;
}

TEST(ElementTest, RemoveChildrenDetachesWithoutDestroying) {
  MapElem map;
  // These two live on the stack, so the map must let go of them before it is destroyed; deleting
  // them would be undefined.
  IntegerElem a(1);
  IntegerElem b(2);
  map.addChild("a", &a);
  map.addChild("b", &b);
  map.removeChildren();
  EXPECT_EQ(map.getNumChildren(), 0);
  EXPECT_EQ(a.getParent(), nullptr);
  EXPECT_EQ(b.getName(), "");
  ListElem list;
  // Adding a to a second container succeeds only because removeChildren cleared its parent.
  list.addChild(0, &a);
  list.removeChildren();
  EXPECT_EQ(a.getParent(), nullptr);
}

TEST(ElementTest, ResolveAndLookupThroughGetChild) {
  MapElem map;
  auto* v = new IntegerElem(3);
  map.addChild("v", v);
  EXPECT_EQ(map.getChild("v"), v);
  // getChild passes the flag to resolve, and an integer answers itself for any flag, so 5 finds
  // the same element as the default 0.
  EXPECT_EQ(map.getChild("v", 5), v);
  EXPECT_EQ(v->resolve(&map, 1), v);
}

}  // namespace
