/*
 * Copies one figure's whole record over another's, then puts back the fields that must stay the
 * target's own. The order matters: the target is saved first, overwritten, restored from the saved
 * record, and only then are the layer names copied, because they go into the target's restored
 * blocks.
 */
#include "figure2d/settings/figure_copy.h"

#include <cstring>
#include <memory>

#include "figure2d/core/engine_utils.h"

namespace {

// What a copy keeps of the target: its store, caches and owned blocks.
void restore_own_fields(FigureContext* target, const FigureContext& own) {
  // A field not named here takes the source's value. A new field that points to memory the target
  // owns must be added, or both figures would share the source's block and the target would lose
  // its own.
  target->signature = own.signature;
  std::memcpy(target->pens, own.pens, sizeof own.pens);
  std::memcpy(target->pen_row_color, own.pen_row_color, sizeof own.pen_row_color);
  std::memcpy(target->pen_row_width, own.pen_row_width, sizeof own.pen_row_width);
  std::memcpy(target->pen_row_style, own.pen_row_style, sizeof own.pen_row_style);
  target->last_pen_row = own.last_pen_row;
  target->linked_font = own.linked_font;
  // Links are records found in the block behind linked_font, so they stay together with it.
  std::memcpy(target->kanji.link, own.kanji.link, sizeof own.kanji.link);
  std::memcpy(target->ank.link, own.ank.link, sizeof own.ank.link);
  // The levels are pointers, so the depth has to stay with them.
  std::memcpy(target->layer_stack, own.layer_stack, sizeof own.layer_stack);
  target->layer_stack_depth = own.layer_stack_depth;
  target->resolved_place = own.resolved_place;
  target->resolved_view = own.resolved_view;
  target->resolved_count = own.resolved_count;
  target->resolved_writable = own.resolved_writable;
  // These bounds describe the columns restored below and must not be mixed with the source's.
  target->max = own.max;
  target->mau = own.mau;
  target->mat = own.mat;
  target->end_index = own.end_index;
  for (auto column : kColumns) target->*column = own.*column;
  std::memcpy(target->width_factors, own.width_factors, sizeof own.width_factors);
  target->forced_polyline_arcs = own.forced_polyline_arcs;
  std::memcpy(target->layer_names, own.layer_names, sizeof own.layer_names);
  std::memcpy(target->layer_group_names, own.layer_group_names, sizeof own.layer_group_names);
  target->mpp_tail = own.mpp_tail;
  target->second_text = own.second_text;
  target->last_drawing = own.last_drawing;
  target->active_ring = own.active_ring;
  target->active_ring_next = own.active_ring_next;
  target->active_ring_oldest = own.active_ring_oldest;
}

}  // namespace

int xtob_equ(FigureContext* target, const FigureContext* source) {
  // A null argument or a copy onto itself also returns 1, with nothing changed.
  if (target == nullptr || source == nullptr || target == source) return 1;
  auto own = std::make_unique<FigureContext>();
  std::memcpy(own.get(), target, sizeof(FigureContext));
  std::memcpy(target, source, sizeof(FigureContext));
  restore_own_fields(target, *own);
  // The width table in use points into the record itself.
  target->active_mili_widths = source->active_mili_widths == source->pen_width_mili_white
                                   ? target->pen_width_mili_white
                                   : target->pen_width_mili;
  // The name pointers are the target's again, so only the text is taken over. The returned pointer
  // is stored in place of the old one; a null result leaves the old one standing.
  for (int l = 0; l < kLayers; ++l) {
    if (char* name = dyn_string_set(target->layer_names[l], source->layer_names[l], nullptr, 0)) target->layer_names[l] = name;
    if (char* name = dyn_string_set(target->layer_group_names[l], source->layer_group_names[l], nullptr, 0))
      target->layer_group_names[l] = name;
  }
  return 1;
}
