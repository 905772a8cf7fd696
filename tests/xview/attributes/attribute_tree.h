#pragma once
// A view with a small tree of trunks for the attribute tests.

#include <string>

#include "scene/tree/xtrunk.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace xview_test {

class AttributeTree {
 public:
  // A new trunk named `name` under `parent` (the root when null).
  XTrunk* Add(const char* name, XTrunk* parent = nullptr) {
    const int index = view.NewTrunk(nullptr, nullptr, nullptr, nullptr, name);
    XTrunk* trunk = view.GetTrunk(index);
    if (parent != nullptr) trunk->SetParent(parent);
    return trunk;
  }
  static std::string Value(XTrunk* trunk, const char* name) {
    char text[256];
    trunk->GetAttribute(name, text, sizeof text);
    return text;
  }
  // The row's value as it stands, not totalled.
  static std::string Stored(XTrunk* trunk, const char* name) {
    const int row = trunk->attributes.Find(name);
    return row >= 0 ? trunk->attributes.at(row).value : "(none)";
  }

  OwnerWindow owner;
  XView view{owner.handle(), nullptr};
};

}  // namespace xview_test
