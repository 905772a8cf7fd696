#pragma once
// One process-wide registry of names for registered window messages and
// clipboard formats: a name always gives the same number for the run,
// whatever its letter case, and numbers lie in 0xC000..0xFFFF so they never
// meet a standard message, a program's own message or a standard clipboard
// format.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::uint32_t first_registered_number = 0xC000;
inline constexpr std::uint32_t last_registered_number = 0xFFFF;
inline constexpr std::size_t max_registered_name_length = 255;

// The number of a name (Shift-JIS text; ASCII letters compared without
// case), registering it when new. 0 for an empty or overlong name and when
// every number is taken. Safe from any thread.
std::uint32_t register_name(std::string_view name);

// The number of a name already registered, without registering it; 0 for
// none.
std::uint32_t registered_number(std::string_view name);

// The name as first registered; nothing for a number no name has.
std::optional<std::string> registered_name(std::uint32_t number);

}  // namespace platform
