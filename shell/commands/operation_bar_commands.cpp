// The operation bar: what the mouse moves in edit mode and how.
#include "shell/commands.h"
#include "shell/commands/view_commands.h"
#include "shell/main_view.h"
#include "xview/core/xview.h"

namespace {

constexpr int kEdit = 2;
// The mask is 56. The move tools are the numbers 1 to 4, below the lowest rotation bit, so both
// kinds share edit_tool without overlapping.
constexpr int kRotationBits = 8 | 16 | 32;

}  // namespace

int toggled_rotation(int tool, int bit) {
  // Masking drops a move tool and the pressed bit together. Tool 3 with bit 16 gives 16, 8 with 32
  // gives 40, 24 with 8 gives 16, and 8 with 8 stays 8. The sum works as an OR because the bit is
  // never in others.
  const int others = tool & (kRotationBits & ~bit);
  if ((tool & bit) != 0) return others != 0 ? others : bit;
  return others + bit;
}

void register_operation_bar_commands(CommandRegistry& commands, MainView& view) {
  XView& v = *view.xview();
  const struct {
    int id, target;
  } targets[] = {{cmd::kMoveReferTrunk, 1}, {cmd::kMoveTrunk, 2}, {cmd::kMoveItem, 3}, {cmd::kMoveImage, 4}};
  for (const auto& t : targets)
    commands.Add(
        t.id,
        [&v, target = t.target] {
          // Choosing a target also enters edit mode, which is what enables the move and rotation
          // tools below. The check mark ignores the mode, so the target stays visible outside it.
          v.move_target_kind = target;
          v.mouse_mode = kEdit;
        },
        [&v, target = t.target] {
          return CommandState{true, v.move_target_kind == target};
        });

  const struct {
    int id, tool;
  } tools[] = {{cmd::kToolPlane, 3}, {cmd::kToolAlongX, 1}, {cmd::kToolAlongY, 2}, {cmd::kToolUpDown, 4}};
  for (const auto& t : tools)
    commands.Add(
        t.id,
        [&v, tool = t.tool] {
          v.mouse_mode = kEdit;
          // The whole value is replaced, so any rotation bits are lost when a move tool is chosen.
          v.edit_tool = tool;
          v.Redraw(0);
        },
        [&v, tool = t.tool] {
          return CommandState{v.mouse_mode == kEdit, v.edit_tool == tool};
        });

  const struct {
    int id, bit;
  } rotations[] = {{cmd::kRotateX, 8}, {cmd::kRotateY, 16}, {cmd::kRotateZ, 32}};
  for (const auto& r : rotations)
    commands.Add(
        r.id,
        [&v, bit = r.bit] {
          v.mouse_mode = kEdit;
          v.edit_tool = toggled_rotation(v.edit_tool, bit);
          v.Redraw(0);
        },
        [&v, bit = r.bit] {
          return CommandState{v.mouse_mode == kEdit, (v.edit_tool & bit) != 0};
        });

  commands.Add(
      cmd::kBaseCoordinates,
      [&v] {
        v.base_editing = v.base_editing == 1 ? 0 : 1;
        v.Redraw(0);
      },
      [&v] {
        return CommandState{true, v.base_editing == 1};
      });
}
