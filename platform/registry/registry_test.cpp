/*
 * Pins down the results callers depend on by driving the registry and locale calls and comparing
 * error numbers, stored bytes and listings. Most tests follow one path: make keys through a
 * ScopedKey, change or damage something, then read it back through a fresh handle or a listing, so
 * that the stored state is checked as well as the answer. Several expect a complete listing of a
 * root, so they need a registry that starts empty. Tables of cases run in order over shared keys,
 * and a later row can depend on an earlier refused call having changed nothing.
 */
#include "platform/registry/registry.h"

#include "platform/base/handles.h"
#include "platform/registry/testing/RegistryTesting.h"
#include "platform/testing/TempRoot.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <thread>

namespace {

using platform::testing::createKey;
using platform::testing::openKey;
using platform::testing::queryBytes;
using platform::testing::queryDword;
using platform::testing::queryString;
using platform::testing::ScopedKey;
using platform::testing::setDword;
using platform::testing::setString;
using platform::testing::subkeyNames;
using platform::testing::valueNames;

// Makes one path twice in different spellings. The disposition tells whether the second call found
// the first key or quietly made another beside it.
TEST(Registry, KeyNamesIgnoreCaseAndKeepTheCaseOfCreation) {
  ScopedKey created;
  DWORD disposition = 0;
  ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Software\\MixedCase\\Inner", created, KEY_ALL_ACCESS, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));

  ScopedKey again;
  ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\mixedcase\\INNER", again, KEY_ALL_ACCESS, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));

  ScopedKey opened;
  ASSERT_EQ(openKey(HKEY_LOCAL_MACHINE, "software\\MIXEDCASE", opened), ERROR_SUCCESS);
  // A single entry shows that creating INNER again added no sibling, and its spelling shows that
  // the later call did not rename the key.
  EXPECT_EQ(subkeyNames(opened), std::vector<std::string>{"Inner"});
  ScopedKey software;
  ASSERT_EQ(openKey(HKEY_LOCAL_MACHINE, "SOFTWARE", software), ERROR_SUCCESS);
  EXPECT_EQ(subkeyNames(software), std::vector<std::string>{"MixedCase"});
  // The parents made on the way to Inner follow the same rule: the root lists Software as first
  // written, although SOFTWARE and software were used since.
  EXPECT_EQ(subkeyNames(HKEY_LOCAL_MACHINE), std::vector<std::string>{"Software"});
}

// Setting under another spelling must replace the data of the one value and leave its name as it
// was. Deleting under a third spelling must then leave the key without values.
TEST(Registry, ValueNamesIgnoreCaseAndKeepTheCaseOfCreation) {
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Values", key), ERROR_SUCCESS);
  ASSERT_EQ(setString(key, "ValueName", "first"), ERROR_SUCCESS);
  ASSERT_EQ(setString(key, "VALUENAME", "second"), ERROR_SUCCESS);
  EXPECT_EQ(queryString(key, "valuename"), "second");
  EXPECT_EQ(valueNames(key), std::vector<std::string>{"ValueName"});
  ASSERT_EQ(RegDeleteValueA(key, "VALUEname"), ERROR_SUCCESS);
  EXPECT_TRUE(valueNames(key).empty());
}

// Upper case matters for '_' (0x5F), which lies between 'Z' (0x5A) and 'a' (0x61). Folding to
// lower case would put _under first instead of last.
TEST(Registry, SubkeysEnumerateSortedByTheirUpperCase) {
  ScopedKey parent;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Sorted", parent), ERROR_SUCCESS);
  // Made in an order unlike the result; '_' sorts after the letters because
  // names are compared in upper case.
  for (const char* name : {"beta", "_under", "Zeta", "ALPHA2", "gamma", "Alpha", "a", "B1"}) {
    ScopedKey child;
    ASSERT_EQ(createKey(parent, name, child), ERROR_SUCCESS) << name;
  }
  // A name comes before the longer names it begins: a, Alpha, ALPHA2. B1 precedes beta because '1'
  // (0x31) is below 'E' (0x45).
  EXPECT_EQ(subkeyNames(parent),
            (std::vector<std::string>{"a", "Alpha", "ALPHA2", "B1", "beta", "gamma", "Zeta", "_under"}));

  char name[64];
  DWORD length = sizeof name;
  // Eight subkeys have the indexes 0 to 7, so 8 is the first index past the end.
  EXPECT_EQ(RegEnumKeyExA(parent, 8, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(RegEnumKeyA(parent, 8, name, sizeof name), ERROR_NO_MORE_ITEMS);
  ASSERT_EQ(RegEnumKeyA(parent, 1, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Alpha");
}

// The order is that of creation and not of names, so the names are chosen to be out of
// alphabetical order. The empty name, the default value, takes its place in the list like the
// others.
TEST(Registry, ValuesEnumerateInCreationOrder) {
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Ordered", key), ERROR_SUCCESS);
  for (const char* name : {"zulu", "alpha", "Mike", "", "bravo"}) ASSERT_EQ(setDword(key, name, 1), ERROR_SUCCESS);
  // Setting again keeps the place; deleting and setting again moves to the end.
  ASSERT_EQ(setDword(key, "ALPHA", 2), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteValueA(key, "mike"), ERROR_SUCCESS);
  ASSERT_EQ(setDword(key, "Mike", 3), ERROR_SUCCESS);
  // Traced: zulu, alpha, Mike, "", bravo. Setting ALPHA moves nothing and keeps the old spelling;
  // deleting Mike closes the gap, and making it again appends it after bravo.
  EXPECT_EQ(valueNames(key), (std::vector<std::string>{"zulu", "alpha", "", "bravo", "Mike"}));
  EXPECT_EQ(queryDword(key, "alpha"), 2u);

  char name[16];
  DWORD length = sizeof name;
  // Deleting and remaking Mike leaves five values, indexes 0 to 4, so 5 must end the enumeration.
  // A gap left in the numbering by the deletion would show here.
  EXPECT_EQ(RegEnumValueA(key, 5, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

// A null name and an empty name must reach the same value: it is written through one, read and
// deleted through the other, then missed through the first.
TEST(Registry, DefaultValueIsTheEmptyNameAndTheNullName) {
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CLASSES_ROOT, "CLSID\\{1}", key), ERROR_SUCCESS);
  ASSERT_EQ(setString(key, nullptr, "default"), ERROR_SUCCESS);
  EXPECT_EQ(queryString(key, ""), "default");
  ASSERT_EQ(RegDeleteValueA(key, ""), ERROR_SUCCESS);
  // Starts as 0, which equals ERROR_SUCCESS, so the expected error can come only from the query
  // filling it in.
  LONG error = 0;
  queryBytes(key, nullptr, nullptr, &error);
  EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
}

// Each value type keeps exactly the bytes it was given, with the size the
// writer gave (a string written with its NUL reports it).
TEST(Registry, ValuesKeepTheirTypeAndExactBytes) {
  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
  };
  // The rows include data that breaks the habits of its type: a REG_SZ without its NUL, a binary
  // of no bytes and a type number with no constant. The store must neither repair nor refuse them.
  const Case cases[] = {
      {"string", REG_SZ, {'a', 'b', 'c', 0}},
      {"unterminated", REG_SZ, {'a', 'b', 'c'}},
      {"expand", REG_EXPAND_SZ, {'%', 'P', '%', 0}},
      {"multi", REG_MULTI_SZ, {'a', 0, 'b', 0, 0}},
      {"dword", REG_DWORD, {0x1f, 0, 0, 0}},
      {"binary", REG_BINARY, {0, 1, 2, 0xff}},
      {"empty binary", REG_BINARY, {}},
      {"odd type", 0x1234, {9}},
  };
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Typed", key), ERROR_SUCCESS);
  // For the empty binary, data() of an empty vector may be null. A null pointer with size 0 must
  // therefore be accepted, whereas a null pointer with a size above 0 is an error.
  for (const auto& c : cases)
    ASSERT_EQ(RegSetValueExA(key, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())), ERROR_SUCCESS)
        << c.name;
  // Reads only after every value is written, so a value disturbed by a later write is noticed too.
  for (const auto& c : cases) {
    DWORD type = 0;
    // Starts at -1, which is not a result expected here, so a query that never fills it in cannot
    // pass for a success.
    LONG error = -1;
    EXPECT_EQ(queryBytes(key, c.name, &type, &error), c.data) << c.name;
    EXPECT_EQ(error, ERROR_SUCCESS) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
  }
}

// The size rules of RegQueryValueExA and RegEnumValueA, for one value of 6
// bytes.
TEST(Registry, QueryAnswersSizesAndRefusesShortBuffers) {
  // `size` is what the caller claims to have and `sizeAfter` what the call must leave there. In
  // the row without a size pointer, sizeAfter is not looked at.
  struct Case {
    const char* what;
    bool withData;
    bool withSize;
    DWORD size;
    LONG expected;
    DWORD sizeAfter;
  };
  // "hello" and its NUL make the 6 bytes. A buffer of 5 fails but still learns the 6 it needs, and
  // one of 64 is told 6, the bytes used and not the bytes available.
  const Case cases[] = {
      {"size only", false, true, 0, ERROR_SUCCESS, 6},
      {"short buffer", true, true, 5, ERROR_MORE_DATA, 6},
      {"empty buffer", true, true, 0, ERROR_MORE_DATA, 6},
      {"exact buffer", true, true, 6, ERROR_SUCCESS, 6},
      {"large buffer", true, true, 64, ERROR_SUCCESS, 6},
      {"neither", false, false, 0, ERROR_SUCCESS, 0},
  };
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Sizes", key), ERROR_SUCCESS);
  ASSERT_EQ(setString(key, "Name", "hello"), ERROR_SUCCESS);
  for (const auto& c : cases) {
    BYTE data[64] = {};
    // The size is both input and output, so it is set afresh for every call. Otherwise the 6 left
    // by one call would be the buffer size of the next.
    DWORD size = c.size;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, &type, c.withData ? data : nullptr, c.withSize ? &size : nullptr),
              c.expected)
        << c.what;
    if (c.withSize) {
      EXPECT_EQ(size, c.sizeAfter) << c.what;
    }
    // Checked for every row, the failing ones included: a short buffer still gets the type, so a
    // caller can learn type and size in one call.
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << c.what;
    if (c.expected == ERROR_SUCCESS && c.withData) {
      EXPECT_STREQ(reinterpret_cast<char*>(data), "hello") << c.what;
    }

    // The same rules are checked through enumeration. The name buffer is large enough here, so
    // only the data buffer can cause ERROR_MORE_DATA.
    char name[16];
    DWORD nameLength = sizeof name;
    size = c.size;
    type = 0;
    EXPECT_EQ(RegEnumValueA(key, 0, name, &nameLength, nullptr, &type, c.withData ? data : nullptr,
                            c.withSize ? &size : nullptr),
              c.expected)
        << "enum " << c.what;
    if (c.withSize) {
      EXPECT_EQ(size, c.sizeAfter) << "enum " << c.what;
    }
    // The name must be delivered even when the data did not fit. Its length counts the 4
    // characters without the NUL, although the length passed in counts room for the NUL.
    EXPECT_STREQ(name, "Name");
    EXPECT_EQ(nameLength, 4u);
  }
}

TEST(Registry, ShortNameBuffersFailWithMoreData) {
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Names", key), ERROR_SUCCESS);
  ScopedKey child;
  ASSERT_EQ(createKey(key, "Child", child), ERROR_SUCCESS);
  ASSERT_EQ(setDword(key, "Value", 1), ERROR_SUCCESS);

  char name[16];
  // "Child" and "Value" have 5 characters each and need 6 with the NUL. Length 5 is the edge case:
  // the characters fit, the terminator does not.
  for (DWORD length : {0u, 1u, 5u}) {
    DWORD given = length;
    EXPECT_EQ(RegEnumValueA(key, 0, name, &given, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA) << length;
    // Reset because the value enumeration before it was free to change the length it was given.
    given = length;
    EXPECT_EQ(RegEnumKeyExA(key, 0, name, &given, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA) << length;
    EXPECT_EQ(RegEnumKeyA(key, 0, name, length), ERROR_MORE_DATA) << length;
  }
  DWORD length = 6;  // "Value" and its NUL fit exactly
  EXPECT_EQ(RegEnumValueA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(length, 5u);
}

// Keys must be deleted from the leaf upwards. The refusal at Parent must also leave the tree
// whole, since the deletions after it still expect to find the grandchild and the child.
TEST(Registry, DeletingAKeyWithSubkeysIsRefused) {
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Parent\\Child\\Grandchild", key), ERROR_SUCCESS);
  // Closed first, so that the results below depend on the tree alone and not on an open handle.
  key.reset();
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Parent"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "parent\\child\\GRANDCHILD"), ERROR_SUCCESS);
  // The leaf was deleted in another spelling. Not finding it under its original one shows that
  // both named the same key.
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Parent\\Child\\Grandchild"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Parent\\Child"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Parent"), ERROR_SUCCESS);
  EXPECT_TRUE(subkeyNames(HKEY_CURRENT_USER).empty());
}

TEST(Registry, ShDeleteKeyRemovesAWholeTree) {
  {
    // The handles live in this block so that they are closed before the tree is deleted. What is
    // then looked up comes from the database and not from a handle held open.
    ScopedKey key;
    ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Software\\Tree\\A\\B", key), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key, "deep", 1), ERROR_SUCCESS);
    ScopedKey sibling;
    ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Software\\Tree\\C", sibling), ERROR_SUCCESS);
    ASSERT_EQ(setDword(sibling, "other", 1), ERROR_SUCCESS);
    ScopedKey kept;
    // TreeNot begins with the text of Tree. A deletion that matched paths by their leading
    // characters, without stopping at the backslash, would take this key as well.
    ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Software\\TreeNot", kept), ERROR_SUCCESS);
  }
  EXPECT_EQ(SHDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\tree"), ERROR_SUCCESS);
  ScopedKey software;
  ASSERT_EQ(openKey(HKEY_LOCAL_MACHINE, "Software", software), ERROR_SUCCESS);
  EXPECT_EQ(subkeyNames(software), std::vector<std::string>{"TreeNot"});
  ScopedKey gone;
  EXPECT_EQ(openKey(HKEY_LOCAL_MACHINE, "Software\\Tree\\A", gone), ERROR_FILE_NOT_FOUND);
  // A second deletion finds no key, so the first took Tree itself and not just what was below it.
  EXPECT_EQ(SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Tree"), ERROR_FILE_NOT_FOUND);
  // The roots themselves stay.
  EXPECT_EQ(SHDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
  // An empty path names the key of the handle, here a predefined root. Both kinds of deletion must
  // refuse it, or the root would be lost for all later calls.
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
}

TEST(Registry, DeletingTheKeyOfAHandleItself) {
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Self\\Leaf", key), ERROR_SUCCESS);
  // The empty path makes the handle's own key the target, so a caller can delete a key without
  // knowing its parent or its name.
  EXPECT_EQ(RegDeleteKeyA(key, ""), ERROR_SUCCESS);
  ScopedKey self;
  ASSERT_EQ(openKey(HKEY_CURRENT_USER, "Self", self), ERROR_SUCCESS);
  EXPECT_TRUE(subkeyNames(self).empty());
}

// However a key goes, an open of its path afterwards fails, and once it is
// made again the open reaches the new key, from a root or from a handle.
TEST(Registry, AnOpenAfterADeleteAndRemakeReachesTheNewKey) {
  // `wholeTree` says whether Remade itself goes as well. That decides what a handle on Remade
  // answers afterwards.
  struct Deletion {
    std::function<LONG()> run;
    bool wholeTree;
  } const deletions[] = {
      {[] { return RegDeleteKeyA(HKEY_CURRENT_USER, "Remade\\Middle\\Leaf"); }, false},
      {[] { return SHDeleteKeyA(HKEY_CURRENT_USER, "REMADE"); }, true},
      {[] {
         // The key is deleted through its own handle. A failure to open it is returned as the
         // result, so it cannot pass for a deletion.
         ScopedKey leaf;
         const LONG error = openKey(HKEY_CURRENT_USER, "Remade\\Middle\\Leaf", leaf);
         return error != ERROR_SUCCESS ? error : RegDeleteKeyA(leaf, "");
       },
       false},
  };
  // Held across rounds on purpose: the same handle must see the leaf deleted and made again below
  // it. A remembered lookup that outlived the deletion would give itself away here.
  ScopedKey base;
  // Three kinds of deletion make nine rounds. Each kind runs three times, so each is followed by a
  // remake and by the other kinds.
  for (DWORD round = 0; round < 3 * std::size(deletions); ++round) {
    const Deletion& deletion = deletions[round % std::size(deletions)];
    {
      ScopedKey made;
      ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Remade\\Middle\\Leaf", made), ERROR_SUCCESS);
      // The round number marks which key was reached. An open that landed on the key of an earlier
      // round would read a smaller number.
      ASSERT_EQ(setDword(made, "round", round), ERROR_SUCCESS);
    }
    // Opened in round 0 and again in rounds 2, 5 and 8, because the tree deletions in rounds 1, 4
    // and 7 also remove the key this handle stands on.
    if (!base.get()) {
      ASSERT_EQ(openKey(HKEY_CURRENT_USER, "Remade", base), ERROR_SUCCESS);
    }
    ScopedKey fromRoot;
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, "remade\\middle\\leaf", fromRoot), ERROR_SUCCESS);
    EXPECT_EQ(queryDword(fromRoot, "round"), round);
    ScopedKey fromBase;
    ASSERT_EQ(openKey(base, "MIDDLE\\Leaf", fromBase), ERROR_SUCCESS);
    EXPECT_EQ(queryDword(fromBase, "round"), round);

    ASSERT_EQ(deletion.run(), ERROR_SUCCESS) << round;
    ScopedKey gone;
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, "Remade\\Middle\\Leaf", gone), ERROR_FILE_NOT_FOUND) << round;
    // With the whole tree gone the starting handle is itself dead, which is ERROR_KEY_DELETED.
    // Otherwise the handle is good and only the path below it is missing, which is
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(openKey(base, "Middle\\Leaf", gone), deletion.wholeTree ? ERROR_KEY_DELETED : ERROR_FILE_NOT_FOUND);
    // This handle was opened before the deletion and must stay bound to the deleted key. The next
    // round makes a key of the same path, which the handle must not slip over to.
    EXPECT_EQ(setDword(fromRoot, "after", 1), ERROR_KEY_DELETED);
    if (deletion.wholeTree) base.reset();
  }
}

// With the root setting "administrator=0" the machine tree is read-only for
// the caller; the user's tree stays writable.
TEST(Registry, APlainUserCannotWriteTheMachineTree) {
  {
    // Made before the setting is changed, because afterwards these calls would be refused
    // themselves.
    ScopedKey key;
    ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Software\\Existing\\Leaf", key), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key, "kept", 7), ERROR_SUCCESS);
  }
  platform::setRootSetting("administrator", "0");

  struct Case {
    const char* what;
    std::function<LONG()> call;
    LONG expected;
  };
  // The order matters. The two deletions of Existing must fail without effect, since the row that
  // reads "kept" comes later and needs the leaf with its 7. Reading rows stand among the refused
  // ones to show that only writing is cut off.
  const Case cases[] = {
      {"open for reading", [] { ScopedKey k; return openKey(HKEY_LOCAL_MACHINE, "Software\\Existing", k, KEY_READ); },
       ERROR_SUCCESS},
      {"open with all access",
       [] { ScopedKey k; return openKey(HKEY_LOCAL_MACHINE, "Software\\Existing", k, KEY_ALL_ACCESS); },
       ERROR_ACCESS_DENIED},
      {"open for writing",
       [] { ScopedKey k; return openKey(HKEY_LOCAL_MACHINE, "Software\\Existing", k, KEY_WRITE); },
       ERROR_ACCESS_DENIED},
      {"open to set values",
       [] { ScopedKey k; return openKey(HKEY_LOCAL_MACHINE, "Software\\Existing", k, KEY_SET_VALUE); },
       ERROR_ACCESS_DENIED},
      {"open the root itself for writing",
       [] { ScopedKey k; return openKey(HKEY_LOCAL_MACHINE, "", k, KEY_WRITE); }, ERROR_ACCESS_DENIED},
      {"create an existing key for reading",
       [] { ScopedKey k; return createKey(HKEY_LOCAL_MACHINE, "Software\\Existing", k, KEY_READ); }, ERROR_SUCCESS},
      {"create an existing key for writing",
       [] { ScopedKey k; return createKey(HKEY_LOCAL_MACHINE, "Software\\Existing", k, KEY_ALL_ACCESS); },
       ERROR_ACCESS_DENIED},
      {"create a new key", [] { ScopedKey k; return createKey(HKEY_LOCAL_MACHINE, "Software\\New", k, KEY_READ); },
       ERROR_ACCESS_DENIED},
      {"create a new classes key", [] { ScopedKey k; return createKey(HKEY_CLASSES_ROOT, ".x", k, KEY_READ); },
       ERROR_ACCESS_DENIED},
      {"set a value on the root", [] { return setDword(HKEY_LOCAL_MACHINE, "v", 1); }, ERROR_ACCESS_DENIED},
      {"delete a leaf", [] { return RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Existing\\Leaf"); },
       ERROR_ACCESS_DENIED},
      {"delete a tree", [] { return SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Existing"); }, ERROR_ACCESS_DENIED},
      {"set through the old open call",
       [] {
         // The old call has no argument for the access wanted. The row returns whichever error
         // comes first, so it holds whether the open or the write after it is what gets refused.
         ScopedKey k;
         const LONG error = RegOpenKeyA(HKEY_LOCAL_MACHINE, "Software\\Existing\\Leaf", k.out());
         return error != ERROR_SUCCESS ? error : setDword(k, "v", 1);
       },
       ERROR_ACCESS_DENIED},
      {"read a value",
       [] {
         ScopedKey k;
         const LONG error = openKey(HKEY_LOCAL_MACHINE, "Software\\Existing\\Leaf", k, KEY_READ);
         // A wrong number gives -1, which differs from the expected success and from every
         // registry error used here. A failed open keeps its own error.
         return error != ERROR_SUCCESS ? error : (queryDword(k, "kept") == 7 ? ERROR_SUCCESS : -1);
       },
       ERROR_SUCCESS},
      {"write the user's tree",
       [] {
         ScopedKey k;
         const LONG error = createKey(HKEY_CURRENT_USER, "Software\\Mine", k);
         return error != ERROR_SUCCESS ? error : setDword(k, "v", 1);
       },
       ERROR_SUCCESS},
  };
  for (const auto& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;

  // The right to write must come back with the setting, within the same process and without
  // reopening the database. The key made now is the one refused to the plain user above.
  platform::setRootSetting("administrator", "1");
  ScopedKey key;
  EXPECT_EQ(createKey(HKEY_LOCAL_MACHINE, "Software\\New", key), ERROR_SUCCESS);
}

// Rights belong to the handle and not to the key: three handles below are refused different
// things, while the user may do all of them through a handle opened with more access.
TEST(Registry, AHandleGivesOnlyTheAccessItWasOpenedWith) {
  {
    ScopedKey key;
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Access\\Sub", key), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key, "v", 1), ERROR_SUCCESS);
  }
  // KEY_READ has no KEY_SET_VALUE bit, and deleting a value needs that bit just as setting one
  // does.
  ScopedKey reader;
  ASSERT_EQ(openKey(HKEY_CURRENT_USER, "Access\\Sub", reader, KEY_READ), ERROR_SUCCESS);
  EXPECT_EQ(queryDword(reader, "v"), 1u);
  EXPECT_EQ(setDword(reader, "v", 2), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueA(reader, "v"), ERROR_ACCESS_DENIED);

  ScopedKey writer;
  // The opposite case: KEY_SET_VALUE does not include reading. Asking only for the size of a
  // value, without its data, already counts as a query and is refused.
  ASSERT_EQ(openKey(HKEY_CURRENT_USER, "Access\\Sub", writer, KEY_SET_VALUE), ERROR_SUCCESS);
  EXPECT_EQ(setDword(writer, "v", 2), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(writer, "v", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
  char name[8];
  DWORD length = sizeof name;
  EXPECT_EQ(RegEnumValueA(writer, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);

  ScopedKey parent;
  // KEY_QUERY_VALUE covers values only. Listing subkeys needs KEY_ENUMERATE_SUB_KEYS, which this
  // handle lacks.
  ASSERT_EQ(openKey(HKEY_CURRENT_USER, "Access", parent, KEY_QUERY_VALUE), ERROR_SUCCESS);
  EXPECT_EQ(RegEnumKeyA(parent, 0, name, sizeof name), ERROR_ACCESS_DENIED);
}

// The error numbers the system gives for missing keys and values, handles
// that are not open and missing arguments.
TEST(Registry, ErrorsForMissingThingsAndBadArguments) {
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Errors", key), ERROR_SUCCESS);
  ScopedKey closed;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Closed", closed), ERROR_SUCCESS);
  // The raw handle is kept and closed directly, to have a number that was once valid. The
  // ScopedKey is then set to null so that it does not close the same number a second time.
  const HKEY stale = closed.get();
  ASSERT_EQ(RegCloseKey(stale), ERROR_SUCCESS);
  *closed.out() = nullptr;
  const HKEY neverOpened = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x7ffc));
  // The value lies between HKEY_USERS (0x80000003) and HKEY_CURRENT_CONFIG (0x80000005), and the
  // header declares no root for it. It must be refused like any unknown handle and not taken for a
  // root because of its high bit.
  const HKEY performanceData = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000004u));
  // Shared by all the failing opens and creates below. It must still be null after the loop, so a
  // failed call may not leave a handle behind.
  HKEY out = nullptr;
  BYTE data[8];
  DWORD size = sizeof data;
  DWORD reserved = 0;
  char name[8];
  DWORD length = sizeof name;

  struct Case {
    const char* what;
    std::function<LONG()> call;
    LONG expected;
  };
  const HKEY k = key.get();
  // The key has neither a value "v" nor a subkey "x", yet rows with bad arguments expect
  // ERROR_INVALID_PARAMETER and not ERROR_FILE_NOT_FOUND. The arguments must therefore be checked
  // before anything is looked up.
  const Case cases[] = {
      {"open a missing key", [&] { ScopedKey s; return openKey(HKEY_CURRENT_USER, "Missing\\Key", s); },
       ERROR_FILE_NOT_FOUND},
      {"query a missing value", [&] { return RegQueryValueExA(k, "missing", nullptr, nullptr, data, &size); },
       ERROR_FILE_NOT_FOUND},
      {"delete a missing value", [&] { return RegDeleteValueA(k, "missing"); }, ERROR_FILE_NOT_FOUND},
      {"delete a missing key", [&] { return RegDeleteKeyA(k, "missing"); }, ERROR_FILE_NOT_FOUND},
      {"query through a closed handle", [&] { return RegQueryValueExA(stale, "v", nullptr, nullptr, data, &size); },
       ERROR_INVALID_HANDLE},
      {"set through a closed handle", [&] { return setDword(stale, "v", 1); }, ERROR_INVALID_HANDLE},
      {"close a closed handle", [&] { return RegCloseKey(stale); }, ERROR_INVALID_HANDLE},
      {"open below a null handle", [&] { return RegOpenKeyExA(nullptr, "x", 0, KEY_READ, &out); },
       ERROR_INVALID_HANDLE},
      {"open below a handle never given", [&] { return RegOpenKeyExA(neverOpened, "x", 0, KEY_READ, &out); },
       ERROR_INVALID_HANDLE},
      {"open below the performance data", [&] { return RegOpenKeyExA(performanceData, "x", 0, KEY_READ, &out); },
       ERROR_INVALID_HANDLE},
      {"enumerate a null handle",
       [&] { return RegEnumKeyExA(nullptr, 0, name, &length, nullptr, nullptr, nullptr, nullptr); },
       ERROR_INVALID_HANDLE},
      {"flush a null handle", [&] { return RegFlushKey(nullptr); }, ERROR_INVALID_HANDLE},
      {"open without a result", [&] { return RegOpenKeyExA(k, "x", 0, KEY_READ, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"create without a name",
       [&] { return RegCreateKeyExA(k, nullptr, 0, nullptr, 0, KEY_READ, nullptr, &out, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"create without a result",
       [&] { return RegCreateKeyExA(k, "x", 0, nullptr, 0, KEY_READ, nullptr, nullptr, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"query data without a size", [&] { return RegQueryValueExA(k, "v", nullptr, nullptr, data, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"query with the reserved argument", [&] { return RegQueryValueExA(k, "v", &reserved, nullptr, data, &size); },
       ERROR_INVALID_PARAMETER},
      {"enumerate keys without a name buffer",
       [&] { return RegEnumKeyExA(k, 0, nullptr, &length, nullptr, nullptr, nullptr, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"enumerate values without a length",
       [&] { return RegEnumValueA(k, 0, name, nullptr, nullptr, nullptr, nullptr, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"delete a null key name", [&] { return RegDeleteKeyA(k, nullptr); }, ERROR_INVALID_PARAMETER},
      {"tree-delete a null key name", [&] { return SHDeleteKeyA(k, nullptr); }, ERROR_INVALID_PARAMETER},
      {"set from a null pointer", [&] { return RegSetValueExA(k, "v", 0, REG_BINARY, nullptr, 4); }, ERROR_NOACCESS},
      {"security size missing", [&] { return RegGetKeySecurity(k, 4, data, nullptr); }, ERROR_INVALID_PARAMETER},
      {"a path with a leading backslash", [&] { ScopedKey s; return createKey(k, "\\x", s); }, ERROR_BAD_PATHNAME},
      {"a value name of 16384 characters",
       [&] { return setDword(k, std::string(16384, 'v').c_str(), 1); }, ERROR_INVALID_PARAMETER},
      {"a key name of 256 characters",
       [&] { ScopedKey s; return createKey(k, std::string(256, 'n').c_str(), s); }, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
  EXPECT_EQ(out, nullptr);

  // A key name of 255 characters is allowed.
  ScopedKey longest;
  // The accepted side of the limit: 255 characters pass where the 256 in the table were refused.
  EXPECT_EQ(createKey(k, std::string(255, 'n').c_str(), longest), ERROR_SUCCESS);
}

TEST(Registry, ReportsThroughTheResultAndLeavesTheLastError) {
  // A recognisable number is planted first. Two failures and one success follow, and none of them
  // may replace it, since registry errors travel in the return value only.
  SetLastError(1234);
  HKEY out = nullptr;
  EXPECT_EQ(RegOpenKeyExA(nullptr, "x", 0, KEY_READ, &out), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x40))), ERROR_INVALID_HANDLE);
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "LastError", key), ERROR_SUCCESS);
  EXPECT_EQ(GetLastError(), 1234u);
}

TEST(Registry, RegCloseKeyLeavesHandlesOfOtherKindsOpen) {
  // A handle type of no registry meaning, put in the process's common handle table. RegCloseKey
  // must look at what kind of object a number stands for before it closes it.
  struct Other : platform::HandleObject {};
  const HANDLE other = platform::insertHandle(std::make_shared<Other>());
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(other)), ERROR_INVALID_HANDLE);
  EXPECT_NE(platform::lookupHandle(other), nullptr);
  // Closing it the proper way still succeeds, so the refused call neither removed nor damaged the
  // entry.
  EXPECT_TRUE(CloseHandle(other));
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);  // predefined: nothing to close
}

// A key deleted through another handle (or by another process) answers
// ERROR_KEY_DELETED on every handle still open to it, even when a new key
// of the same name is made.
TEST(Registry, OperationsOnADeletedKeyReportKeyDeleted) {
  ScopedKey held;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Doomed", held), ERROR_SUCCESS);
  ASSERT_EQ(setDword(held, "v", 1), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Doomed"), ERROR_SUCCESS);
  ScopedKey reborn;
  // The new key has the same path as the deleted one. A handle that found its key by name would
  // silently start working on this one.
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Doomed", reborn), ERROR_SUCCESS);
  ASSERT_EQ(setDword(reborn, "v", 2), ERROR_SUCCESS);

  const HKEY k = held.get();
  BYTE data[8];
  DWORD size = sizeof data;
  char name[16];
  DWORD length = sizeof name;
  DWORD count = 0;
  DWORD descriptorSize = 64;
  BYTE descriptor[64];
  struct Case {
    const char* what;
    std::function<LONG()> call;
  };
  // Each call goes through the handle of the deleted key, calls that read, write, open below it or
  // only flush. None may answer ERROR_INVALID_HANDLE, because the handle itself is still open.
  const Case cases[] = {
      {"query", [&] { return RegQueryValueExA(k, "v", nullptr, nullptr, data, &size); }},
      {"set", [&] { return setDword(k, "v", 3); }},
      {"delete value", [&] { return RegDeleteValueA(k, "v"); }},
      {"enumerate keys", [&] { return RegEnumKeyExA(k, 0, name, &length, nullptr, nullptr, nullptr, nullptr); }},
      {"enumerate values", [&] { return RegEnumValueA(k, 0, name, &length, nullptr, nullptr, nullptr, nullptr); }},
      {"create below", [&] { ScopedKey s; return createKey(k, "Child", s); }},
      {"open below", [&] { ScopedKey s; return openKey(k, "Child", s); }},
      {"reopen", [&] { ScopedKey s; return openKey(k, "", s); }},
      {"query info",
       [&] {
         return RegQueryInfoKeyA(k, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr);
       }},
      {"flush", [&] { return RegFlushKey(k); }},
      {"get security", [&] { return RegGetKeySecurity(k, 4, descriptor, &descriptorSize); }},
  };
  for (const auto& c : cases) EXPECT_EQ(c.call(), ERROR_KEY_DELETED) << c.what;
  // Still 2: the attempt to set 3 through the old handle did not reach the new key of the same
  // name.
  EXPECT_EQ(queryDword(reborn, "v"), 2u);
  // A handle to a deleted key must still be closed, and that succeeds. The ScopedKey is emptied
  // afterwards so that the handle is not closed twice.
  EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
  *held.out() = nullptr;
}

TEST(Registry, QueryInfoKeyCountsAndMeasures) {
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Info", key), ERROR_SUCCESS);
  for (const char* name : {"a", "Longest"}) {
    ScopedKey child;
    ASSERT_EQ(createKey(key, name, child), ERROR_SUCCESS);
  }
  ASSERT_EQ(setString(key, "name", "0123456789"), ERROR_SUCCESS);
  ASSERT_EQ(setDword(key, "longer name", 1), ERROR_SUCCESS);
  // The class buffer and maxClass start with something in them, so the empty text and the zero
  // expected below must have been written by the call.
  char keyClass[8] = "x";
  DWORD classLength = sizeof keyClass;
  DWORD subKeys = 0, maxSubKey = 0, maxClass = 9, values = 0, maxValueName = 0, maxValue = 0, security = 0;
  FILETIME written{};
  ASSERT_EQ(RegQueryInfoKeyA(key, keyClass, &classLength, nullptr, &subKeys, &maxSubKey, &maxClass, &values,
                             &maxValueName, &maxValue, &security, &written),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 2u);
  EXPECT_EQ(maxSubKey, 7u);
  EXPECT_EQ(values, 2u);
  // The two maxima are equal but count different things. "longer name" has 11 characters without a
  // NUL, while "0123456789" takes 11 bytes because its NUL is stored with it.
  EXPECT_EQ(maxValueName, 11u);
  EXPECT_EQ(maxValue, 11u);
  EXPECT_EQ(classLength, 0u);
  EXPECT_STREQ(keyClass, "");
  EXPECT_EQ(maxClass, 0u);
  EXPECT_GT(security, 0u);
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const auto toNumber = [](const FILETIME& t) { return (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime; };
  // FILETIME counts in units of 100 nanoseconds, 10,000,000 to the second, so the key must have
  // been written within the last 600 seconds. Reading the clock after the query makes the upper
  // bound hold.
  EXPECT_GT(toNumber(written), toNumber(now) - 600ull * 10000000ull);
  EXPECT_LE(toNumber(written), toNumber(now));

  ScopedKey empty;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Empty", empty), ERROR_SUCCESS);
  ASSERT_EQ(RegQueryInfoKeyA(empty, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values, &maxValueName,
                             &maxValue, nullptr, nullptr),
            ERROR_SUCCESS);
  // The variables still hold the first key's numbers, 2 + 7 + 2 + 11 + 11 = 33. The sum is 0 only
  // if the call overwrote each of them for the empty key.
  EXPECT_EQ(subKeys + maxSubKey + values + maxValueName + maxValue, 0u);
}

TEST(Registry, PathsPassOverOneTrailingBackslash) {
  ScopedKey key;
  // Created with the trailing backslash, then opened both with and without it. The value read back
  // shows that all the spellings reach one key.
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Software\\Product\\Qmx\\", key), ERROR_SUCCESS);
  ASSERT_EQ(setDword(key, "v", 5), ERROR_SUCCESS);
  for (const char* path : {"Software\\Product\\Qmx", "software\\product\\qmx\\"}) {
    ScopedKey same;
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, path, same), ERROR_SUCCESS) << path;
    EXPECT_EQ(queryDword(same, "v"), 5u) << path;
  }
  ScopedKey product;
  ASSERT_EQ(openKey(HKEY_CURRENT_USER, "Software\\Product", product), ERROR_SUCCESS);
  // The backslash must not have become part of the stored name, nor a second key beside Qmx.
  EXPECT_EQ(subkeyNames(product), std::vector<std::string>{"Qmx"});
}

// An empty key name is refused wherever it stands, by every call that takes
// a path: A\\B is not quietly A\B.
TEST(Registry, EmptyKeyNamesInAPathAreRefused) {
  ScopedKey existing;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "A\\B", existing), ERROR_SUCCESS);
  using Call = std::function<LONG(const char*)>;
  // Every call takes only the path, so one table of calls can be run against each bad path.
  const struct {
    const char* what;
    Call call;
  } calls[] = {
      {"create", [](const char* path) { ScopedKey s; return createKey(HKEY_CURRENT_USER, path, s); }},
      {"open", [](const char* path) { ScopedKey s; return openKey(HKEY_CURRENT_USER, path, s); }},
      {"old create", [](const char* path) { ScopedKey s; return RegCreateKeyA(HKEY_CURRENT_USER, path, s.out()); }},
      {"old open", [](const char* path) { ScopedKey s; return RegOpenKeyA(HKEY_CURRENT_USER, path, s.out()); }},
      {"delete", [](const char* path) { return RegDeleteKeyA(HKEY_CURRENT_USER, path); }},
      {"tree delete", [](const char* path) { return SHDeleteKeyA(HKEY_CURRENT_USER, path); }},
  };
  for (const char* path : {"\\A\\B", "A\\\\B", "A\\B\\\\", "A\\\\", "\\", "\\\\"})
    for (const auto& c : calls) EXPECT_EQ(c.call(path), ERROR_BAD_PATHNAME) << c.what << " " << path;
  // A and B are still there and alone. The refused deletions did not fall back to A\B, and the
  // refused creations left no partial path.
  EXPECT_EQ(subkeyNames(HKEY_CURRENT_USER), std::vector<std::string>{"A"});
  ScopedKey a;
  ASSERT_EQ(openKey(HKEY_CURRENT_USER, "A", a), ERROR_SUCCESS);
  EXPECT_EQ(subkeyNames(a), std::vector<std::string>{"B"});
}

// The system's registry is 512 levels deep: a deeper key is refused, counted
// from the root whatever handle the path starts at, and nothing of it is
// made.
TEST(Registry, KeysStopAt512LevelsBelowTheRoot) {
  // Joins the given number of names with backslashes: path(3) is k\k\k. One-letter names keep the
  // paths short, so it is the depth that is tested and not the length of a name.
  auto path = [](std::size_t levels) {
    std::string text;
    for (std::size_t i = 0; i < levels; ++i) text += (i ? "\\" : "") + std::string("k");
    return text;
  };
  ScopedKey middle;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, path(500).c_str(), middle), ERROR_SUCCESS);
  // Depth counts from the root even when the path starts lower: 500 + 12 = 512 is allowed, 500 +
  // 13 = 513 is not, although a path of 13 names is short in itself.
  const struct {
    const char* what;
    HKEY base;
    std::size_t levels;
    LONG expected;
  } cases[] = {
      {"512 from the root", HKEY_CURRENT_USER, 512, ERROR_SUCCESS},
      {"513 from the root", HKEY_CURRENT_USER, 513, ERROR_FILENAME_EXCED_RANGE},
      {"5000 from the root", HKEY_CURRENT_USER, 5000, ERROR_FILENAME_EXCED_RANGE},
      {"12 below level 500", middle.get(), 12, ERROR_SUCCESS},
      {"13 below level 500", middle.get(), 13, ERROR_FILENAME_EXCED_RANGE},
  };
  for (const auto& c : cases) {
    ScopedKey made;
    EXPECT_EQ(createKey(c.base, path(c.levels).c_str(), made), c.expected) << c.what;
    ScopedKey opened;
    // Opening must give the same error as creating. For a path that is too deep that is the depth
    // error and not ERROR_FILE_NOT_FOUND, although no such key exists.
    EXPECT_EQ(openKey(c.base, path(c.levels).c_str(), opened), c.expected) << c.what;
  }
  // The deepest key takes no subkey, through a handle to it or to the root.
  ScopedKey deepest;
  ASSERT_EQ(openKey(HKEY_CURRENT_USER, path(512).c_str(), deepest), ERROR_SUCCESS);
  ScopedKey below;
  EXPECT_EQ(createKey(deepest, "k", below), ERROR_FILENAME_EXCED_RANGE);
  // Starts at 1 so that the 0 must come from the call. It proves that the attempts at level 513
  // left no key below level 512.
  DWORD subkeys = 1;
  ASSERT_EQ(RegQueryInfoKeyA(deepest, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 0u);
}

TEST(Registry, EmptySubkeyNamesTheKeyItself) {
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Itself", key), ERROR_SUCCESS);
  ASSERT_EQ(setDword(key, "v", 3), ERROR_SUCCESS);
  ScopedKey again;
  ASSERT_EQ(openKey(key, "", again, KEY_READ), ERROR_SUCCESS);
  // RegOpenKeyExA gives a new handle even for the key itself, so it can carry other rights and
  // must be closed separately.
  EXPECT_NE(again.get(), key.get());
  EXPECT_EQ(queryDword(again, "v"), 3u);
  ASSERT_EQ(openKey(key, nullptr, again, KEY_READ), ERROR_SUCCESS);
  EXPECT_EQ(queryDword(again, "v"), 3u);

  // The old calls answer the very handle they were given.
  HKEY same = nullptr;
  // A plain HKEY and not a ScopedKey receives the result: it is the same handle, still owned by
  // `key`, and a second owner would close it twice.
  EXPECT_EQ(RegOpenKeyA(key, "", &same), ERROR_SUCCESS);
  EXPECT_EQ(same, key.get());
  EXPECT_EQ(RegCreateKeyA(key, nullptr, &same), ERROR_SUCCESS);
  EXPECT_EQ(same, key.get());
  ScopedKey created;
  // With a real path the old call makes the missing parent Old as well and gives a handle that can
  // write.
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Old\\Style", created.out()), ERROR_SUCCESS);
  EXPECT_EQ(setDword(created, "v", 1), ERROR_SUCCESS);
}

TEST(Registry, KeySecurityIsAcceptedAndAnswered) {
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Secured", key), ERROR_SUCCESS);
  DWORD size = 0;
  // Unlike a value query, where a null buffer is a successful question for the size, this call
  // reports an error and hands back the needed size with it.
  ASSERT_EQ(RegGetKeySecurity(key, 4, nullptr, &size), ERROR_INSUFFICIENT_BUFFER);
  ASSERT_GT(size, 0u);
  std::vector<BYTE> descriptor(size);
  ASSERT_EQ(RegGetKeySecurity(key, 4, descriptor.data(), &size), ERROR_SUCCESS);
  EXPECT_EQ(descriptor[0], 1);                    // revision
  // Bytes 2 and 3 of a security descriptor hold its control flags with the low byte first. The
  // self-relative flag 0x8000 therefore shows as 0x80 in byte 3.
  EXPECT_EQ(descriptor[3] & 0x80, 0x80);          // self-relative
  EXPECT_EQ(RegSetKeySecurity(key, 4, descriptor.data()), ERROR_SUCCESS);
  EXPECT_EQ(RegSetKeySecurity(key, 4, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
}

TEST(Registry, HandlesDoNotSurviveASwitchOfRoots) {
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "FirstRoot", key), ERROR_SUCCESS);
  ASSERT_EQ(setDword(key, "v", 1), ERROR_SUCCESS);
  // Remembered because the block below switches to another root. The path has to be set again
  // explicitly to get back to this one.
  const std::string first = platform::rootPath();
  {
    platform::testing::TempRoot second;
    // The handle belongs to the first root's database. Here it must be invalid, not "deleted", and
    // must not reach whatever key the second database keeps in the same place.
    EXPECT_EQ(setDword(key, "v", 2), ERROR_INVALID_HANDLE);
    ScopedKey absent;
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, "FirstRoot", absent), ERROR_FILE_NOT_FOUND);
    ScopedKey own;
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, "SecondRoot", own), ERROR_SUCCESS);
  }
  platform::setRootPath(first);
  ScopedKey reopened;
  ASSERT_EQ(openKey(HKEY_CURRENT_USER, "FirstRoot", reopened), ERROR_SUCCESS);
  EXPECT_EQ(queryDword(reopened, "v"), 1u);
  // The value read back is still 1 and SecondRoot is not listed, so nothing done under the second
  // root was written to the first.
  EXPECT_EQ(subkeyNames(HKEY_CURRENT_USER), std::vector<std::string>{"FirstRoot"});
}

TEST(Registry, TheDatabaseIsPrivateAndWriteAhead) {
  ScopedKey key;
  // A write comes first so that the database and its write-ahead log exist when they are examined.
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Stored", key), ERROR_SUCCESS);
  const std::string path = platform::registryDatabasePath();
  EXPECT_EQ(path, platform::rootPath() + "/registry.db");
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  // Recent changes sit in the -wal file before they reach the database, so it holds the same data
  // and needs the same owner-only mode.
  ASSERT_EQ(stat((path + "-wal").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  sqlite3* db = nullptr;
  // A second connection, opened read-only beside the layer's own. WAL mode is recorded in the
  // database file, so this connection sees it without having set it.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
  // The statement must be finalized first: sqlite3_close refuses to close a connection that still
  // has one.
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

// Threads of one process share one connection; each call is whole.
TEST(Registry, ThreadsWritingTogetherLoseNothing) {
  constexpr int kThreads = 4;
  constexpr int kValues = 50;
  std::vector<std::thread> threads;
  // One slot per thread, allocated before any thread starts. No two threads touch the same
  // element, so the results need no lock and are read after the joins.
  std::vector<LONG> failures(kThreads, ERROR_SUCCESS);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      ScopedKey key;
      // All the threads create the same path at once, so the making of the key is contested as
      // well as the writing. One makes it and the others must open it without an error.
      LONG error = createKey(HKEY_CURRENT_USER, "Threads\\Shared", key);
      // Stops at the first failure and keeps its number, so a later success cannot hide it.
      for (int i = 0; i < kValues && error == ERROR_SUCCESS; ++i)
        error = setDword(key, ("t" + std::to_string(t) + "-" + std::to_string(i)).c_str(), static_cast<DWORD>(i));
      failures[t] = error;
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], ERROR_SUCCESS) << t;
  ScopedKey key;
  ASSERT_EQ(openKey(HKEY_CURRENT_USER, "Threads\\Shared", key, KEY_READ), ERROR_SUCCESS);
  // Each thread uses its own prefix, so the names never collide and all 4 × 50 = 200 values must
  // be there. A smaller count means lost writes.
  EXPECT_EQ(valueNames(key).size(), static_cast<std::size_t>(kThreads * kValues));
  EXPECT_EQ(queryDword(key, "t3-49"), 49u);
}

// A child made by fork() (without exec) must not go on with the parent's
// SQLite connection: it opens its own, and the parent's stays sound.
TEST(Registry, AForkedChildUsesAConnectionOfItsOwn) {
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Forked", key), ERROR_SUCCESS);
  ASSERT_EQ(setDword(key, "parent", 1), ERROR_SUCCESS);
  // The parent has already used its connection, so the child starts with a copy of it in memory.
  // SQLite does not allow a connection to be carried across a fork.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ScopedKey own;
    LONG error = openKey(HKEY_CURRENT_USER, "Forked", own);
    // Depends on a read as well as a write: the parent's 1 becomes 2. A failed read would give
    // 0xFFFFFFFF, which wraps to 0 when 1 is added, and the parent's check would catch it.
    if (error == ERROR_SUCCESS) error = setDword(own, "child", queryDword(own, "parent") + 1);
    // _exit ends the child without running the rest of the tests, the destructors or the exit
    // handlers copied from the parent. The result travels back in the exit code.
    _exit(error == ERROR_SUCCESS ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Read through the handle opened before the fork, so the parent sees what the child committed.
  // The write after it shows that the child's end did not harm the parent's connection or locks.
  EXPECT_EQ(queryDword(key, "child"), 2u);
  EXPECT_EQ(setDword(key, "after", 3), ERROR_SUCCESS);
  EXPECT_EQ(queryDword(key, "after"), 3u);
}

}  // namespace

TEST(Registry, TheUserCountryComesFromTheInternationalKeyWithOneAsDefault) {
  char text[8] = {};
  // The answer counts the terminator: "1" and its NUL make 2.
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, text, sizeof text), 2);
  EXPECT_STREQ(text, "1");
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  // Size 3 is '4', '9' and the NUL. The setting is read when asked for, so the new code counts
  // from the next call on.
  ASSERT_EQ(RegSetValueExA(key, "iCountry", 0, REG_SZ, reinterpret_cast<const BYTE*>("49"), 3), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, nullptr, 0), 3);
  // "49" needs 3 characters and the buffer has 2. The failure answers 0, and the reason goes to
  // the last error, unlike in the Reg calls.
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, text, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, text, sizeof text), 3);
  EXPECT_STREQ(text, "49");
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, 0x1234, text, sizeof text), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

namespace {

TEST(Registry, HiveCallsAreRefusedForWantOfPrivilegeAndChangeNothing) {
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Software\\Saved", key), ERROR_SUCCESS);
  ASSERT_EQ(setDword(key, "Kept", 7), ERROR_SUCCESS);
  EXPECT_EQ(RegSaveKeyA(key, "C:\\saved.hiv", nullptr), static_cast<LONG>(ERROR_PRIVILEGE_NOT_HELD));
  EXPECT_EQ(RegRestoreKeyA(key, "C:\\saved.hiv", 0), static_cast<LONG>(ERROR_PRIVILEGE_NOT_HELD));
  EXPECT_EQ(RegLoadKeyA(HKEY_USERS, "Loaded", "C:\\saved.hiv"), static_cast<LONG>(ERROR_PRIVILEGE_NOT_HELD));
  // No hive named Loaded was ever loaded, yet the answer is the missing privilege. The privilege
  // is thus refused before the name matters.
  EXPECT_EQ(RegUnLoadKeyA(HKEY_USERS, "Loaded"), static_cast<LONG>(ERROR_PRIVILEGE_NOT_HELD));
  EXPECT_EQ(queryDword(key, "Kept"), 7u);
  // A handle that names no key is refused as by every other call.
  EXPECT_EQ(RegSaveKeyA(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x1234)), "C:\\x.hiv", nullptr),
            static_cast<LONG>(ERROR_INVALID_HANDLE));
}

}  // namespace

