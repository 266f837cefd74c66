// The collection templates: positions that survive changes elsewhere in
// the list, checked array indices and growth, map walks that may remove
// the visited key.
#include "platform/classlib/classlib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

template <class List>
std::string joined(const List& list) {
  std::string text;
  for (POSITION position = list.GetHeadPosition(); position;) text += std::to_string(list.GetNext(position)) + ",";
  return text;
}

TEST(CListTest, PositionsStayValidWhileOtherElementsComeAndGo) {
  CList<int, int> list;
  list.AddTail(2);
  const POSITION three = list.AddTail(3);
  list.AddHead(1);
  list.InsertBefore(three, 25);
  list.InsertAfter(three, 4);
  list.RemoveHead();
  EXPECT_EQ(list.GetAt(three), 3);
  EXPECT_EQ(joined(list), "2,25,3,4,");
  list.RemoveAt(list.Find(25));
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetAt(list.FindIndex(1)), 3);
  EXPECT_EQ(list.FindIndex(3), nullptr);
  EXPECT_EQ(list.Find(99), nullptr);
  // Walking backwards from the tail reaches the head, then NULL.
  std::string back;
  for (POSITION position = list.GetTailPosition(); position;) back += std::to_string(list.GetPrev(position));
  EXPECT_EQ(back, "432");
  EXPECT_EQ(list.RemoveTail(), 4);
  EXPECT_EQ(list.RemoveHead(), 2);
  EXPECT_EQ(list.RemoveHead(), 3);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  EXPECT_THROW(list.RemoveHead(), std::out_of_range);
}

TEST(CListTest, RemovingTheElementJustWalkedKeepsTheWalkGoing) {
  CTypedPtrList<CPtrList, int*> list(10);
  int values[] = {1, 2, 3, 4, 5};
  for (int& value : values) list.AddTail(&value);
  for (POSITION position = list.GetHeadPosition(); position;) {
    const POSITION current = position;
    if (*list.GetNext(position) % 2 == 0) list.RemoveAt(current);
  }
  std::vector<int> left;
  for (POSITION position = list.GetHeadPosition(); position;) left.push_back(*list.GetNext(position));
  EXPECT_EQ(left, (std::vector<int>{1, 3, 5}));
}

TEST(CArrayTest, IndicesAreCheckedAndGrowingFillsWithZero) {
  CWordArray words;
  words.SetAtGrow(3, 7);
  EXPECT_EQ(words.GetSize(), 4);
  EXPECT_EQ(words[0], 0);
  EXPECT_EQ(words[3], 7);
  EXPECT_THROW(words.GetAt(4), std::out_of_range);
  EXPECT_THROW(words.SetAt(-1, 1), std::out_of_range);
  EXPECT_THROW(words.RemoveAt(3, 2), std::out_of_range);

  CArray<int, int&> numbers;
  for (int i = 0; i < 100; ++i) numbers.Add(i);
  EXPECT_EQ(numbers.GetUpperBound(), 99);
  int first = numbers[0];
  // Inserting an element of the array itself copies it before it moves.
  numbers.InsertAt(0, numbers.ElementAt(99), 2);
  EXPECT_EQ(numbers[0], 99);
  EXPECT_EQ(numbers[1], 99);
  EXPECT_EQ(numbers[2], first);
  numbers.RemoveAt(0, 2);
  numbers.Append(numbers);
  EXPECT_EQ(numbers.GetSize(), 200);
  EXPECT_EQ(numbers[150], 50);
  int one = 1;
  numbers.InsertAt(210, one);
  EXPECT_EQ(numbers.GetSize(), 211);
  EXPECT_EQ(numbers[205], 0);
  CArray<int, int&> copy;
  copy.Copy(numbers);
  EXPECT_EQ(copy.GetSize(), 211);
  numbers.RemoveAll();
  EXPECT_TRUE(numbers.IsEmpty());
  EXPECT_EQ(copy[210], 1);
}

TEST(CMapTest, LookupIsCaseSensitiveAndTheWalkKeepsInsertionOrder) {
  CMapStringToPtr sizes;
  CStringList a4;
  CStringList letter;
  sizes.SetAt("A4", &a4);
  sizes["Letter"] = &letter;
  sizes.SetAt("A4", &a4);  // again: no second key
  EXPECT_EQ(sizes.GetCount(), 2);
  void* found = nullptr;
  EXPECT_TRUE(sizes.Lookup("Letter", found));
  EXPECT_EQ(found, &letter);
  EXPECT_FALSE(sizes.Lookup("letter", found));

  CMapStringToString names;
  const char* keys[] = {"zeta", "alpha", "mid", "beta"};
  for (const char* key : keys) names[key] = CString(key) + "!";
  std::vector<std::string> walked;
  for (POSITION position = names.GetStartPosition(); position;) {
    CString key;
    CString value;
    names.GetNextAssoc(position, key, value);
    EXPECT_EQ(value, key + "!");
    walked.push_back(key.str());
    if (key == "alpha") {
      EXPECT_TRUE(names.RemoveKey(key));
    }
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"zeta", "alpha", "mid", "beta"}));
  EXPECT_EQ(names.GetCount(), 3);
  EXPECT_FALSE(names.RemoveKey("alpha"));
  names.RemoveAll();
  EXPECT_EQ(names.GetStartPosition(), nullptr);
}

}  // namespace
