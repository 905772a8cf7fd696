#pragma once
// The start-up model beside the program: "<program>.peg", "<program>.fig",
// "startup.fig", then the model or web address named by the first line of
// "startup.txt". Paths are Shift-JIS.

#include <optional>
#include <string>

// The first candidate that exists (a web address is taken unchecked);
// nothing when there is none.
std::optional<std::string> find_startup_model(const std::string& program_folder, const std::string& base_name);
