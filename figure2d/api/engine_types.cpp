// The public record of a locked figure lies exactly over the engine's own,
// and every public declaration agrees with the engine's (engine_types.h).

#include <cstddef>
#include <type_traits>
#include <utility>

#include "figure2d/api/engine_types.h"
#include "figure2d/api/new_figure.h"
#include "figure2d/core/element_builders.h"
#include "figure2d/core/figure_handle.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/core/store_maintenance.h"
#include "figure2d/core/text_characters.h"
#include "figure2d/draw/add_elements.h"
#include "figure2d/draw/display_mapping.h"
#include "figure2d/draw/element_drawers.h"
#include "figure2d/draw/figure_drawing.h"
#include "figure2d/draw/link_lines.h"
#include "figure2d/draw/outline_paint.h"
#include "figure2d/draw/text_drawing.h"
#include "figure2d/geometry/deformation.h"
#include "figure2d/geometry/distance_tests.h"
#include "figure2d/geometry/element_transfer.h"
#include "figure2d/geometry/element_transforms.h"
#include "figure2d/geometry/extents.h"
#include "figure2d/geometry/figure_cutting.h"
#include "figure2d/geometry/figure_search.h"
#include "figure2d/geometry/polyline_chains.h"
#include "figure2d/io/dim/dim_read.h"
#include "figure2d/io/dim/dim_text.h"
#include "figure2d/io/dim/dim_write.h"
#include "figure2d/io/figure_clipboard.h"
#include "figure2d/io/figure_files.h"
#include "figure2d/io/mbf_float.h"
#include "figure2d/io/mpw_file.h"
#include "figure2d/plane/clipping.h"
#include "figure2d/plane/plane_crossings.h"
#include "figure2d/settings/figure_copy.h"
#include "figure2d/settings/named_commands.h"
#include "figure2d/settings/named_values.h"
#include "figure2d/settings/open_file_name.h"
#include "figure2d/text/string_functions.h"
#include "figure2d/text/stroke_fonts.h"
#include "figure2d/text/text_box.h"
#include "figure2d/text/text_layout.h"

namespace {

using Public = kobufig_context;

// The checks from here on run at compile time and add no code or data. Both records must be
// standard layout first, because offsetof is only guaranteed for such types.
static_assert(std::is_standard_layout_v<FigureContext>);
static_assert(std::is_standard_layout_v<Public>);
// The public record may be shorter than the engine's, which can carry further fields behind it,
// but not longer: a read through it would then run past the engine's record.
static_assert(sizeof(Public) <= sizeof(FigureContext));
// Equality is needed here, since a slot record of another size would shift the fields placed after
// it.
static_assert(sizeof(kobufig_font_slots) == sizeof(FontSlots));

// Compares both offset and size, as equal offsets alone can hide a difference: a 4-byte field at 0
// before a double at 8 leaves the same offsets as an 8-byte field there. Types are not compared,
// so a change of type that keeps the size must be made in both records by hand. The field's name
// is the error message.
#define SAME_PLACE(field)                                                           \
  static_assert(offsetof(Public, field) == offsetof(FigureContext, field), #field); \
  static_assert(sizeof(std::declval<Public&>().field) == sizeof(std::declval<FigureContext&>().field), #field)

// The list is kept by hand: a field missing from it is not compared, so a new public field needs
// its own line.
SAME_PLACE(signature);
SAME_PLACE(pens);
SAME_PLACE(linked_font);
SAME_PLACE(back_color);
SAME_PLACE(print_device);
SAME_PLACE(line_style_data);
SAME_PLACE(active_layer);
SAME_PLACE(active_style);
SAME_PLACE(layer_stack);
SAME_PLACE(end_index);
SAME_PLACE(disp_pen_width);
SAME_PLACE(disp_bscale);
SAME_PLACE(dvxmin);
SAME_PLACE(dvymin);
SAME_PLACE(dvxmax);
SAME_PLACE(dvymax);
SAME_PLACE(window_height);
SAME_PLACE(default_color);
SAME_PLACE(print_pen_color);
SAME_PLACE(pen_color);
SAME_PLACE(pen_width);
SAME_PLACE(kanji);
SAME_PLACE(ank);
// The check of kanji as a whole shows only where the slot record starts and how long it is; face
// and res are checked one by one because members could be arranged differently inside the same
// size.
SAME_PLACE(kanji.face);
SAME_PLACE(kanji.res);
SAME_PLACE(ank.face);
SAME_PLACE(ank.res);
SAME_PLACE(disp_layer);
SAME_PLACE(layer_names);
SAME_PLACE(layer_group_names);
SAME_PLACE(select_all);
SAME_PLACE(max);
SAME_PLACE(mau);
SAME_PLACE(mat);
SAME_PLACE(mem);
SAME_PLACE(plot_scale);
SAME_PLACE(gentenx);
SAME_PLACE(genteny);
SAME_PLACE(dwxmin);
SAME_PLACE(dwymin);
SAME_PLACE(dwxmax);
SAME_PLACE(dwymax);
SAME_PLACE(print_scale);
SAME_PLACE(creator_text);
SAME_PLACE(c1);
SAME_PLACE(c2);
SAME_PLACE(c3);
SAME_PLACE(c4);
SAME_PLACE(c5);
SAME_PLACE(c6);
SAME_PLACE(c7);
SAME_PLACE(exec_path);
SAME_PLACE(open_name);
SAME_PLACE(open_ext);

#undef SAME_PLACE

}  // namespace
