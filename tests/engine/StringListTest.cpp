/*
 * Tests StringList. A first constructor argument of true sorts entries ignoring case and drops
 * duplicates; without it, entries keep their order and duplicates. A second argument bounds the
 * size: once full, the list refuses new entries, counts them, and calls the full handler once per
 * fill. TakeFront, DeleteWithPrefix, Clear and the throwing misuse cases are covered too.
 */
#include "engine/StringList.h"

#include <gtest/gtest.h>

#include <vector>

namespace telvane {
namespace {

using Entries = std::vector<std::string>;

TEST(StringListTest, SortedListsIgnoreCaseInOrderAndDuplicates) {
  StringList list(true);
  for (const char* e : {"abcd", "0B", "ABCD", "01", "0a", "09", "0A", "Zz9", "AbCe"}) list.Add(e);
  // "ABCD" is dropped as a duplicate of "abcd", and the first spelling stays. "0a" sorts before
  // "0B" because case is ignored.
  EXPECT_EQ(list.Entries(), (Entries{"01", "09", "0a", "0B", "abcd", "AbCe", "Zz9"}));
}

TEST(StringListTest, UnitPrefixesSortInUnitOrder) {
  StringList pending(true);
  // Digits sort before letters ignoring case, so hexadecimal unit prefixes come out in unit order,
  // with "0A" and "0B" after "09".
  for (const char* unit : {"0B", "03", "0A", "01", "02", "09", "04", "08", "05", "07", "06"}) pending.Add(std::string(unit) + "\x01frame");
  Entries prefixes;
  for (const auto& e : pending) prefixes.push_back(e.substr(0, 2));
  EXPECT_EQ(prefixes, (Entries{"01", "02", "03", "04", "05", "06", "07", "08", "09", "0A", "0B"}));
}

TEST(StringListTest, UnsortedListsKeepOrderAndDuplicates) {
  StringList list;
  for (const char* e : {"b", "a", "b"}) list.Add(e);
  EXPECT_EQ(list.Entries(), (Entries{"b", "a", "b"}));
  EXPECT_EQ(list.TakeFront(), "b");
  EXPECT_EQ(list.Entries(), (Entries{"a", "b"}));
}

TEST(StringListTest, DeleteWithPrefixRemovesOnlyThatUnit) {
  StringList list(true);
  for (const char* e : {"03J", "03SR", "30X", "0303", "13"}) list.Add(e);
  // Only entries that start with "03" go; "30X" and "13" merely contain it.
  list.DeleteWithPrefix("03");
  EXPECT_EQ(list.Entries(), (Entries{"13", "30X"}));
}

// A flood refuses every entry past the limit and is told once; once the list has drained to
// half, the next flood is told again.
TEST(StringListTest, FullListRefusesEntriesAndReportsOncePerFill) {
  // Limit 4. "e" fills past it and is reported, and "f" is refused silently. After one TakeFront,
  // "h" is refused unreported because 4 entries exceed half. Two more TakeFronts leave 2, which is
  // half, so "k" is reported again. The refusals are e, f, h and k: 4. Clear starts a new fill, so
  // "5" is reported.
  StringList list(false, 4);
  Entries reports;
  list.SetOnFull([&](const std::string& refused) { reports.push_back(refused); });
  for (const char* e : {"a", "b", "c", "d"}) EXPECT_TRUE(list.Add(e)) << e;
  for (const char* e : {"e", "f"}) EXPECT_FALSE(list.Add(e)) << e;
  EXPECT_EQ(list.Entries(), (Entries{"a", "b", "c", "d"}));
  EXPECT_EQ(reports, Entries{"e"});
  list.TakeFront();
  EXPECT_TRUE(list.Add("g"));
  EXPECT_FALSE(list.Add("h"));
  EXPECT_EQ(reports.size(), 1u) << "not drained to half yet";
  list.TakeFront();
  list.TakeFront();
  for (const char* e : {"i", "j", "k"}) list.Add(e);
  EXPECT_EQ(reports, (Entries{"e", "k"}));
  EXPECT_EQ(list.Refused(), 4u);
  list.Clear();
  for (const char* e : {"1", "2", "3", "4", "5"}) list.Add(e);
  EXPECT_EQ(reports, (Entries{"e", "k", "5"}));
}

TEST(StringListTest, FullSortedListStillFindsTheEntriesItHolds) {
  StringList list(true, 2);
  list.Add("AB12");
  list.Add("CD34");
  // Adding an entry already held reports success even when full, and adds nothing.
  EXPECT_TRUE(list.Add("ab12")) << "an entry it holds, ignoring case";
  EXPECT_FALSE(list.Add("EF56"));
  EXPECT_EQ(list.Entries(), (Entries{"AB12", "CD34"}));
}

TEST(StringListTest, MisuseThrows) {
  StringList list;
  // TakeFront on an empty list throws logic_error, while Delete at an index past the end throws
  // out_of_range.
  EXPECT_THROW(list.TakeFront(), std::logic_error);
  EXPECT_THROW(list.Delete(0), std::out_of_range);
}

}  // namespace
}  // namespace telvane
