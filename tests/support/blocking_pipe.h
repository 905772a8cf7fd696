#pragma once
// Named pipes for tests of readers that must refuse special files: nobody
// writes to the pipe, so a reader that opens it waits for ever.

#include <chrono>
#include <filesystem>
#include <functional>

namespace test_support {

// Makes a named pipe at path; false when it cannot be made.
bool make_pipe(const std::filesystem::path& path);

// Runs work on a thread of its own and tells whether it ended within the
// limit. A reader still waiting on the pipe then is released (its other
// end is opened and closed until the work ends), so a failing test fails
// instead of hanging.
bool ends_within(std::chrono::milliseconds limit, const std::filesystem::path& pipe, const std::function<void()>& work);

}  // namespace test_support
