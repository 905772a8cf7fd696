/*
 * Arranges the figure's text elements as plain text and puts the result on the clipboard.
 * figure_texts_as_rows gets one record per text from collect, sweeps them by x to number columns
 * and by y to number rows, then sorts within each row before joining the characters. Each sweep
 * relies on the sort just before it, while the column number travels with its record through the
 * later sorts.
 */
#include "figure2d/io/clipboard_texts.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "figure2d/core/figure_store.h"
#include "figure2d/core/text_characters.h"
#include "figure2d/text/text_box.h"
#include "figure2d/text/text_layout.h"
#include "platform/clipboard/clipboard.h"
#include "platform/memory_blocks.h"

namespace {

struct TextRecord {
  int slot;
  double x, y, height, width;
  int column = 0, row = 0;
};

// Exchanges a later record forward whenever the earlier one is greater:
// the order the clipboard text has always had for equal keys.
template <typename Greater>
void exchange_sort(std::vector<TextRecord>& records, std::size_t first, std::size_t last, Greater greater) {
  // Not a stable sort: keys 2a, 2b, 1 come out as 1, 2b, 2a, because the exchange with 1 carries
  // 2a past 2b. A library sort in its place could change the order of equal keys.
  for (std::size_t k = first; k < last; ++k)
    for (std::size_t l = k + 1; l < last; ++l)
      if (greater(records[k], records[l])) std::swap(records[k], records[l]);
}

std::vector<TextRecord> collect(FigureContext* ctx, int start) {
  std::vector<TextRecord> records;
  for (int s = start < 0 ? 0 : start; s < ctx->mat; ++s) {
    const int code = slot_code(ctx, s);
    if (code == kEndCode) break;
    const int kind = code_kind(code);
    if (kind != kKindAnk && kind != kKindKanji) continue;
    double corners[8];
    text_box_rough(ctx, s, corners, 2);
    records.push_back({s, corners[0], corners[1], static_cast<double>(ctx->c3[s + 1]), std::fabs(corners[6] - corners[0])});
  }
  return records;
}

}  // namespace

std::string figure_texts_as_rows(FigureContext* ctx, int start) {
  std::vector<TextRecord> records = collect(ctx, start);
  if (records.empty()) return {};
  const auto by_x = [](const TextRecord& a, const TextRecord& b) { return a.x > b.x; };
  exchange_sort(records, 0, records.size(), by_x);
  // A column reaches as far as its first text does. After a text at 0 of width 10, one at 5 of
  // width 20 joins the column without widening it, and one at 12 opens the next.
  double right = records[0].x + records[0].width;
  int column = 0;
  for (TextRecord& r : records) {
    if (r.x > right) {
      ++column;
      right = r.x + r.width;
    }
    r.column = column;
  }
  exchange_sort(records, 0, records.size(), [](const TextRecord& a, const TextRecord& b) { return a.y > b.y; });
  // A new row needs more than the text's own height of distance: from a line at 10, a text of
  // height 3 stays in the row at y 13 and opens a new one at 14.
  double row_line = records[0].y;
  int row = 0;
  for (TextRecord& r : records) {
    if (r.y - r.height > row_line) {
      ++row;
      row_line = r.y;
    }
    r.row = row;
  }
  for (std::size_t first = 0; first < records.size();) {
    std::size_t last = first + 1;
    while (last < records.size() && records[last].row == records[first].row) ++last;
    // The sort by y has mixed the x order, and the tabs below can only move to the right.
    exchange_sort(records, first, last, by_x);
    first = last;
  }
  std::string text;
  int current_column = 0;
  char chars[kTextLimit * 2];
  for (std::size_t k = 0; k < records.size(); ++k) {
    const TextRecord& r = records[k];
    if (k > 0) {
      // With paste_tab 1 rows become lines and column steps become tabs; otherwise each text gets
      // a line of its own.
      if (ctx->paste_tab == 1) {
        if (r.row != records[k - 1].row) {
          text += "\r\n";
          current_column = 0;
        }
        if (r.column > current_column) text.append(static_cast<std::size_t>(r.column - current_column), '\t');
        current_column = r.column;
      } else {
        text += "\r\n";
      }
    }
    xtob_getchar(ctx, r.slot, chars, sizeof chars);
    text += chars;
  }
  return text + "\r\n";
}

int texts_to_clipboard(FigureContext* ctx, int start) {
  const std::string text = figure_texts_as_rows(ctx, start);
  // Empty means no texts at all, since otherwise the result ends with a line break; the clipboard
  // is then left untouched.
  if (text.empty()) return 0;
  const std::size_t size = text.size() + 1;
  platform::MemHandle block = platform::mem_alloc(platform::kMemMoveable | platform::kMemZeroInit | platform::kMemShare, size);
  if (block == nullptr) return 0;
  std::memcpy(platform::mem_lock(block), text.c_str(), size);
  platform::mem_unlock(block);
  // Until clipboard_set_data succeeds the block is still ours to free.
  if (!platform::clipboard_open()) {
    platform::mem_free(block);
    return 0;
  }
  if (!platform::clipboard_set_data(platform::kClipText, block)) platform::mem_free(block);
  platform::clipboard_close();
  return static_cast<int>(size);
}
