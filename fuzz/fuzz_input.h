#pragma once
// What the fuzz targets share: the libFuzzer entry point, and the input
// written to a scratch file for readers that take a path.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// The bytes as a file named name in this process's scratch folder (made on
// first use, removed at exit); the file's path.
std::string write_scratch(std::string_view name, const std::uint8_t* data, std::size_t size);
// The scratch folder, ending in "/".
const std::string& scratch_folder();
// The bytes as a NUL-terminated text (bytes after an inner NUL are cut).
std::string as_text(const std::uint8_t* data, std::size_t size);

// A kept reproducer may state what its input must give, in a file of the
// same name with the extension ".expect" (lines of the target's own form).
// The statement lies outside the input, so a fuzzer never writes a wrong
// one. The replay hands it, with the input, to the target that defines
// this check: the result is empty when the input gives what is stated,
// else what it gives instead.
__attribute__((weak)) std::string check_statement(std::string_view input, std::string_view statement);

}  // namespace fuzz
