#pragma once
// The groups and keys of a ".DIM" record, in the order they are written;
// the reader finds fields by the same tables.

#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

#include "figure2d/export.h"
#include "figure2d/io/dim/dim_record.h"

enum class DimFieldType { kInt, kReal, kText };

struct DimField {
  std::string_view key;
  DimFieldType type;
  std::size_t offset;  // into DimRecord
};

struct DimGroup {
  std::string_view name;
  std::span<const DimField> fields;
};

// The six groups in file order.
KOBUFIG_API std::span<const DimGroup> dim_groups();
// The group of that name (any letter case), or null.
KOBUFIG_API const DimGroup* find_dim_group(std::string_view name);
// The field of that key (any letter case) in the group, or null.
KOBUFIG_API const DimField* find_dim_field(const DimGroup& group, std::string_view key);

// The field of the record, const when the record is.
template <typename T, typename Record>
auto& dim_member(Record& record, const DimField& field) {
  using Byte = std::conditional_t<std::is_const_v<Record>, const char, char>;
  using Value = std::conditional_t<std::is_const_v<Record>, const T, T>;
  return *reinterpret_cast<Value*>(reinterpret_cast<Byte*>(&record) + field.offset);
}
template <typename Record>
auto& dim_int(Record& record, const DimField& field) { return dim_member<int>(record, field); }
template <typename Record>
auto& dim_real(Record& record, const DimField& field) { return dim_member<double>(record, field); }
template <typename Record>
auto& dim_text(Record& record, const DimField& field) { return dim_member<char*>(record, field); }
