// File keys are ordered as they are equal: a save indexes the files it
// wrote by key, and a key must find exactly the entries == finds.
#include <gtest/gtest.h>

#include <vector>

#include "xview/core/file_key.h"

namespace {

TEST(FileKeys, TheOrderAgreesWithEquality) {
  const std::vector<FileKey> keys = {
      {platform::FileId{1, 7}, ""},
      {platform::FileId{1, 7}, "C:\\a.fig"},  // one file by another path
      {platform::FileId{1, 8}, ""},
      {platform::FileId{2, 7}, ""},
      {std::nullopt, "C:\\a.fig"},  // not there, by its path
      {std::nullopt, "C:\\b.fig"},
      {std::nullopt, ""},
  };
  for (const FileKey& a : keys) {
    for (const FileKey& b : keys) {
      const bool equivalent = !(a < b) && !(b < a);
      EXPECT_EQ(equivalent, a == b) << a.path << " / " << b.path;
      EXPECT_FALSE(a < b && b < a);
    }
  }
}

}  // namespace
