// CString's semantics as callers rely on them, in tables; and the list.
#include "platform/classlib/classlib.h"

#include "platform/classlib/testing/ids.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace {

TEST(CStringTest, SearchAnswersZeroBasedPositionsOrMinusOne) {
  const CString text("a,b;c,d");
  const struct {
    int answer;
    int expected;
  } cases[] = {
      {text.Find(','), 1},          {text.Find(',', 2), 5},       {text.Find(',', 6), -1},
      {text.Find(',', 99), -1},     {text.Find(',', -1), -1},     {text.Find("b;"), 2},
      {text.Find("", 0), 0},        {text.Find("x"), -1},         {text.ReverseFind(','), 5},
      {text.ReverseFind('x'), -1},  {text.FindOneOf(";d"), 3},    {text.FindOneOf("xyz"), -1},
      {CString().Find('a'), -1},    {CString().ReverseFind('a'), -1},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].answer, cases[i].expected) << "case " << i;
}

TEST(CStringTest, ExtractionClampsToTheString) {
  const CString text("Hello");
  const struct {
    CString answer;
    const char* expected;
  } cases[] = {
      {text.Mid(1), "ello"},       {text.Mid(1, 3), "ell"},     {text.Mid(4, 10), "o"},  {text.Mid(5), ""},
      {text.Mid(9), ""},           {text.Mid(-2, 2), "He"},     {text.Mid(1, -1), ""},   {text.Left(2), "He"},
      {text.Left(99), "Hello"},    {text.Left(-1), ""},         {text.Right(3), "llo"},  {text.Right(99), "Hello"},
      {text.Right(0), ""},         {CString("123abc").SpanIncluding("0123456789"), "123"},
      {CString("abc;def").SpanExcluding(";"), "abc"},           {CString("abc").SpanExcluding(";"), "abc"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_STREQ(cases[i].answer, cases[i].expected) << "case " << i;
}

TEST(CStringTest, ChangesInPlaceAnswerWhatTheyDid) {
  const struct {
    const char* start;
    std::function<int(CString&)> change;
    int answer;
    const char* result;
  } cases[] = {
      {"a-b-c", [](CString& s) { return s.Replace('-', '+'); }, 2, "a+b+c"},
      {"aaaa", [](CString& s) { return s.Replace("aa", "b"); }, 2, "bb"},
      {"abc", [](CString& s) { return s.Replace("", "x"); }, 0, "abc"},
      {"one two one", [](CString& s) { return s.Replace("one", ""); }, 2, " two "},
      {"a.b.c", [](CString& s) { return s.Remove('.'); }, 2, "abc"},
      {"abc", [](CString& s) { return s.Insert(1, "XY"); }, 5, "aXYbc"},
      {"abc", [](CString& s) { return s.Insert(99, '!'); }, 4, "abc!"},
      {"abcdef", [](CString& s) { return s.Delete(1, 2); }, 4, "adef"},
      {"abc", [](CString& s) { return s.Delete(5, 2); }, 3, "abc"},
      {"  x y \t\n", [](CString& s) { return s.Trim().GetLength(); }, 3, "x y"},
      {"xxaxx", [](CString& s) { return s.TrimLeft('x').GetLength(); }, 3, "axx"},
      {"ab;,", [](CString& s) { return s.TrimRight(";,").GetLength(); }, 2, "ab"},
      {";;;", [](CString& s) { return s.TrimRight(";").GetLength(); }, 0, ""},
      {"MiXeD", [](CString& s) { return s.MakeUpper().GetLength(); }, 5, "MIXED"},
      {"MiXeD", [](CString& s) { return s.MakeLower().GetLength(); }, 5, "mixed"},
      {"abc", [](CString& s) { return s.MakeReverse().GetLength(); }, 3, "cba"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    CString text(cases[i].start);
    EXPECT_EQ(cases[i].change(text), cases[i].answer) << "case " << i;
    EXPECT_STREQ(text, cases[i].result) << "case " << i;
  }
}

TEST(CStringTest, ComparisonsOrderByBytesOrWithoutCase) {
  const struct {
    const char* a;
    const char* b;
    int compare;
    int compareNoCase;
  } cases[] = {
      {"abc", "abc", 0, 0}, {"abc", "ABC", 1, 0}, {"abc", "abd", -1, -1},
      {"ab", "abc", -1, -1}, {"", "", 0, 0},      {"Zeta", "alpha", -1, 1},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(CString(each.a).Compare(each.b), each.compare) << each.a << " " << each.b;
    EXPECT_EQ(CString(each.a).CompareNoCase(each.b), each.compareNoCase) << each.a << " " << each.b;
  }
  EXPECT_TRUE(CString("x") == "x");
  EXPECT_TRUE(CString("x") != CString("y"));
  EXPECT_TRUE(CString("a") < CString("b"));
  EXPECT_EQ(CString("a") + "b" + 'c' + CString("d"), CString("abcd"));
  EXPECT_EQ("<" + CString("x") + ">", CString("<x>"));
}

TEST(CStringTest, FormattingFollowsPrintfAndInsertsNumberedArguments) {
  CString text;
  text.Format("%d-%05.1f-%s-%c-%x", 42, 3.14159, "str", 'z', 255);
  EXPECT_STREQ(text, "42-003.1-str-z-ff");
  text.AppendFormat("/%u", 7u);
  EXPECT_STREQ(text, "42-003.1-str-z-ff/7");
  text.Format("%s", "");
  EXPECT_TRUE(text.IsEmpty());
  // Longer than any fixed buffer would be.
  text.Format("%s%s", std::string(3000, 'a').c_str(), std::string(3000, 'b').c_str());
  EXPECT_EQ(text.GetLength(), 6000);
  text.FormatMessage("%2 before %1, 100%%", "one", "two");
  EXPECT_STREQ(text, "two before one, 100%");
  text.Format(IDS_FORMAT, 3, "five");
  EXPECT_STREQ(text, "3 of five");
}

TEST(CStringTest, ResourceStringsAndBuffers) {
  EXPECT_STREQ(CString(MAKEINTRESOURCEA(IDS_TITLE)), "Printer settings");
  CString text;
  EXPECT_FALSE(text.LoadString(999));
  EXPECT_TRUE(text.IsEmpty());
  // Strings about a short buffer's size and far past it come whole.
  const std::string letters = [] {
    std::string all;
    while (all.size() < 600) all += "abcdefghij";
    return all;
  }();
  for (const auto& [id, length] : {std::pair{IDS_EDGE, 254}, std::pair{IDS_FULL, 255}, std::pair{IDS_LONG, 600}}) {
    SCOPED_TRACE(length);
    EXPECT_TRUE(text.LoadString(static_cast<UINT>(id)));
    EXPECT_EQ(std::string(text), letters.substr(0, static_cast<std::size_t>(length)));
  }
  char* buffer = text.GetBuffer(10);
  std::strcpy(buffer, "abc");
  text.ReleaseBuffer();
  EXPECT_EQ(text.GetLength(), 3);
  buffer = text.GetBufferSetLength(5);
  std::memcpy(buffer, "12345", 5);
  text.ReleaseBuffer(2);
  EXPECT_STREQ(text, "12");
  EXPECT_EQ(text[1], '2');
  EXPECT_EQ(text.GetAt(9), '\0');
  text.SetAt(0, 'X');
  EXPECT_STREQ(text, "X2");
  EXPECT_STREQ(CString('-', 3), "---");
  EXPECT_STREQ(CString("abcdef", 3), "abc");
  CString null(static_cast<LPCSTR>(nullptr));
  EXPECT_TRUE(null.IsEmpty());
}

TEST(CStringTest, TokenizeWalksTokensAndEndsAtMinusOne) {
  const CString text(";a;;bc;");
  int position = 0;
  std::vector<std::string> tokens;
  for (CString token = text.Tokenize(";", position); position != -1; token = text.Tokenize(";", position))
    tokens.push_back(token.GetString());
  EXPECT_EQ(tokens, (std::vector<std::string>{"a", "bc"}));
}

TEST(CStringListTest, PositionsWalkAndSurviveRemovalsElsewhere) {
  CStringList list;
  list.AddTail("b");
  list.AddHead("a");
  POSITION c = list.AddTail("c");
  list.InsertBefore(c, "b2");
  list.InsertAfter(c, "d");
  std::vector<std::string> seen;
  for (POSITION at = list.GetHeadPosition(); at;) seen.push_back(list.GetNext(at).GetString());
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "b2", "c", "d"}));
  list.RemoveAt(list.Find("b2"));
  EXPECT_STREQ(list.GetAt(c), "c");
  EXPECT_EQ(list.Find("zz"), nullptr);
  EXPECT_EQ(list.GetCount(), 4);
  EXPECT_STREQ(list.RemoveHead(), "a");
  EXPECT_STREQ(list.RemoveTail(), "d");
  EXPECT_STREQ(list.GetAt(list.FindIndex(1)), "c");
  EXPECT_EQ(list.FindIndex(2), nullptr);
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

TEST(CFileTest, WritesReadsSeeksAndThrowsTheWin32Number) {
  {
    CFile file("C:\\data.bin", CFile::modeCreate | CFile::modeReadWrite);
    file.Write("hello world", 11);
    EXPECT_EQ(file.GetLength(), 11u);
    file.SeekToBegin();
    char buffer[6] = {};
    EXPECT_EQ(file.Read(buffer, 5), 5u);
    EXPECT_STREQ(buffer, "hello");
    EXPECT_EQ(file.Seek(-5, CFile::end), 6u);
    file.SetLength(8);
    EXPECT_EQ(file.GetLength(), 8u);
  }
  CFile reader;
  CFileException error;
  EXPECT_FALSE(reader.Open("C:\\missing.bin", CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  EXPECT_EQ(error.m_lOsError, static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  try {
    CFile missing("C:\\missing.bin", CFile::modeRead);
    ADD_FAILURE() << "opened";
  } catch (const CFileException& thrown) {
    EXPECT_EQ(thrown.m_cause, CFileException::fileNotFound);
  }
  CFile::Rename("C:\\data.bin", "C:\\moved.bin");
  EXPECT_TRUE(reader.Open("C:\\moved.bin", CFile::modeRead));
  reader.Close();
  CFile::Remove("C:\\moved.bin");
  EXPECT_THROW(CFile::Remove("C:\\moved.bin"), CFileException);
}

}  // namespace
