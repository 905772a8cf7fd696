#pragma once
// File names as other programs hand them over in URIs: a file manager's
// drag sends "file:" URIs whose escapes stand for the bytes of the name,
// whatever its encoding; a toolkit that decodes them as UTF-8 loses every
// byte that is not.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// "%XX" escapes turned into their bytes; anything else is kept as it is.
std::string percent_decode(std::string_view text);

// The host name a "file:" URI names, byte for byte: "file:///a/b",
// "file://localhost/a/b" and "file:/a/b" give "/a/b"; another host gives
// "//host/a/b", a share the drive table may map; "file:a" gives "a" as
// Qt does. A NUL byte, which no name holds, stands as U+FFFD, the mark of
// what could not be decoded. Nothing for another scheme or no path.
std::optional<std::string> file_uri_host_name(std::string_view uri);

}  // namespace platform
