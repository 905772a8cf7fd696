// Value lists of trunk attributes.
#include "panels/values/trunk_values.h"

#include <algorithm>
#include <array>

#include "common/text/heap_string.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

// Keys answered by the trunk itself and not by its attribute rows. The comparison is exact, case
// included.
constexpr std::array<std::string_view, 10> kSystemKeys = {"#id",     "#type", "#party", "#name", "#frefer",
                                                          "#frmode", "#sw",   "#layer", "#sysf", "#group"};

}  // namespace

// Gives an empty string both for a missing key and for an empty value, so callers cannot tell the
// two apart.
std::string trunk_key_value(XTrunk& trunk, std::string_view key) {
  const std::string name(key);
  if (std::find(kSystemKeys.begin(), kSystemKeys.end(), key) != kSystemKeys.end()) {
    const char* text = trunk.GetAttributeText(name.c_str());
    return text != nullptr ? text : "";
  }
  for (int i = 0; i < trunk.attributes.count(); ++i) {
    const AttributeRow& row = trunk.attributes.at(i);
    // Rows with an empty value are passed over, so a later row of the same name can answer: ""
    // followed by "5" gives "5".
    if (row.name == name && !row.value.empty()) return row.value;
  }
  return {};
}

// Trunks whose display is 0 and empty values are left out, and each value is listed once.
std::vector<std::string> visible_trunk_values(const XView& view, std::string_view key) {
  std::vector<std::string> values;
  for (int i = 0; i < view.TrunkCount(); ++i) {
    XTrunk* trunk = view.GetTrunk(i);
    if (trunk == nullptr || trunk->display == 0) continue;
    std::string value = trunk_key_value(*trunk, key);
    if (!value.empty()) values.push_back(std::move(value));
  }
  std::sort(values.begin(), values.end(),
            [](const std::string& a, const std::string& b) { return str_compare(a.c_str(), b.c_str()) < 0; });
  // unique drops only equal neighbours, so it depends on the sort before it.
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

// Runs to the end without stopping, so the last match wins; -1 means none.
int find_last_nocase(const std::vector<std::string>& list, std::string_view text) {
  const std::string wanted(text);
  int found = -1;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (str_compare_nocase(list[i].c_str(), wanted.c_str()) == 0) found = static_cast<int>(i);
  return found;
}

// Stops at the first entry that begins with the text: "ab" finds "Abc". The result is -1 if there
// is none.
int find_first_prefix_nocase(const std::vector<std::string>& list, std::string_view text) {
  const std::string wanted(text);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (str_compare_nocase_n(list[i].c_str(), wanted.c_str(), static_cast<int>(wanted.size())) == 0)
      return static_cast<int>(i);
  return -1;
}
