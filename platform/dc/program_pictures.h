#pragma once
// The program's own command pictures ("JCOM_MLX", "JCOM_VIEW_WALK", ...),
// which a model may paste on faces by name. Only the fixed table of names
// is looked up; a name never reaches the file system.

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// The picture of that name (letter case ignored, as resource names are) as
// a packed 24-bit bottom-up DIB; empty for a name outside the table.
std::vector<std::uint8_t> program_picture_dib(std::string_view name);

}  // namespace platform
