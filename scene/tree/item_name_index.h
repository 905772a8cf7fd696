// A trunk's items by name, for many lookups in a row.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class XTrunk;
class XLeaves;

class ItemNameIndex {
 public:
  // Items from index 1 on; those without a name answer to none.
  explicit ItemNameIndex(const XTrunk& trunk);
  // The first item other than self whose name equals name, ignoring
  // letter case; null when there is none.
  XLeaves* Find(const XLeaves* self, const char* name) const;

 private:
  static std::string KeyOf(std::string_view name);

  const XTrunk& trunk_;
  // Every byte's ASCII letter case folded: names equal ignoring case share
  // a key, which may gather a few more (a folded trail byte); Find checks.
  std::unordered_map<std::string, std::vector<int>> by_key_;
};
