/*
 * Describes the layout of a DimRecord as data, so that writing and reading run from one set of
 * tables. Each entry ties a key to a value type and a byte offset, and the accessors in the header
 * turn that offset back into a member. The writer walks the groups and fields in table order,
 * while the reader looks up a group by name and then a key inside it. Changing a key, its place or
 * its type here therefore changes both directions at once.
 */
#include "figure2d/io/dim/dim_fields.h"

#include <array>

#include "figure2d/core/engine_utils.h"

namespace {

using T = DimFieldType;
// The type must match the member's real type (int, double or char*), because dim_member
// reinterprets the bytes at the offset without checking.
#define DIM_FIELD(key, type, member) DimField{key, type, offsetof(DimRecord, member)}

// Array order is the order of the written lines, so moving an entry changes the output but not
// what can be read.
constexpr std::array kLineFields = {
    DIM_FIELD("layer", T::kInt, line.layer),          DIM_FIELD("group", T::kInt, line.group),
    DIM_FIELD("color", T::kInt, line.color),          DIM_FIELD("ltype", T::kInt, line.ltype),
    DIM_FIELD("width", T::kInt, line.width),          DIM_FIELD("dimflag", T::kInt, line.dimflag),
    DIM_FIELD("arrowstyle1", T::kInt, line.arrowstyle1), DIM_FIELD("arrowdir1", T::kInt, line.arrowdir1),
    DIM_FIELD("arrowstyle2", T::kInt, line.arrowstyle2), DIM_FIELD("arrowdir2", T::kInt, line.arrowdir2),
    DIM_FIELD("textpos", T::kInt, line.textpos),      DIM_FIELD("textoffset", T::kReal, line.textoffset),
    DIM_FIELD("rotate", T::kReal, line.rotate),       DIM_FIELD("oblique", T::kReal, line.oblique),
    DIM_FIELD("dimid", T::kInt, line.dimid),
};

// The two ends of the dimension line, in drawing coordinates that dim_build_elements converts to
// model units.
constexpr std::array kSunpouFields = {
    DIM_FIELD("xdim1", T::kReal, line.xdim1), DIM_FIELD("ydim1", T::kReal, line.ydim1),
    DIM_FIELD("xdim2", T::kReal, line.xdim2), DIM_FIELD("ydim2", T::kReal, line.ydim2),
    DIM_FIELD("ext1", T::kReal, line.ext1),   DIM_FIELD("ext2", T::kReal, line.ext2),
};

// HOJO1 and HOJO2 use the same four keys for different members, so a key has a meaning only
// together with its group.
constexpr std::array kHojo1Fields = {
    DIM_FIELD("xext", T::kReal, line.hojo1.xext),     DIM_FIELD("yext", T::kReal, line.hojo1.yext),
    DIM_FIELD("offset", T::kReal, line.hojo1.offset), DIM_FIELD("ext", T::kReal, line.hojo1.ext),
};

constexpr std::array kHojo2Fields = {
    DIM_FIELD("xext", T::kReal, line.hojo2.xext),     DIM_FIELD("yext", T::kReal, line.hojo2.yext),
    DIM_FIELD("offset", T::kReal, line.hojo2.offset), DIM_FIELD("ext", T::kReal, line.hojo2.ext),
};

// dim_build_elements uses arrow1x and arrow2x as the diameters of the end circles.
constexpr std::array kArrowFields = {
    DIM_FIELD("arrow1x", T::kReal, line.arrow1x), DIM_FIELD("arrow1y", T::kReal, line.arrow1y),
    DIM_FIELD("arrow2x", T::kReal, line.arrow2x), DIM_FIELD("arrow2y", T::kReal, line.arrow2y),
};

// Holds the only two kText fields, text and font; these are heap strings that the reader replaces.
constexpr std::array kTextFields = {
    DIM_FIELD("layer", T::kInt, text.layer),         DIM_FIELD("group", T::kInt, text.group),
    DIM_FIELD("color", T::kInt, text.color),         DIM_FIELD("ltype", T::kInt, text.ltype),
    DIM_FIELD("width", T::kInt, text.width),         DIM_FIELD("genten", T::kInt, text.genten),
    DIM_FIELD("kaiten", T::kReal, text.kaiten),      DIM_FIELD("katamuki", T::kReal, text.katamuki),
    DIM_FIELD("takasa", T::kReal, text.takasa),      DIM_FIELD("haba", T::kReal, text.haba),
    DIM_FIELD("kankaku", T::kReal, text.kankaku),    DIM_FIELD("nodec", T::kInt, text.nodec),
    DIM_FIELD("unit", T::kInt, text.unit),           DIM_FIELD("round", T::kInt, text.round),
    DIM_FIELD("marume_type", T::kInt, text.marume_type), DIM_FIELD("delzero", T::kInt, text.delzero),
    DIM_FIELD("dgdisp", T::kInt, text.dgdisp),       DIM_FIELD("x", T::kReal, text.x),
    DIM_FIELD("y", T::kReal, text.y),                DIM_FIELD("value", T::kReal, text.value),
    DIM_FIELD("text", T::kText, text.text),          DIM_FIELD("font", T::kText, text.font),
    DIM_FIELD("italic", T::kInt, text.italic),       DIM_FIELD("bold", T::kInt, text.bold),
    DIM_FIELD("strikeout", T::kInt, text.strikeout),
};

#undef DIM_FIELD

// The spans point into the arrays above, which have static storage, so groups and fields stay
// valid for the whole run of the program.
const std::array kGroups = {
    DimGroup{"LINE_ATTRIBUTE", kLineFields}, DimGroup{"SUNPOU", kSunpouFields}, DimGroup{"HOJO1", kHojo1Fields},
    DimGroup{"HOJO2", kHojo2Fields},         DimGroup{"ARROW", kArrowFields},   DimGroup{"TEXT_ATTRIBUTE", kTextFields},
};

}  // namespace

std::span<const DimGroup> dim_groups() { return kGroups; }

// Null for an unknown name lets the reader pass over the lines of a group it has no table for.
const DimGroup* find_dim_group(std::string_view name) {
  for (const DimGroup& group : kGroups)
    if (ascii_iequals(group.name, name)) return &group;
  return nullptr;
}

// A linear search is enough for these short tables, and the returned pointer belongs to the table,
// not to the caller.
const DimField* find_dim_field(const DimGroup& group, std::string_view key) {
  for (const DimField& field : group.fields)
    if (ascii_iequals(field.key, key)) return &field;
  return nullptr;
}
