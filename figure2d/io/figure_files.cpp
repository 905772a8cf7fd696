/*
 * Opens and saves figures by file kind, handing the work to the MPP, MPW or DXF routines. Around
 * that, xtob_read brings the context in line with what was loaded, and xtob_write prepares the
 * store, adds the settings as control texts behind the figure and cuts them off afterwards. Both
 * deal with arcs of equal angles, and both treat start 0 as the whole figure and another start as
 * a part.
 */
#include "figure2d/io/figure_files.h"

#include "figure2d/core/figure_store.h"
#include "figure2d/core/mpw_header.h"
#include "figure2d/core/store_maintenance.h"
#include "figure2d/io/control_text_read.h"
#include "figure2d/io/control_text_write.h"
#include "figure2d/io/dxf/dxf_reader.h"
#include "figure2d/io/dxf/dxf_writer.h"
#include "figure2d/io/figure_paths.h"
#include "figure2d/io/mpp_file.h"
#include "figure2d/io/mpw_file.h"
#include "figure2d/settings/named_commands.h"
#include "figure2d/settings/open_file_name.h"

namespace {

void record_open_file(FigureContext* ctx, const PathParts& parts) {
  xtob_set_open_file(ctx, nullptr, parts.drive.c_str(), parts.folder.c_str(), parts.name.c_str(), parts.ext.c_str());
}

// 360 degrees in millionths of a degree.
constexpr int kFullTurn = 360'000'000;
constexpr int kControlTextLayer = 200;

// Visits each arc head from start to the end marker whose angles are equal.
template <typename Visit>
void for_each_zero_arc(FigureContext* ctx, int start, Visit visit) {
  for (int s = start; s < ctx->mat; ++s) {
    const int code = slot_code(ctx, s);
    if (code == kEndCode) return;
    if (code_kind(code) != kKindArc) continue;
    if (ctx->c6[s + 1] == ctx->c7[s + 1]) visit(s);
    // Steps over the arc's second slot, which holds its angles and is not an element of its own.
    ++s;
  }
}

}  // namespace

int xtob_read(FigureContext* ctx, const char* path, int start) {
  if (ctx == nullptr) return 0;
  if (start < 0) start = 0;
  if (!slot_in_store(ctx, start)) return 0;
  const PathParts parts = split_figure_path(path);
  const std::string rebuilt = parts.joined();
  const FileKind kind = file_kind(path);
  int result = 0;
  if (kind == FileKind::kMpp) result = read_mpp(ctx, rebuilt.c_str(), start);
  else if (kind == FileKind::kMpw) result = read_mpw(ctx, rebuilt.c_str(), start);
  else if (kind == FileKind::kDxf) result = dxf_read(ctx, rebuilt.c_str(), start);
  if (result != 1) return 0;
  // With the switch on, both slots of such an arc are cleared; otherwise it stays as read.
  if (ctx->zero_arc_sw != 0) {
    for_each_zero_arc(ctx, start, [ctx](int s) { ctx->c1[s] = ctx->c1[s + 1] = 0; });
  }
  // Reading at a later slot adds to an open figure: header, file name and packing are left alone,
  // and settings_found is restored because read_control_texts may change it.
  if (start != 0) {
    const int found = ctx->settings_found;
    read_control_texts(ctx, start, -1);
    ctx->settings_found = found;
    return 1;
  }
  header_to_context(ctx);
  xtob_make_layer_exist(ctx, 0);
  read_control_texts(ctx, 0, ctx->control_text_read);
  xtob_function(ctx, "SetFontType", 0, nullptr);
  record_open_file(ctx, parts);
  xtob_gpack(ctx, 0, -1, -1);
  // Follows the packing, so that the capacity is measured from the packed end_index plus
  // kGrowStep.
  resize_store(ctx, ctx->end_index + kGrowStep);
  return 1;
}

int xtob_write(FigureContext* ctx, const char* path, int start, double mpp_unit) {
  if (ctx == nullptr) return 0;
  ctx->mpp_unit = mpp_unit;
  if (start < 0) start = 0;
  if (!slot_in_store(ctx, start)) return 0;
  // Changes the store itself, not just the file: equal angles become 0 to 360, an explicit full
  // circle.
  for_each_zero_arc(ctx, start, [ctx](int s) {
    ctx->c6[s + 1] = 0;
    ctx->c7[s + 1] = kFullTurn;
  });
  header_from_context(ctx);
  // Needed before the control texts are added: they start at this slot, over the marker, and the
  // same slot is used to cut them off.
  const int end = find_end(ctx, start);
  if (end < 0) return 0;
  // A setting that cannot travel as a control text fails the save rather
  // than vanishing from the file.
  const bool settings_fit = ctx->control_text_write != 1 || write_control_texts(ctx, end, kControlTextLayer) == 1;
  const PathParts parts = split_figure_path(path);
  const std::string rebuilt = parts.joined();
  const FileKind kind = file_kind(path);
  int result = 0;
  if (!settings_fit) result = 0;
  else if (kind == FileKind::kMpp) result = write_mpp(ctx, rebuilt.c_str(), start);
  else if (kind == FileKind::kMpw) result = write_mpw(ctx, rebuilt.c_str(), start);
  else if (kind == FileKind::kDxf) result = dxf_write(ctx, rebuilt.c_str(), start);
  // The control texts are cut off again whatever the outcome.
  ctx->c1[end] = kEndMarker;
  ctx->end_index = end;
  // Only a successful save of the whole figure changes the recorded file name; a partial one keeps
  // it.
  if (result == 1 && start == 0) record_open_file(ctx, parts);
  return result == 1 ? 1 : 0;
}