namespace {

TEST(Locale, TheLocalesAndTheLongDateOrderAreTheRootsSettings) {
  struct Case {
    const char* user;
    const char* system;
    const char* order;
    LCID userLcid;
    LCID systemLcid;
    const char* ildate;
  };
  // Hexadecimal digits count in either case ("280a"). "x409" is no number, and "123456789" has
  // nine digits where 32 bits hold eight, so both give 0x0409. An order of "3" gives "0". That row
  // follows valid ones, so a value kept from an earlier row would show.
  const Case cases[] = {
      {"", "", "", 0x0409, 0x0409, "0"},
      {"0809", "00000C0C", "1", 0x0809, 0x0C0C, "1"},
      {"280a", "0411", "2", 0x280A, 0x0411, "2"},
      {"x409", "123456789", "3", 0x0409, 0x0409, "0"},
  };
  for (const auto& each : cases) {
    platform::setRootSetting("userlocale", each.user);
    platform::setRootSetting("systemlocale", each.system);
    platform::setRootSetting("ildate", each.order);
    EXPECT_EQ(GetUserDefaultLCID(), each.userLcid) << each.user;
    EXPECT_EQ(GetSystemDefaultLCID(), each.systemLcid) << each.system;
    // Exactly one digit and its NUL, so this also tests a buffer that just fits.
    char text[2] = {};
    EXPECT_EQ(GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_ILDATE, text, sizeof text), 2) << each.order;
    EXPECT_STREQ(text, each.ildate);
  }
  // One character short: the digit would fit but not its terminator, so the call must fail and not
  // return unterminated text.
  char text[1] = {};
  EXPECT_EQ(GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_ILDATE, text, sizeof text), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(Locale, TheUsersLanguageIsTheLowWordOfTheUsersLocale) {
  // "00010804" separates the low word from the whole: the locale is 0x00010804, the language only
  // 0x0804. An empty or unreadable setting falls back to 0x0409, whose low word is the same
  // number.
  const struct {
    const char* user;
    LANGID language;
  } cases[] = {{"", 0x0409}, {"0C04", 0x0C04}, {"00010804", 0x0804}, {"zz", 0x0409}};
  for (const auto& each : cases) {
    platform::setRootSetting("userlocale", each.user);
    EXPECT_EQ(GetUserDefaultLangID(), each.language) << each.user;
  }
}

}  // namespace

