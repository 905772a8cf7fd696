/*
 * Adds up, without copying anything, the bytes a copy of one trunk would hold. copy_bytes starts
 * from the trunk's own struct and walks its leading lines, attribute rows, pose rows and items; an
 * item in turn adds its record's texts, its leading lines and a flat price per drawn triangle. The
 * trunk is only read.
 */
#include "xview/document/copy_price.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "scene/record/cobjecta.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"

namespace {

// A built triangle's three vertices, each a position and a normal of
// floats, as the drawing holds them; the item's own faces come on top.
constexpr long long kTriangleBytes = 3 * 6 * static_cast<long long>(sizeof(float));

// The terminating NUL counts, so an empty text costs 1 byte and a null pointer 0.
long long text_bytes(const char* text) { return text == nullptr ? 0 : static_cast<long long>(std::strlen(text)) + 1; }

long long text_bytes(const std::string& text) { return static_cast<long long>(sizeof text + text.size()); }

long long record_bytes(const COBJECTA& record) {
  long long bytes = 0;
  for (const char* text : std::initializer_list<const char*>{
           record.name, record.elder_name, record.paste_text, record.unread_paste, record.poldat, record.limit,
           record.action, record.type, record.party, record.layer, record.group, record.frefer, record.frmode,
           record.comment})
    bytes += text_bytes(text);
  return bytes;
}

long long item_bytes(const XLeaves& item) {
  // With 4-byte floats a triangle is 3 * 6 * 4 = 72 bytes, so 1000 triangles add 72000.
  long long bytes = static_cast<long long>(sizeof item) + record_bytes(item.record()) +
                    kTriangleBytes * item.face_tally().triangles;
  for (const std::string& line : item.leading_lines()) bytes += text_bytes(line);
  return bytes;
}

}  // namespace

long long copy_bytes(const XTrunk& trunk) {
  long long bytes = static_cast<long long>(sizeof trunk);
  for (const std::string& line : trunk.leading_lines) bytes += text_bytes(line);
  for (int i = 0; i < trunk.attributes.count(); ++i) {
    const AttributeRow& row = trunk.attributes.at(i);
    bytes += text_bytes(row.name) + text_bytes(row.value) + text_bytes(row.formula) + text_bytes(row.trailing);
  }
  for (int i = 0; i < trunk.pose_rows.count(); ++i) {
    const PoseRow& row = trunk.pose_rows.at(i);
    bytes += text_bytes(row.name);
    // sizeof entry already covers the name object itself, so only its characters are added.
    for (const PoseEntry& entry : row.entries) bytes += static_cast<long long>(sizeof entry + entry.name.size());
  }
  // The head (item 0) is the trunk's record.
  for (int i = 0; i < trunk.item_count(); ++i) bytes += item_bytes(*trunk.item(i));
  return bytes;
}
