#pragma once
// A temporary folder that stored paths reach as drive "T:".

#include "platform/path_map.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

class MappedDrive : public ::testing::Test {
 protected:
  void SetUp() override { platform::path_map().map_drive('T', dir.path()); }
  void TearDown() override { platform::path_map().clear(); }
  std::filesystem::path host(std::string_view relative) const { return dir.path() / std::string(relative); }
  test_support::TempDir dir;
};