namespace {

TEST(Registry, TheFaultSwitchFailsTheNextCallsOnItsKeyAndNoOthers) {
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Faulty\\Inner", key), ERROR_SUCCESS);
  ASSERT_EQ(setDword(key, "Kept", 7), ERROR_SUCCESS);
  // Three calls on the key, whichever kind and by whatever spelling.
  platform::failRegistryCalls(HKEY_LOCAL_MACHINE, "software\\FAULTY\\inner\\", 3, ERROR_OUTOFMEMORY);
  // The first of the three failures, by a write; the query and the later open through the parent
  // use up the other two. Calls on the parent in between must not be counted, or that open would
  // succeed.
  EXPECT_EQ(setDword(key, "Lost", 1), static_cast<LONG>(ERROR_OUTOFMEMORY));
  DWORD value = 0;
  DWORD size = sizeof value;
  EXPECT_EQ(RegQueryValueExA(key, "Kept", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
            static_cast<LONG>(ERROR_OUTOFMEMORY));
  // Another key, its parent included, is not touched.
  ScopedKey parent;
  EXPECT_EQ(openKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Faulty", parent), ERROR_SUCCESS);
  EXPECT_EQ(setDword(parent, "Other", 2), ERROR_SUCCESS);
  // Opened through its parent: the same key.
  ScopedKey again;
  EXPECT_EQ(openKey(parent, "Inner", again), static_cast<LONG>(ERROR_OUTOFMEMORY));
  // The three are spent.
  EXPECT_EQ(openKey(parent, "Inner", again), ERROR_SUCCESS);
  EXPECT_EQ(queryDword(again, "Kept"), 7u);
  // 0xFFFFFFFF is what the helper answers for a value it cannot read. The write that was made to
  // fail therefore stored nothing.
  EXPECT_EQ(queryDword(again, "Lost"), 0xFFFFFFFFu);
  // A key not made yet fails to be made, and is not made.
  platform::failRegistryCalls(HKEY_CURRENT_USER, "Software\\New", 1, ERROR_ACCESS_DENIED);
  ScopedKey made;
  EXPECT_EQ(createKey(HKEY_CURRENT_USER, "Software\\New", made), static_cast<LONG>(ERROR_ACCESS_DENIED));
  // The single failure was spent on the creation, so this open gives a true answer: the key was
  // not made, and neither was a half-finished one.
  EXPECT_EQ(openKey(HKEY_CURRENT_USER, "Software\\New", made), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  // Cleared, nothing fails.
  platform::failRegistryCalls(HKEY_LOCAL_MACHINE, "SOFTWARE\\Faulty\\Inner", 5, ERROR_OUTOFMEMORY);
  platform::clearRegistryFaults();
  // Five failures were still pending when the switches were cleared, so without the clearing this
  // write would fail.
  EXPECT_EQ(setDword(key, "Lost", 1), ERROR_SUCCESS);
  // A switch ends with the root it was set in.
  platform::failRegistryCalls(HKEY_CURRENT_USER, "Software\\Next", 1, ERROR_ACCESS_DENIED);
  // The switch set just before is still unspent when the root changes. The same path under the
  // next root must be created without an error, and the first root is set again afterwards.
  const std::string first = platform::rootPath();
  {
    platform::testing::TempRoot next;
    ScopedKey other;
    EXPECT_EQ(createKey(HKEY_CURRENT_USER, "Software\\Next", other), ERROR_SUCCESS);
  }
  platform::setRootPath(first);
}

}  // namespace
