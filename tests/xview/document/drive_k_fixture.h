#pragma once
// Tests that open models by Windows-style paths: drive K: maps to a fresh
// temporary folder for the test's life.

#include <gtest/gtest.h>

#include <string>

#include "platform/path_map.h"
#include "tests/support/temp_dir.h"

namespace xview_test {

// A "refer" line reading the named trunk's file at path.
inline std::string Refer(const std::string& name, const std::string& path) {
  return "refer" + std::string(29, ',') + name + ",,R;;" + path + "\r\n";
}

class DriveKFixture : public ::testing::Test {
 protected:
  void SetUp() override { platform::path_map().map_drive('K', dir.path()); }
  void TearDown() override { platform::path_map().clear(); }
  // Writes the file into the folder; its K: path.
  std::string Write(const std::string& name, const std::string& bytes) {
    dir.write(name, bytes);
    return "K:\\" + name;
  }
  test_support::TempDir dir;
};

}  // namespace xview_test
