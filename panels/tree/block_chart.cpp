/*
 * Lays out the trunks under a top trunk as a numbered table, both as lines and texts in
 * millimetres and as tab-separated text. build_block_chart collects the rows, takes the column
 * positions from chart_column_edges and fills the cells through chart_cell, which also adds up the
 * totals. Both forms are written in one pass, so they hold the same cells. That pass changes the
 * trunks too: each row's trunk gets its number as an attribute and is recalculated before its
 * cells are read.
 */
#include "panels/tree/block_chart.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/text/decimal_parse.h"
#include "common/text/heap_string.h"
#include "common/text/number_text.h"
#include "panels/tree/print_items.h"
#include "scene/tree/system_keys.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace tree {
namespace {

// "合計", Shift-JIS.
constexpr char kTotalLabel[] = "\x8d\x87\x8c\x76";

std::string title_of(XTrunk& top) {
  const char* name = top.GetAttributeText("#name");
  return std::string("[") + (name != nullptr ? name : "") + "]";
}

std::string number_text(int value) { return std::to_string(value); }

}  // namespace

// Only the first kFormRows slots are looked at, and only a flag of exactly 1 counts as ticked.
std::vector<std::string> ticked_keys(const PrintItems& items) {
  std::vector<std::string> keys;
  for (int i = 0; i < kFormRows; ++i) {
    const PrintItem& item = items.items[static_cast<std::size_t>(i)];
    if (item.flag == 1) keys.push_back(item.key);
  }
  return keys;
}

std::vector<double> chart_column_edges(const std::vector<std::string>& keys) {
  std::vector<double> edges{kChartLeft, kChartLeft + kChartNarrowColumn};
  if (keys.empty()) return edges;
  // The divisor counts "#id" as well. Five keys with "#id" first give 155 / 5 = 31, so the edges
  // are 20, 35, 50, 81, 112, 143 and 174.
  const double wide = std::min(155.0 / static_cast<double>(keys.size()), 50.0);
  for (const std::string& key : keys)
    edges.push_back(edges.back() + (str_compare_nocase(key.c_str(), "#id") == 0 ? kChartNarrowColumn : wide));
  return edges;
}

std::string chart_cell(XTrunk& trunk, const std::string& key, double* total) {
  const char* text = trunk.GetAttributeText(key.c_str());
  if (text == nullptr) return {};
  // A key that system_key_index knows adds nothing, so its total stays 0 and is still printed in
  // the totals row.
  if (system_key_index(key.c_str()) < 0 && total != nullptr) *total += text_to_double(text);
  return text;
}

BlockChart build_block_chart(XView& view, XTrunk& top, const std::vector<std::string>& keys) {
  BlockChart chart;
  std::vector<const char*> names;
  for (const std::string& key : keys) names.push_back(key.c_str());
  // Room for the view's whole trunk table, with one slot at least so that rows.data() points at
  // real storage.
  std::vector<XTrunk*> rows(static_cast<std::size_t>(std::max(view.trunk_count, 1)), nullptr);
  int m = 0;
  view.CollectTrunksByAttributes(&top, &m, names.data(), static_cast<int>(names.size()), rows.data());
  chart.rows = m;
  // The do loop below lays out a page before it tests j, so it must not be reached without rows.
  if (m == 0) return chart;

  chart.edges = chart_column_edges(keys);
  const std::vector<double>& e = chart.edges;
  const double left = e.front(), right = e.back();
  const double y0 = kChartTop, h = kChartRowHeight;
  std::vector<double> totals(keys.size(), 0.0);
  const std::string title = title_of(top);
  auto centre_of = [&](std::size_t column) { return (e[column] + e[column + 1]) / 2; };

  int j = 0;
  do {
    ChartPage& page = chart.pages.emplace_back();
    const int r = std::min(kChartRowsPerPage, m - j);
    // The extra row is the header: a full page ends at 17.4 + 4 * 61 = 261.4 mm.
    const double bottom = y0 + h * (r + 1);
    page.texts.push_back({kChartLeft, kChartTitleY, kBaseLeft, title});
    chart.text += title + "\r\n";
    for (double x : e) page.lines.push_back({x, y0, x, bottom});
    page.texts.push_back({centre_of(0), y0 + h / 2, kBaseCentre, kRowNumberKey});
    chart.text += std::string(kRowNumberKey) + '\t';
    for (std::size_t k = 0; k < keys.size(); ++k) {
      page.texts.push_back({centre_of(k + 1), y0 + h / 2, kBaseCentre, keys[k]});
      chart.text += keys[k] + '\t';
    }
    chart.text += "\r\n";
    page.lines.push_back({left, y0, right, y0});
    page.lines.push_back({left, y0 + h, right, y0 + h});
    for (int l = 0; l < r; ++l) {
      XTrunk& trunk = *rows[static_cast<std::size_t>(j)];
      // Stepping j before the number is made starts the count at 1 and carries it across pages, so
      // the second page begins with 61.
      ++j;
      const double top_edge = y0 + h * (l + 1);
      const double middle = top_edge + h / 2;
      page.lines.push_back({left, top_edge, right, top_edge});
      const std::string number = number_text(j);
      page.texts.push_back({centre_of(0), middle, kBaseCentre, number});
      chart.text += number + '\t';
      trunk.PutAttribute(kRowNumberKey, number.c_str(), "", 1);
      trunk.RecalculateAttributes();
      for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::string cell = chart_cell(trunk, keys[k], &totals[k]);
        page.texts.push_back({e[k + 1] + 4, middle, kBaseLeft, cell});
        chart.text += cell + '\t';
      }
      chart.text += "\r\n";
    }
    page.lines.push_back({left, bottom, right, bottom});
    // The totals have run over all pages, so they go under the last one only, below the closing
    // line and outside the frame.
    if (j == m) {
      const double middle = bottom + h / 2;
      page.texts.push_back({centre_of(0), middle, kBaseCentre, kTotalLabel});
      chart.text += std::string(kTotalLabel) + '\t';
      for (std::size_t k = 0; k < keys.size(); ++k) {
        char buffer[64];
        num_to_text_snapped(totals[k], buffer);
        page.texts.push_back({e[k + 1] + 4, middle, kBaseLeft, buffer});
        chart.text += std::string(buffer) + '\t';
      }
      chart.text += "\r\n";
    }
  } while (j < m);
  return chart;
}

}  // namespace tree
