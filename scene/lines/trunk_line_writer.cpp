/*
 * Builds a trunk's model line by appending column after column to the caller's string, so the
 * order of the calls is the file format and a blank column still needs its call. The attribute
 * column is assembled first as a text of its own, with the reference path turned back to its
 * stored form by the view. The heap text variant runs the same append on a local string.
 */
#include "scene/lines/trunk_line_writer.h"

#include <utility>

#include "common/text/heap_string.h"
#include "scene/host/scene_host.h"
#include "scene/lines/field_writer.h"
#include "scene/lines/leading_lines.h"
#include "scene/lines/line_builder.h"
#include "scene/lines/shared_columns.h"
#include "scene/record/cobjecta.h"

namespace {

bool present(const char* text) { return text != nullptr && *text != '\0'; }

// The reference path as stored: relative to the folder of the file that
// holds the line when the view keeps paths relative.
std::string stored_reference(const COBJECTA& head) {
  if (head.view == nullptr) return head.frefer;
  // The null target asks for a new text, which is copied and then freed here.
  char* relative = head.view->RelativeReferencePath(nullptr, head.frefer, head.trunk);
  std::string path = relative != nullptr ? relative : "";
  free_null(relative);
  return path_kept_whole(std::move(path));
}

// Column 31: the trunk attributes as "|"-ended entries.
std::string attribute_entries(const COBJECTA& head) {
  std::string text;
  if (present(head.frefer)) {
    // The second part stays empty because the reader skips it.
    text.append("R;;");
    append_quoted_field(text, stored_reference(head));
    text.push_back('|');
  }
  const auto quoted = [&](const char* key, const char* value) {
    if (!present(value)) return;
    text.append(key).push_back(';');
    append_quoted_field(text, value);
    text.push_back('|');
  };
  quoted("#layer", head.layer);
  quoted("#type", head.type);
  quoted("#party", head.party);
  // Zero needs no entry: the reader resets sysf to 0 before it reads.
  if (head.sysf != 0) text.append("#sysf;").append(std::to_string(head.sysf)).push_back('|');
  quoted("#group", head.group);
  quoted("#frmode", head.frmode);
  return text;
}

}  // namespace

void append_trunk_line(std::string& out, const COBJECTA& head, std::span<const std::string> leading_lines,
                       const char* separator, int trunk_id, bool hidden) {
  append_leading_lines(out, leading_lines);
  LineBuilder columns(out, separator);
  // The same test decides on the R entry in column 31, so word and entry agree.
  columns.Raw(present(head.frefer) ? "refer" : "trunk");
  for (double v : head.position) columns.Number(v);
  for (double v : head.rotation) columns.Number(v);
  for (double v : head.base_position) columns.Number(v);
  for (double v : head.base_rotation) columns.Number(v);
  for (double v : head.sizes) columns.Number(v);
  // Columns 16 and 17 stay blank to keep div in column 18.
  columns.Empty();
  columns.Empty();
  columns.Number(head.div);
  columns.Integer(trunk_id);
  columns.Integer(hidden ? 1 : 0);
  columns.Empty();
  const MaterialColor& c = head.colour;
  for (double v : {c.red, c.green, c.blue}) {
    // The packed colour decides for all three: at 0 or below they stay blank, otherwise even a
    // zero component is written.
    if (c.rgb >= 1) columns.Number(v);
    else columns.Empty();
  }
  columns.Empty();
  columns.Empty();
  columns.Empty();
  if (c.trans > 0) columns.Number(c.trans);
  else columns.Empty();
  columns.Name(head.name);
  columns.Name(head.elder_name);
  columns.Raw(attribute_entries(head));
  columns.Raw(fix_text(head));
  columns.Empty();
  columns.Text(head.limit);
  columns.Empty();
  columns.Raw(camera_text(head));
  columns.Text(head.comment);
  columns.Empty();
  columns.Raw(shadow_text(head));
}

char* format_trunk_line(char* target, const COBJECTA& head,
                        std::span<const std::string> leading_lines, const char* separator,
                        int trunk_id, bool hidden) {
  std::string text;
  // The line is built apart, so target is replaced only once it is complete; callers must go on
  // with the returned pointer.
  append_trunk_line(text, head, leading_lines, separator, trunk_id, hidden);
  return str_set(target, text.c_str());
}
