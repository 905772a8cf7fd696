#pragma once
// Printing the block chart of a subtree and putting its table on the
// clipboard.

#include <string>
#include <vector>

class XTrunk;
class XView;

namespace tree {

enum ChartOutput : int { kChartPrint = 1, kChartClipboard = 2 };

// Builds the chart of the subtree with the keys as columns; mode bit 1
// prints it through the print dialog, bit 2 puts its text on the
// clipboard. A failed or cancelled print still gives the clipboard text.
// The number of rows (0: nothing qualified, told to the user).
int make_block_chart(XView& view, XTrunk& top, const std::vector<std::string>& keys, int mode);

}  // namespace tree
