#pragma once
// A view over models on drive K: that saves as the program does, without
// the preview picture, with every box answered OK and its text kept.

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/prompts.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/document/drive_k_fixture.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace xview_test {

struct RecordingPrompter : platform::Prompter {
  int message_box(std::string_view text, std::string_view, unsigned) override {
    shown.emplace_back(text);
    return platform::kIdOk;
  }
  std::vector<std::string> shown;
};

class SavingViewFixture : public DriveKFixture {
 protected:
  void SetUp() override {
    DriveKFixture::SetUp();
    platform::set_prompter(&prompts);
    view.m_image_make_sw = 0;
  }
  void TearDown() override {
    platform::set_prompter(nullptr);
    DriveKFixture::TearDown();
  }
  std::string Read(const std::string& name) const { return platform::read_file(dir.path() / name).value_or(""); }
  XTrunk* Named(const std::string& name) const {
    for (int i = 0; i < view.trunk_count; ++i) {
      const char* own = view.GetTrunk(i)->head_record().name;
      if (own != nullptr && own == name) return view.GetTrunk(i);
    }
    return nullptr;
  }
  // The trunk read under the reference of that name.
  XTrunk* InReading(const char* reading) const {
    for (int i = 0; i < view.trunk_count; ++i) {
      XTrunk* t = view.GetTrunk(i);
      const char* parent = t->parent != nullptr ? t->parent->head_record().name.get() : nullptr;
      if (parent != nullptr && std::string(parent) == reading) return t;
    }
    return nullptr;
  }
  // A client's row setting an attribute on the trunk.
  void EditRow(XTrunk* trunk, const std::string& value) {
    int first = 0;
    int second = 0;
    const std::string row = "Atr," + std::to_string(trunk->number) + ",|qedit," + value + ",,\r\n";
    view.ApplySpreadsheetData(row.c_str(), &first, &second);
  }
  RecordingPrompter prompts;
  OwnerWindow owner;
  XView view{owner.handle(), nullptr};
};

}  // namespace xview_test
