#pragma once
// The item conditions of an "=calc;area" formula: pieces cut at ":", each
// "[join)]row(operator)value", where row designates one of the item's
// property rows (spreadsheet letters or a number).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Limits of the area formula; longer input makes the computation refuse.
inline constexpr std::size_t kAreaFormulaMax = 2047;
inline constexpr std::size_t kAreaConditionMax = 128;
inline constexpr std::size_t kAreaFieldMax = 127;

struct AreaCondition {
  bool and_join = false;
  int row = 0;
  std::string op;
  std::string value;
};

// False when the text passes a limit (the list is then incomplete).
bool parse_area_conditions(std::string_view text, std::vector<AreaCondition>* out);
// One operator applied to the property text p and the value v.
bool area_test(std::string_view op, const std::string& p, const std::string& v);
// Left to right from false; a failed AND ends with false. No condition
// admits every item.
bool area_conditions_pass(const std::vector<AreaCondition>& conditions,
                          const std::function<std::string(int row)>& property);
