/*
 * Gathers, compares and numbers the names shown in the pose window. same_name settles what counts
 * as one name and is used both for merging rows into stages and for finding a free number. The
 * lists come back sorted but without the leading blank, which list_line adds for display only.
 */
#include "panels/pose/pose_names.h"

#include <cstdio>
#include <utility>

#include "common/text/heap_string.h"
#include "shell/text_fit.h"
#include "scene/tree/pose_row.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace pose {

bool same_name(std::string_view a, std::string_view b) {
  return str_compare_before_colon(std::string(a).c_str(), std::string(b).c_str()) == 0;
}

void sort_names(std::vector<std::string>& names) {
  for (std::size_t i = 0; i < names.size(); ++i)
    for (std::size_t j = i + 1; j < names.size(); ++j)
      if (str_compare_before_colon(names[i].c_str(), names[j].c_str()) > 0) std::swap(names[i], names[j]);
}

std::string list_line(std::string_view name) { return " " + std::string(name); }

std::string stored_name(std::string_view text) { return std::string(fit_sjis(text, kMaxNameBytes)); }

namespace {

void add_names(const XTrunk& trunk, int kind, std::vector<std::string>& names) {
  for (int r = 0; r < trunk.pose_rows.count(); ++r) {
    const PoseRow& row = trunk.pose_rows.at(r);
    // Unnamed rows never become stages, though row_names does list them for their own trunk. Of
    // names equal before the colon, the first found stays with its full text.
    if (row.kind != kind || row.name.empty()) continue;
    bool known = false;
    for (const std::string& n : names) known = known || same_name(n, row.name);
    if (!known) names.push_back(row.name);
  }
}

}  // namespace

std::vector<std::string> stage_names(const XView& view, int kind) {
  std::vector<std::string> names;
  for (int t = 0; t < view.TrunkCount(); ++t)
    if (const XTrunk* trunk = view.TrunkAt(t)) add_names(*trunk, kind, names);
  sort_names(names);
  return names;
}

std::vector<std::string> row_names(const XTrunk& trunk, int kind) {
  std::vector<std::string> names;
  for (int r = 0; r < trunk.pose_rows.count(); ++r)
    if (trunk.pose_rows.at(r).kind == kind) names.push_back(trunk.pose_rows.at(r).name);
  sort_names(names);
  return names;
}

// Numbering goes on from an existing "-NNN" and otherwise starts at 001: "010-003:walk" tries
// "010-004:walk" first, "walk" tries "walk-001". The part from the colon on is kept.
std::string unique_stage_name(std::string_view base, const std::vector<std::string>& taken) {
  std::string name(base);
  const std::size_t colon = name.find(':');
  const std::size_t p = colon == std::string::npos ? name.size() : colon;
  const auto digit = [&](std::size_t i) { return name[i] >= '0' && name[i] <= '9'; };
  int n = 0;
  std::size_t at = p + 1;  // the three digits after the dash
  if (p >= 4 && name[p - 4] == '-' && digit(p - 3) && digit(p - 2) && digit(p - 1)) {
    n = std::stoi(name.substr(p - 3, 3));
    at = p - 3;
  } else {
    name.insert(p, "-000");
  }
  auto taken_now = [&] {
    for (const std::string& t : taken)
      if (same_name(t, name)) return true;
    return false;
  };
  // The number is raised before the first test, so base itself is not returned unless it already
  // ends in 999, when the loop does not run.
  while (n < 999) {
    ++n;
    char number[12];
    std::snprintf(number, sizeof number, "%03d", n);
    name.replace(at, 3, number);
    if (!taken_now()) break;
  }
  return name;
}

}  // namespace pose
