// The DXF mapping file of line types and colours, in both directions.
#include "figure2d/io/dxf/dxf_mapping.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const dxf::MappingFile file(fuzz::write_scratch("boudxf.txt", data, size));
  dxf::ReadMaps maps;
  dxf::set_builtin_read_maps(maps);
  dxf::dxf_load_atodline(file, maps);
  dxf::dxf_load_atodcolor(file, maps);
  for (const dxf::LineTypeName& type : maps.line_types) dxf::dxf_line_style_of(maps, type.name);
  dxf::WriteMaps write{};
  dxf::dxf_load_dtoaline(&file, write.line_types);
  dxf::dxf_load_dtoacolor(&file, write.color);
  return 0;
}
