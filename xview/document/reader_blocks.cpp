// The reader's stack of open "{" blocks and its lines of unrecognised kind.
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "common/text/heap_string.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/document/line_word.h"

int XView::PushBlock(XTrunk* trunk, const char* name) {
  const std::size_t below = block_stack.empty() ? 0 : block_stack.back().template_level;
  const bool not_real = trunk != nullptr && trunk->not_real != 0;
  block_stack.push_back(ReaderBlock{trunk, name != nullptr ? name : "", std::make_unique<COBJECTA>(nullptr, this, trunk)});
  block_stack.back().template_level = not_real ? block_stack.size() : below;
  current_trunk = trunk != nullptr ? trunk->number : -1;
  return static_cast<int>(block_stack.size()) - 1;
}

int XView::PopBlock(const char* name) {
  if (block_stack.empty()) return -1;
  auto make_top_current = [this] {
    XTrunk* top = block_stack.back().trunk;
    current_trunk = top != nullptr ? top->number : -1;
  };
  // Level 0 is never popped, nor a level open before the text being read.
  const std::size_t lowest = std::max<std::size_t>(block_floor, 1);
  if (block_stack.size() <= lowest) {
    make_top_current();
    return static_cast<int>(block_stack.size()) - 1;
  }
  if (name != nullptr && *name != '\0') {
    while (block_stack.size() - 1 > lowest && str_compare_nocase(block_stack.back().label.c_str(), name) != 0)
      block_stack.pop_back();
  }
  // A template's block the kept lines closed ahead of a real trunk ended
  // there: what follows goes where the saved text puts it, on the trunk
  // read last, not back on the template.
  if (!block_stack.back().closed_among_kept_lines) make_top_current();
  block_stack.pop_back();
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

void XView::ClearPendingLines() {
  pending_lines.clear();
  pending_not_real = false;
  pending_lines_turn_real = false;
}

void XView::KeepNotRealLine(std::string line, std::size_t waiting) {
  // What the line's read left pending (a copy line that placed nothing, a
  // name behind waiting lines) is in the line as read.
  if (pending_lines.size() > waiting) pending_lines.resize(waiting);
  pending_lines.push_back(std::move(line));
  pending_not_real = true;
}

void XView::CloseOpenNotRealBlocks() {
  if (block_stack.empty()) return;
  const std::size_t text_level = std::clamp<std::size_t>(block_floor, 1, block_stack.size());
  // Each closing closes every open one of the text: those closed before
  // lie below those still open.
  std::size_t level = block_stack.back().template_level;
  while (level > text_level && !block_stack[level - 1].closed_among_kept_lines) {
    KeepNotRealLine("}", pending_lines.size());
    block_stack[level - 1].closed_among_kept_lines = true;
    level = level >= 2 ? block_stack[level - 2].template_level : 0;
  }
}

XTrunk* XView::EndingLinesHolder() const {
  if (block_stack.empty()) return nullptr;
  // The level the text was read into holds its file's own lines.
  const std::size_t text_level = std::clamp<std::size_t>(block_floor, 1, block_stack.size()) - 1;
  for (std::size_t level = block_stack.size() - 1; level > text_level; --level) {
    XTrunk* trunk = block_stack[level].trunk;
    if (trunk != nullptr && trunk->IsRefer() == 0 && trunk->not_real == 0) return trunk;
  }
  return block_stack[text_level].trunk;
}

bool XView::ReadingTemplateFile() const { return file_in_read != nullptr && file_in_read->not_real != 0; }

void XView::EndPendingLinesAt(XTrunk* trunk) {
  if (trunk != nullptr && !ReadingTemplateFile()) {
    trunk->ending_lines_turn_real = turn_real_after(trunk->ending_lines_turn_real, pending_lines, pending_lines_turn_real);
    trunk->ending_lines.insert(trunk->ending_lines.end(), std::make_move_iterator(pending_lines.begin()),
                               std::make_move_iterator(pending_lines.end()));
  }
  ClearPendingLines();
}
