// The stores behind a shape: byte-keyed properties, int maps and the
// position list whose nodes are recycled.
#include "lib3d/gl/gl_structure.h"
#include "lib3d/gl/ofu_int_map.h"
#include "lib3d/gl/ofu_property_set.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string get(const COfuPropertySet& set, const std::string& key, std::uint32_t capacity = 64) {
  char buffer[64] = {};
  const std::uint32_t n = set.Get(key.data(), static_cast<std::uint32_t>(key.size()), buffer, capacity);
  if (n == 0 || n == COfuPropertySet::kTooSmall) return "<" + std::to_string(n) + ">";
  return std::string(buffer, n);
}

int put(COfuPropertySet& set, const std::string& key, const std::string& value) {
  return set.Set(key.data(), static_cast<std::uint32_t>(key.size()), value.data(),
                 static_cast<std::uint32_t>(value.size()));
}

TEST(PropertySet, SetReplaceAndRemoveKeepTheOtherRecords) {
  COfuPropertySet set;
  EXPECT_EQ(put(set, "a", "one"), 1);
  EXPECT_EQ(put(set, "bb", "two"), 1);
  EXPECT_EQ(put(set, "ccc", "three"), 1);
  EXPECT_EQ(set.GetUsed(), 3 * 8u + 1 + 3 + 2 + 3 + 3 + 5);
  // Replacing moves the record to the end; the values stay readable.
  EXPECT_EQ(put(set, "a", "uno!"), 1);
  EXPECT_EQ(get(set, "a"), "uno!");
  EXPECT_EQ(get(set, "bb"), "two");
  // Removing the first record leaves the others intact.
  EXPECT_EQ(set.Remove("bb", 2), 1);
  EXPECT_EQ(set.Remove("bb", 2), 0);
  EXPECT_EQ(get(set, "bb"), "<0>");
  EXPECT_EQ(get(set, "ccc"), "three");
  EXPECT_EQ(get(set, "a"), "uno!");
  // Keys of another length do not match a prefix.
  EXPECT_EQ(get(set, "cc"), "<0>");
}

TEST(PropertySet, RefusesEmptyArgumentsAndShortBuffers) {
  COfuPropertySet set;
  ASSERT_EQ(put(set, "key", "value"), 1);
  EXPECT_EQ(put(set, "key", ""), 0);  // an empty value is refused ...
  EXPECT_EQ(get(set, "key"), "value");  // ... and the old one stays
  EXPECT_EQ(put(set, "", "x"), 0);
  EXPECT_EQ(set.Set(nullptr, 3, "x", 1), 0);
  EXPECT_EQ(get(set, "key", 4), "<4294967295>");  // one byte too small
  EXPECT_EQ(get(set, "key", 5), "value");
  char out[8];
  EXPECT_EQ(set.Get("key", 3, nullptr, 8), 0u);
  EXPECT_EQ(set.Get("key", 3, out, 0), 0u);
}

TEST(PropertySet, GrowsAcrossManyRecords) {
  COfuPropertySet set;
  for (int i = 0; i < 300; ++i) ASSERT_EQ(put(set, "k" + std::to_string(i), std::string(i % 7 + 1, 'v')), 1);
  for (int i = 0; i < 300; ++i) EXPECT_EQ(get(set, "k" + std::to_string(i)), std::string(i % 7 + 1, 'v'));
}

// Keys 0 to 15 and 272 (17 x 16) fell into one bucket of a hashed map;
// whatever holds them, lookups must tell them apart.
TEST(IntMap, KeysSharingABucketStayApart) {
  COfuIntMap<int> map;
  int value = 99;
  EXPECT_EQ(map.Lookup(3, value), 0);
  EXPECT_EQ(value, 99);
  for (int key = 0; key < 16; ++key) map.Set(key, key * 10);
  map.Set(272, -5);
  EXPECT_EQ(map.GetCount(), 17);
  for (int key = 0; key < 16; ++key) {
    ASSERT_EQ(map.Lookup(key, value), 1);
    EXPECT_EQ(value, key * 10);
  }
  ASSERT_EQ(map.Lookup(272, value), 1);
  EXPECT_EQ(value, -5);
  // A new key reads 0 until written; overwriting keeps the count.
  EXPECT_EQ(*map.Reference(500), 0);
  map.Set(272, 7);
  EXPECT_EQ(map.GetCount(), 18);
  map.RemoveAll();
  EXPECT_EQ(map.Lookup(272, value), 0);
}

// Keys come in any order, mostly into room the block already has: they
// stay sorted and keep their values as the block grows, whatever room the
// first block has.
template <class MAP>
void add_keys_in_falling_order() {
  MAP map;
  for (int key = 40; key > 0; --key) {
    map.Set(key * 3, -key);
    int value = 0;
    ASSERT_EQ(map.Lookup(40 * 3, value), 1);
    EXPECT_EQ(value, -40);
  }
  EXPECT_EQ(map.GetCount(), 40);
  for (int key = 1; key <= 40; ++key) {
    int value = 0;
    ASSERT_EQ(map.Lookup(key * 3, value), 1);
    EXPECT_EQ(value, -key);
    EXPECT_EQ(map.Lookup(key * 3 + 1, value), 0);
  }
}

TEST(IntMap, KeysAddedInFallingOrderKeepTheirValues) {
  add_keys_in_falling_order<COfuIntMap<int>>();
  add_keys_in_falling_order<COfuIntMap<int, 3>>();
}

TEST(IntMap, HoldsSixtyFourBitValues) {
  COfuIntMap<std::uint64_t> map;
  map.Set(1, 0xFEDCBA9876543210ull);
  std::uint64_t value = 0;
  ASSERT_EQ(map.Lookup(1, value), 1);
  EXPECT_EQ(value, 0xFEDCBA9876543210ull);
}

TEST(GlStructure, NodesAreRecycledAndBlocksFreedWhenEmpty) {
  CO3duGLStructure list;
  _OfuPosition* nodes[12];
  for (auto& n : nodes) n = list.AddTail(new CO3duGLEntity);
  EXPECT_EQ(list.GetCount(), 12);
  EXPECT_EQ(list.GetBlockCount(), 2);
  // A released node is the next one handed out.
  _OfuPosition* removed = nodes[4];
  delete CO3duGLStructure::EntityOf(removed);
  list.RemoveAt(removed);
  _OfuPosition* again = list.AddHead(new CO3duGLEntity);
  EXPECT_EQ(again, removed);
  EXPECT_EQ(list.GetHead(), again);
  EXPECT_EQ(nodes[3]->next, nodes[5]);
  EXPECT_EQ(nodes[5]->previous, nodes[3]);
  EXPECT_EQ(list.GetTail(), nodes[11]);
  list.Destroy();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetBlockCount(), 0);
  EXPECT_EQ(list.GetHead(), nullptr);
}

}  // namespace
