#pragma once
// The block chart of a subtree: one row per trunk carrying at least one of
// the chosen attributes, a running number and one column per attribute,
// laid out in millimetres on A4 portrait pages of 60 rows, with the totals
// of the numeric columns under the last row. The same table is kept as
// tab-separated text for the clipboard. Building a chart writes each row's
// number into its trunk as the attribute "通し番号".

#include <string>
#include <vector>

class XTrunk;
class XView;

namespace tree {

struct PrintItems;

inline constexpr int kChartRowsPerPage = 60;
inline constexpr double kChartLeft = 20;
inline constexpr double kChartTitleY = 15;
inline constexpr double kChartRowHeight = 4;
inline constexpr double kChartNarrowColumn = 15;
inline constexpr double kChartTextSize = 2.4;
inline constexpr double kChartTop = kChartTitleY + kChartTextSize;
inline constexpr double kPageWidth = 210;
inline constexpr double kPageHeight = 297;

// Base points of the chart's texts: left end vertically centred, or centred.
inline constexpr int kBaseLeft = 4;
inline constexpr int kBaseCentre = 5;

// "通し番号", Shift-JIS.
inline constexpr char kRowNumberKey[] = "\x92\xca\x82\xb5\x94\xd4\x8d\x86";

// The keys of the ticked items in item order (an empty key makes an empty
// column).
std::vector<std::string> ticked_keys(const PrintItems& items);

// Column edges e0 .. e(n+1): the number column, then each key's column,
// "#id" narrow, the others 155 / n wide but at most 50.
std::vector<double> chart_column_edges(const std::vector<std::string>& keys);

struct ChartLine {
  double x1, y1, x2, y2;
};
struct ChartText {
  double x, y;
  int base_point;
  std::string text;  // Shift-JIS
};
struct ChartPage {
  std::vector<ChartLine> lines;
  std::vector<ChartText> texts;
};

struct BlockChart {
  std::vector<double> edges;
  std::vector<ChartPage> pages;
  std::string text;  // the clipboard's table, CR LF ended lines
  int rows = 0;
};

// One cell: system keys as the trunk shows them, other keys the value of
// its user attribute (empty when missing), whose number is added to total.
std::string chart_cell(XTrunk& trunk, const std::string& key, double* total);

// The chart of the subtree; no pages when no trunk qualifies.
BlockChart build_block_chart(XView& view, XTrunk& top, const std::vector<std::string>& keys);

}  // namespace tree
