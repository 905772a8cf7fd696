#pragma once
// The folders the model_open target writes an input's files into and opens
// its model from. A model is opened from the drive D: and from a folder
// rooted on the host eight folders deep, which no drive or share names; the
// settings' [drives] map names the share \\srv\share and the drive S:, whose
// folders hold the input's files too, so that the references a model makes
// to them (UNC, "//", "file:", "\\?\" and drive spellings) find parts. The
// folders lie apart: none holds another.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct ModelFolder {
  std::string stored;          // as a model names it, ending in "\"
  std::filesystem::path host;  // made on first use
};

// The folders a model is opened from.
const std::vector<ModelFolder>& model_folders();
// Every folder an input's files are written into: those a model is opened
// from, then the share's and the drive's.
const std::vector<ModelFolder>& input_folders();

}  // namespace fuzz
