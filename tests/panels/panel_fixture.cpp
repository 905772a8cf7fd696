/*
 * Gives each panel test program paths inside its own temporary folder and a view to fill with
 * boxes. The constructor sets those paths before it lays out the view, and the destructor replaces
 * them with empty ones, so that a later test does not start with a folder of this one. The boxes
 * are made through the view and looked up in it by number, and the attribute keys are collected
 * from that same view.
 */
#include "tests/panels/panel_fixture.h"

#include <fstream>
#include <sstream>

#include "platform/text_codec.h"
#include "scene/tree/xtrunk.h"
#include "shell/program_paths.h"

namespace panels_test {

std::string sj(std::string_view utf8) { return platform::utf8_to_cp932(utf8); }

PanelTest::PanelTest() : view(owner.handle(), nullptr) {
  map_host_drive();
  ProgramPaths paths;
  paths.host_folder = temp.path() / "prog";
  paths.base_name = "kobu";
  paths.settings_folder = temp.path() / "cfg";
  std::filesystem::create_directories(paths.host_folder);
  set_program_paths(paths);
  view.LayoutWindows(0, 160, 120);
}

PanelTest::~PanelTest() { set_program_paths(ProgramPaths{}); }

XTrunk* PanelTest::cube(double x, double y, double z, double side,
                        const std::vector<std::pair<std::string, std::string>>& attributes) {
  // The box is made from its lowest corner, not its centre: side 100 at the origin starts at -50
  // on each axis.
  const double corner[3] = {x - side / 2, y - side / 2, z - side / 2};
  XTrunk* trunk = view.GetTrunk(view.CreateBoxTrunk(corner, side, side, side, 0, 0x808080));
  trunk->UpdateWorldTransforms(1);
  for (const auto& [name, value] : attributes) trunk->SetAttribute(name.c_str(), value.c_str(), nullptr);
  return trunk;
}

XTrunk* PanelTest::named_cube(XTrunk* parent, const char* name, const char* floor) {
  std::vector<std::pair<std::string, std::string>> attributes{{"#name", name}};
  if (floor != nullptr) attributes.emplace_back("floor", floor);
  XTrunk* trunk = cube(0, 0, 0, 100, attributes);
  if (parent != nullptr) {
    trunk->SetParent(parent);
    trunk->UpdateWorldTransforms(1);
  }
  return trunk;
}

std::vector<std::string> PanelTest::attribute_keys() {
  // Assigned afresh at each call, so names collected by an earlier call do not pile up.
  view.attribute_columns = {"#id",     "#type", "#party", "#name", "#frefer",
                            "#frmode", "#sw",   "#layer", "#sysf", "#group"};
  view.CollectAttributeNames(view.GetTrunk(0));
  view.SortAttributeColumns(10);
  return view.attribute_columns;
}

std::string PanelTest::stored(const std::string& name) const { return stored_path(temp.path() / name); }

std::string PanelTest::settings_text() const {
  // Read as binary to keep the line ends as written; a file that cannot be opened gives an empty
  // text.
  std::ifstream in(temp.path() / "cfg" / "kobu.ini", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace panels_test
