#include "scene/lines/item_line_writer.h"

#include "common/text/heap_string.h"
#include "scene/host/scene_host.h"
#include "scene/lines/leading_lines.h"
#include "scene/lines/line_builder.h"
#include "scene/lines/shared_columns.h"
#include "scene/record/cobjecta.h"

namespace {

// A number with its ";"-members, written only when one of them is not 0.
std::string group_text(double first, std::initializer_list<double> extras) {
  std::string text;
  append_number(text, first);
  bool any = false;
  for (double extra : extras) any = any || extra != 0;
  if (any)
    for (double extra : extras) {
      text.push_back(';');
      append_number(text, extra);
    }
  return text;
}

std::string dtop_text(const COBJECTA& r) {
  std::string text = r.dtop_mark == 1 ? "d" : "";
  append_number(text, r.dtop);
  const double* extra = r.dtop_extras;
  if (extra[0] != 0 || extra[1] != 0 || extra[2] != 0) {
    text.push_back(';');
    append_number(text, extra[0]);
    text.append(r.third_dtop_mark == 1 ? ";d" : ";");
    append_number(text, extra[1]);
    text.push_back(';');
    append_number(text, extra[2]);
  }
  return text;
}

std::string thickness_text(const COBJECTA& r) {
  if (r.thickness_switch == 0) return {};
  std::string text;
  append_number(text, r.thickness[0]);
  if (r.thickness[1] != r.thickness[0]) {
    text.push_back(';');
    append_number(text, r.thickness[1]);
  }
  return text;
}

const char* kind_word(const COBJECTA& r) {
  return r.view != nullptr ? r.view->ShapeKeyword(r.kind) : object_type_word(r.kind);
}

}  // namespace

char* format_item_line(char* target, COBJECTA& record, std::span<const std::string> leading_lines,
                       const char* separator) {
  if (record.kind == kObjectNone) return free_null(target);
  record.EncodeDispMode();
  std::string line;
  LineBuilder columns(line, separator);
  columns.Raw(kind_word(record));
  for (double v : record.position) columns.Number(v);
  for (double v : record.rotation) columns.Number(v);
  for (double v : record.base_position) columns.Number(v);
  for (double v : record.base_rotation) columns.Number(v);
  for (double v : record.sizes) columns.Number(v);
  const double* w = record.wtop_extras;
  columns.Raw(group_text(record.wtop, {w[0], w[1], w[2], w[3]}));
  columns.Raw(dtop_text(record));
  columns.Number(record.div);
  columns.Raw(group_text(record.domebtm, {record.btmangle}));
  columns.Raw(group_text(record.dometop, {record.topangle}));
  columns.Number(record.dispmode);
  const MaterialColor& c = record.colour;
  for (double v : {c.red, c.green, c.blue, c.ambient, c.diffuse, c.specular, c.trans})
    columns.Number(v);
  columns.Text(record.name);
  columns.Text(record.elder_name);
  columns.Raw(record.FormatPasteList());
  columns.Raw(fix_text(record));
  columns.Text(record.poldat);
  columns.Text(record.limit);
  columns.Text(record.action);
  columns.Raw(camera_text(record));
  columns.Text(record.comment);
  columns.Raw(thickness_text(record));
  columns.Raw(shadow_text(record));
  return join_leading_lines(target, leading_lines, line);
}
