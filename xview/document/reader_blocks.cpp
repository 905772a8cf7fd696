// The reader's stack of open "{" blocks and its lines of unrecognised kind.
#include <iterator>
#include <memory>
#include <string>

#include "common/text/heap_string.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

int XView::PushBlock(XTrunk* trunk, const char* name) {
  block_stack.push_back(ReaderBlock{trunk, name != nullptr ? name : "", std::make_unique<COBJECTA>(nullptr, this, trunk)});
  current_trunk = trunk != nullptr ? trunk->number : -1;
  return static_cast<int>(block_stack.size()) - 1;
}

int XView::PopBlock(const char* name) {
  if (block_stack.empty()) return -1;
  auto make_top_current = [this] {
    XTrunk* top = block_stack.back().trunk;
    current_trunk = top != nullptr ? top->number : -1;
  };
  make_top_current();
  if (block_stack.size() > 1) {
    if (name != nullptr && *name != '\0') {
      while (block_stack.size() - 1 > 1 && str_compare_nocase(block_stack.back().label.c_str(), name) != 0)
        block_stack.pop_back();
    }
    make_top_current();
    block_stack.pop_back();
  }
  return static_cast<int>(block_stack.size()) - 1;
}

void XView::ReleaseBlockStack(int depth) {
  if (depth < 0) depth = 0;
  if (static_cast<int>(block_stack.size()) > depth) block_stack.resize(static_cast<std::size_t>(depth));
  if (depth == 0) block_stack.shrink_to_fit();
}

int XView::AddPendingLine(const char* line) {
  pending_lines.emplace_back(line != nullptr ? line : "");
  return static_cast<int>(pending_lines.size());
}

void XView::ClearPendingLines() { pending_lines.clear(); }

void XView::EndPendingLinesAt(XTrunk* trunk) {
  if (trunk != nullptr)
    trunk->ending_lines.insert(trunk->ending_lines.end(), std::make_move_iterator(pending_lines.begin()),
                               std::make_move_iterator(pending_lines.end()));
  ClearPendingLines();
}
