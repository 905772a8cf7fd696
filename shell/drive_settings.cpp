/*
 * Sorts the keys of the shared ini table's drives sections by shape and enters each usable one in
 * the path map as a letter or a share. The settings argument is never read, so the table must
 * already be filled.
 */
#include "shell/drive_settings.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/ini/inirw.h"
#include "common/text/heap_string.h"
#include "platform/path_map.h"
#include "platform/text_codec.h"
#include "shell/program_paths.h"

namespace {

constexpr const char* kSection = "drives";

bool is_drive_letter(const std::string& key) {
  // The cast keeps isalpha defined for Shift-JIS bytes, which can be negative as char.
  return (key.size() == 1 || (key.size() == 2 && key[1] == ':')) &&
         std::isalpha(static_cast<unsigned char>(key[0])) != 0;
}

bool is_share(const std::string& key) {
  const std::size_t start = key.find_first_not_of("\\");
  if (start != 2) return false;
  const std::size_t cut = key.find('\\', start);
  return cut != std::string::npos && cut > start && cut + 1 < key.size();
}

}  // namespace

void load_drive_map(const Cinirw&) {
  for (const IniSection& section : ini_section_table().sections) {
    if (str_compare_nocase(section.name.c_str(), kSection) != 0) continue;
    for (std::size_t i = 0; i < section.keys.size(); ++i) {
      const std::string& key = section.keys[i];
      // Read whole (SettingsFile): a folder's name may hold "=".
      const std::string& value = section.values[i];
      if (key.empty() || value.empty()) continue;  // a line held back has no value
      std::filesystem::path folder(platform::cp932_to_utf8(value));
      if (folder.is_relative()) folder = program_paths().host_folder / folder;
      if (is_drive_letter(key)) {
        // Upper-cased, so "s" and "S:" name the same drive.
        platform::path_map().map_drive(static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))), folder);
      } else if (is_share(key)) {
        platform::path_map().map_unc(key, folder);
      } else {
        std::fprintf(stderr, "kobu: [drives] %s names neither a drive letter nor a \\\\server\\share\n", key.c_str());
      }
    }
  }
}
