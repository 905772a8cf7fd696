// What hit actions hand to the desktop: documents, folders, web pages and
// programs through the shell policy, sounds through the sound player, and
// the help pages.
#include <cctype>
#include <cstring>
#include <string>

#include "common/files/path_resolve.h"
#include "common/files/path_text.h"
#include "common/text/heap_string.h"
#include "platform/path_map.h"
#include "platform/shell_open.h"
#include "platform/sound.h"
#include "xview/animation/hit_kinds.h"
#include "xview/core/xview.h"

namespace {

// The length check comes first because the loop reads text at each index of the prefix. The casts
// are needed since tolower is undefined for negative char values.
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

bool is_web(std::string_view text) { return starts_with_nocase(text, "http:") || starts_with_nocase(text, "https:"); }

}  // namespace

// The web test is made on the joined path, not on the name, so an address whose scheme came from
// the model folder also gets its slashes converted.
std::string XView::ModelFolderPath(std::string_view name) const {
  std::string path = path_absolute(model_folder, std::string(name).c_str());
  if (is_web(path)) path_to_slashes(path.data());
  return path;
}

// Rewrites the name only when it is neither a web address nor a path that can be found as it
// stands. The result is 1 in each case, so it tells nothing about whether the file exists.
int XView::ResolveActionFile(std::string& name) const {
  if (is_web(name) || platform::find_path(name).has_value()) return 1;
  name = ModelFolderPath(name);
  return 1;
}

// Modes 1 and 2 play the same way here and others are refused. A name that cannot be resolved,
// found or played gives 0.
int XView::PlayActionSound(const char* name, int mode) {
  if (mode != 1 && mode != 2) return 0;
  std::string resolved;
  if (ResolveModelPath(name, resolved, nullptr, 0) == 0) return 0;
  const auto host = platform::find_path(resolved);
  return host && platform::sound_player().play(*host) ? 1 : 0;
}

int XView::OpenHelpLink(const char* text) {
  const std::string page = text != nullptr ? text : "";
  // The two parts are joined without a separator, so the help path or the text must bring its own
  // slash. Null text opens the help path alone.
  const std::string address = is_web(m_help_path) ? m_help_path + page : "file://" + std::string(m_help_path) + page;
  platform::shell_open(address, ModelShellPolicy());
  return 1;
}

platform::ShellPolicy XView::ModelShellPolicy() const { return {allow_model_programs != 0}; }

void XView::OpenActionTarget(int kind, const std::string& argument) {
  switch (kind) {
    case kHitOpen:
    case kHitExplore: platform::shell_open(ModelFolderPath(argument), ModelShellPolicy()); break;
    case kHitWeb: {
      std::string name = argument;
      ResolveActionFile(name);
      platform::shell_open(name, ModelShellPolicy());
      break;
    }
    case kHitExec: {
      // The first blank ends the program's name, so that name cannot contain one. Everything
      // behind it is resolved as a single path: "tool.exe a b.txt" gives the program "tool.exe"
      // and one parameter path from "a b.txt". A blank at the very end gives no parameters.
      const std::size_t blank = argument.find(' ');
      const std::string program = ModelFolderPath(argument.substr(0, blank));
      const std::string parameters = blank == std::string::npos || blank + 1 >= argument.size()
                                         ? std::string()
                                         : ModelFolderPath(argument.substr(blank + 1));
      platform::shell_start_program(program, parameters, ModelShellPolicy());
      break;
    }
    default: break;
  }
}
