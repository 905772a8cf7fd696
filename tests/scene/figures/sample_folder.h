#pragma once
// A scene whose model folder holds the sample figure as .MPW, .MPP and
// .DXF, with the stroke font loaded for the figures' texts.

#include <gtest/gtest.h>

#include <filesystem>

#include "scene/text/stroke_font.h"
#include "tests/scene/figures/sample_figures.h"
#include "tests/scene/tree/scene_fixture.h"
#include "tests/support/temp_dir.h"

namespace scene_test {

class SampleFolderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NE(load_stroke_font(KOBU_STROKE_FONT_FOLDER), nullptr); }

  void SetUp() override {
    folder = scratch.path();
    scene.host.model_folder = folder.string() + "/";
    for (const char* name : {"sample.mpw", "sample.mpp", "sample.dxf"})
      ASSERT_TRUE(write_sample_figure(folder / name)) << name;
  }

  SceneFixture scene;
  test_support::TempDir scratch;
  std::filesystem::path folder;
};

}  // namespace scene_test
