/*
 * Makes the host folders behind the drives, the share and the rooted path, and enters the drives
 * and the share in the platform's path map. One static does all this on the first call to either
 * accessor, so the map entries exist only from then on. Both lists live in that static, so the
 * references handed out stay good until exit.
 */
#include "fuzz/model_places.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "fuzz/fuzz_input.h"
#include "platform/path_map.h"

namespace fuzz {
namespace {

std::filesystem::path made_folder(std::string_view below_scratch) {
  const std::filesystem::path folder = std::filesystem::path(scratch_folder()) / below_scratch;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // A folder that already exists sets no error, so only a real failure ends here.
  if (error) std::abort();
  return folder;
}

// A host folder as a path rooted without a drive names it.
std::string rooted(const std::filesystem::path& host) {
  std::string stored = platform::host_to_stored(host);
  std::replace(stored.begin(), stored.end(), '/', '\\');
  // Exactly one backslash is added, and only when missing, so that a file name can be appended
  // directly.
  if (!stored.ends_with('\\')) stored.push_back('\\');
  return stored;
}

struct Folders {
  Folders() {
    const std::filesystem::path drive_d = made_folder("d");
    const std::filesystem::path deep = made_folder("home/me/w/x/y/z");
    const std::filesystem::path share = made_folder("share");
    const std::filesystem::path drive_s = made_folder("s");
    platform::path_map().map_drive('D', drive_d);
    platform::path_map().map_unc("\\\\srv\\share", share);
    platform::path_map().map_drive('S', drive_s);
    opened = {{"D:\\", drive_d}, {rooted(deep), deep}};
    all = opened;
    all.push_back({"\\\\srv\\share\\", share});
    all.push_back({"S:\\", drive_s});
  }
  std::vector<ModelFolder> opened;
  std::vector<ModelFolder> all;
};

const Folders& folders() {
  static const Folders made;
  return made;
}

}  // namespace

const std::vector<ModelFolder>& model_folders() { return folders().opened; }

const std::vector<ModelFolder>& input_folders() { return folders().all; }

}  // namespace fuzz
