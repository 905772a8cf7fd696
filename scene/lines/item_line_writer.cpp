/*
 * Turns a record into one text line by passing its fields through a LineBuilder in the order in
 * which COBJECTA::ParseLine reads them back. Small helpers write the columns made of several
 * numbers and leave out parts that add nothing. The builder holds text back in its own buffer and
 * hands over the rest when it is destroyed, so the caller's text is complete only once
 * append_item_line has returned. format_item_line wraps the same path for heap texts.
 */
#include "scene/lines/item_line_writer.h"

#include <initializer_list>

#include "common/text/heap_string.h"
#include "scene/host/scene_host.h"
#include "scene/lines/leading_lines.h"
#include "scene/lines/line_builder.h"
#include "scene/lines/shared_columns.h"
#include "scene/record/cobjecta.h"

namespace {

// A number with its ";"-members, written only when one of them is not 0.
void add_group(LineBuilder& column, double first, std::initializer_list<double> extras) {
  // The extras go out all together or not at all, since their place gives their meaning: 2 with
  // extras 0 and 5 becomes 2;0;5, with 0 and 0 just 2.
  column.Add(first);
  bool any = false;
  for (double extra : extras) any = any || extra != 0;
  if (any)
    for (double extra : extras) column.Add(';').Add(extra);
}

void add_dtop(LineBuilder& column, const COBJECTA& r) {
  if (r.dtop_mark == 1) column.Add('d');
  column.Add(r.dtop);
  const double* extra = r.dtop_extras;
  if (extra[0] != 0 || extra[1] != 0 || extra[2] != 0) {
    // The second mark belongs to extra[1]: dtop 3 and extras 1, 2, 0 with both marks set give
    // d3;1;d2;0.
    column.Add(';').Add(extra[0]).Add(r.third_dtop_mark == 1 ? ";d" : ";");
    column.Add(extra[1]).Add(';').Add(extra[2]);
  }
}

void add_thickness(LineBuilder& column, const COBJECTA& r) {
  // An empty column is how ParseLine learns that the switch is off. Equal values are written once,
  // because it takes a missing second value from the first.
  if (r.thickness_switch == 0) return;
  column.Add(r.thickness[0]);
  if (r.thickness[1] != r.thickness[0]) column.Add(';').Add(r.thickness[1]);
}

const char* kind_word(const COBJECTA& r) {
  return r.view != nullptr ? r.view->ShapeKeyword(r.kind) : object_type_word(r.kind);
}

}  // namespace

void prefetch_item_record(const COBJECTA& record) {
  const char* bytes = reinterpret_cast<const char*>(&record);
  for (std::size_t at = 0; at < sizeof record; at += 64) __builtin_prefetch(bytes + at);
}

void prefetch_item_texts(const COBJECTA& record) {
  for (const char* text : std::initializer_list<const char*>{record.name, record.elder_name, record.paste_text,
                                                             record.poldat, record.limit, record.action,
                                                             record.comment})
    if (text != nullptr) __builtin_prefetch(text);
}

void append_item_line(std::string& out, COBJECTA& record, std::span<const std::string> leading_lines,
                      const char* separator) {
  if (record.kind == kObjectNone) return;
  // Must come before the dispmode column is written; this is one reason the record is not const.
  record.EncodeDispMode();
  // Written before the builder exists: text put straight into out while the builder holds columns
  // would land ahead of them.
  append_leading_lines(out, leading_lines);
  LineBuilder columns(out, separator);
  columns.Raw(kind_word(record));
  for (double v : record.position) columns.Number(v);
  for (double v : record.rotation) columns.Number(v);
  for (double v : record.base_position) columns.Number(v);
  for (double v : record.base_rotation) columns.Number(v);
  for (double v : record.sizes) columns.Number(v);
  const double* w = record.wtop_extras;
  add_group(columns.Column(), record.wtop, {w[0], w[1], w[2], w[3]});
  add_dtop(columns.Column(), record);
  columns.Number(record.div);
  add_group(columns.Column(), record.domebtm, {record.btmangle});
  add_group(columns.Column(), record.dometop, {record.topangle});
  columns.Number(record.dispmode);
  const MaterialColor& c = record.colour;
  for (double v : {c.red, c.green, c.blue, c.ambient, c.diffuse, c.specular, c.trans})
    columns.Number(v);
  columns.Name(record.name);
  columns.Name(record.elder_name);
  columns.Raw(record.FormatPasteList());
  columns.Raw(fix_text(record));
  columns.Text(record.poldat);
  columns.Text(record.limit);
  columns.Text(record.action);
  columns.Raw(camera_text(record));
  columns.Text(record.comment);
  // The column is started even if add_thickness writes nothing, which keeps the shadow column in
  // its place.
  add_thickness(columns.Column(), record);
  columns.Raw(shadow_text(record));
}

char* format_item_line(char* target, COBJECTA& record, std::span<const std::string> leading_lines,
                       const char* separator) {
  if (record.kind == kObjectNone) return free_null(target);
  std::string text;
  append_item_line(text, record, leading_lines, separator);
  return str_set(target, text.c_str());
}
