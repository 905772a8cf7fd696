#pragma once
// The groups and keys of a ".DIM" record, in the order they are written;
// the reader finds fields by the same tables.

#include <cstddef>
#include <span>
#include <string_view>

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

inline int& dim_int(DimRecord& record, const DimField& field) {
  return *reinterpret_cast<int*>(reinterpret_cast<char*>(&record) + field.offset);
}
inline double& dim_real(DimRecord& record, const DimField& field) {
  return *reinterpret_cast<double*>(reinterpret_cast<char*>(&record) + field.offset);
}
inline char*& dim_text(DimRecord& record, const DimField& field) {
  return *reinterpret_cast<char**>(reinterpret_cast<char*>(&record) + field.offset);
}
