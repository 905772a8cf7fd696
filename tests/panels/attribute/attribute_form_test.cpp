// The attribute window's rows, cursor and commit rules on a trunk of the
// panels' fixture.
#include "panels/attribute/attribute_form.h"

#include <gtest/gtest.h>

#include <cstring>

#include "panels/attribute/attribute_layout.h"
#include "panels/attribute/cell_text.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/panels/panel_fixture.h"

namespace {

using attribute::AttributeForm;
using attribute::Cell;
using attribute::CellKey;

// Each test starts with one trunk that has two user attributes and is selected together with its
// item 1. Tests change the selection, user name or fields and then call Refresh to see the effect
// in the rows.
class AttributeFormTest : public panels_test::PanelTest {
 protected:
  AttributeFormTest() {
    trunk = cube(0, 0, 0, 1, {{"color", "red"}, {"size", "10"}});
    view.selection[0] = trunk->number;
    view.selection[1] = 1;
  }
  // Types text into the cell at row, column and presses Enter.
  bool enter(int row, int column, const std::string& text) {
    // Sets the form's state directly, without going through the cursor keys. The result is
    // CommitEdit's own; true does not prove that a value was stored, as the clashing name below
    // shows, so tests read the trunk as well.
    form.cursor = {row, column};
    form.editor = text;
    form.typed = true;
    return form.CommitEdit();
  }
  int row_named(const std::string& name) {
    for (std::size_t i = 0; i < form.rows.size(); ++i)
      if (form.rows[i].name == name) return static_cast<int>(i);
    // A row that is missing gives -1; callers that pass the result straight to enter rely on the
    // row being there.
    return -1;
  }
  std::string value(const char* name) {
    const char* v = trunk->GetAttributeText(name);
    // A missing attribute is a null pointer, from which a std::string must not be built.
    return v != nullptr ? v : "(none)";
  }

  XTrunk* trunk = nullptr;
  const std::vector<std::string>* fields = nullptr;
  // The lambda reads fields at each call, so a test can set a ledger after the form has been made.
  // Null means that there is none.
  AttributeForm form{view, [this] { return fields; }};
};

TEST_F(AttributeFormTest, WithoutATrunkTheListIsEmptyAndEnterChangesNothing) {
  view.selection[0] = -1;
  form.Refresh(true);
  EXPECT_TRUE(form.rows.empty());
  form.editor = "x";
  EXPECT_FALSE(form.CommitEdit());
  EXPECT_EQ(value("color"), "red");
}

TEST_F(AttributeFormTest, SystemRowsKeepTheirNamesAndSameValuesChangeNothing) {
  form.Refresh(true);
  // The ten system keys fill rows 0 to 9 and the user attributes follow from row 10.
  ASSERT_EQ(form.rows[3].name, "#name");
  ASSERT_EQ(form.cursor, (Cell{0, 0}));
  // Cleared so that a later nonzero value can only come from a commit. Neither the refused name
  // nor the unchanged value may set it.
  trunk->modified = 0;
  EXPECT_FALSE(enter(3, 0, "#other"));
  EXPECT_EQ(form.rows[3].name, "#name");
  const int color = row_named("color");
  EXPECT_FALSE(enter(color, 1, "red"));
  EXPECT_EQ(trunk->modified, 0);
  EXPECT_TRUE(enter(color, 1, "blue"));
  EXPECT_EQ(value("color"), "blue");
  EXPECT_NE(trunk->modified, 0);
}

TEST_F(AttributeFormTest, ALoggedInUserCannotChangeSystemValues) {
  form.Refresh(true);
  EXPECT_TRUE(enter(3, 1, "first"));
  // With no user name set, the system value above could be changed. Once there is one, only the
  // user attributes still can.
  view.user_name = "sato";
  EXPECT_FALSE(enter(3, 1, "second"));
  form.Refresh(false);
  EXPECT_EQ(form.rows[3].value, "first");
  EXPECT_TRUE(enter(row_named("size"), 1, "12"));
  EXPECT_EQ(value("size"), "12");
}

TEST_F(AttributeFormTest, SystemUnitsAndClashingNamesAreRefused) {
  form.Refresh(true);
  trunk->modified = 0;
  EXPECT_FALSE(enter(3, 2, "mm"));
  EXPECT_EQ(form.rows[3].unit, "");
  // A name another attribute has leaves the row as it was, unmarked.
  const int size = row_named("size");
  // Names clash regardless of case: "COLOR" is taken because the trunk has "color".
  EXPECT_TRUE(enter(size, 0, "COLOR"));
  EXPECT_EQ(form.rows[static_cast<std::size_t>(size)].name, "size");
  EXPECT_EQ(value("size"), "10");
  EXPECT_EQ(value("color"), "red");
  EXPECT_EQ(trunk->modified, 0);
}

TEST_F(AttributeFormTest, SortingOrdersTheUserAttributesByName) {
  trunk->SetAttribute("Alpha", "1", nullptr);
  form.Refresh(true);
  ASSERT_EQ(form.rows.back().name, "Alpha");
  form.SortUserAttributes();
  // Ten system keys and three user attributes.
  ASSERT_EQ(form.rows.size(), 13u);
  EXPECT_EQ(form.rows[3].name, "#name") << "the system keys stay first";
  EXPECT_EQ(form.rows[10].name, "Alpha");
  EXPECT_EQ(form.rows[11].name, "color");
  EXPECT_EQ(form.rows[12].name, "size");
}

TEST_F(AttributeFormTest, ClearingAUserNameDeletesTheAttribute) {
  form.Refresh(true);
  // An empty name is the way to delete: both the row and the trunk's attribute go.
  EXPECT_TRUE(enter(row_named("size"), 0, ""));
  EXPECT_EQ(row_named("size"), -1);
  EXPECT_EQ(value("size"), "(none)");
}

TEST_F(AttributeFormTest, LineBreaksAreStoredAsBars) {
  form.Refresh(true);
  const int color = row_named("color");
  // Each CR LF pair becomes one bar, so the empty line between a and b survives as two bars in a
  // row. The editor gets the breaks back, while CopyText returns the stored form.
  EXPECT_TRUE(enter(color, 1, "a\r\n\r\nb"));
  EXPECT_EQ(value("color"), "a||b");
  form.cursor = {color, 1};
  form.ShowCellText();
  EXPECT_EQ(form.editor, "a\r\n\r\nb");
  EXPECT_EQ(form.CopyText(), "a||b");
}

TEST_F(AttributeFormTest, DownOnTheLastRowAddsANewAttribute) {
  form.Refresh(true);
  const int last = static_cast<int>(form.rows.size()) - 1;
  form.cursor = {last, 1};
  form.MoveCursor(CellKey::Down);
  // last is an index, so the list had last + 1 rows and now has one more.
  ASSERT_EQ(static_cast<int>(form.rows.size()), last + 2);
  EXPECT_EQ(form.rows.back(), (attribute::AttributeRow{"#new item", "-", ""}));
  EXPECT_EQ(form.cursor, (Cell{last + 1, 0}));
  EXPECT_EQ(form.editor, "#new item");
  // Column 0 is the leftmost, and Left stays there.
  form.MoveCursor(CellKey::Left);
  EXPECT_EQ(form.cursor.column, 0);
  form.MoveCursor(CellKey::Up);
  EXPECT_EQ(form.cursor.row, last);
}

TEST_F(AttributeFormTest, LedgerFieldsTheTrunkLacks) {
  const std::vector<std::string> ledger = {"#id",     "#type", "#party", "#name",  "#frefer", "#frmode",
                                           "#sw",     "#layer", "#sysf", "#group", "COLOR",   "maker"};
  fields = &ledger;
  form.Refresh(true);
  // The ledger decides which rows appear: "size" is not in it and gets none. "color" is matched
  // with "COLOR" regardless of case and is shown in the trunk's spelling.
  ASSERT_EQ(form.rows.size(), 12u);
  EXPECT_EQ(form.rows[10], (attribute::AttributeRow{"color", "red", ""}));
  EXPECT_EQ(form.rows[11], (attribute::AttributeRow{"maker", "", ""}));
  // A field the trunk lacks is shown with an empty value and mapped to -1. Entering a value in
  // such a row creates the attribute, as the last lines check.
  EXPECT_EQ(form.row_map[11], -1);
  form.only_owned = true;
  form.Refresh(true);
  EXPECT_EQ(row_named("maker"), -1);
  form.only_owned = false;
  form.Refresh(true);
  EXPECT_TRUE(enter(11, 1, "kinra"));
  EXPECT_EQ(value("maker"), "kinra");
}

TEST_F(AttributeFormTest, ALongValueSurvivesAUnitEdit) {
  const std::string long_value(5000, 'v');
  trunk->SetAttribute("note", long_value.c_str(), nullptr);
  form.Refresh(true);
  // The edit touches only the unit, yet the value has to come through uncut.
  EXPECT_TRUE(enter(row_named("note"), 2, "mm"));
  EXPECT_EQ(value("note"), long_value);
  form.cursor = {row_named("note"), 1};
  form.ShowCellText();
  EXPECT_EQ(form.editor.size(), 5000u);
}

TEST_F(AttributeFormTest, ATrunkPropertyCommitMovesTheTrunk) {
  form.SetTab(attribute::kTrunkTab);
  ASSERT_FALSE(form.rows.empty());
  EXPECT_EQ(form.cursor, (Cell{1, 1}));
  trunk->modified = 0;
  // A copy of the matrix, since the commit changes the trunk's own.
  const SceneMatrix before = trunk->head()->placement;
  // A negative value marks that no redraw has happened; drawing sets it to zero or more.
  view.last_redraw_seconds = -1;
  EXPECT_TRUE(enter(0, 1, "7"));
  EXPECT_EQ(trunk->head_record().position[0], 7);
  EXPECT_NE(trunk->modified, 0);
  // The world transforms follow at once and the view is drawn again.
  EXPECT_NE(std::memcmp(before.m, trunk->head()->placement.m, sizeof before.m), 0);
  EXPECT_GE(view.last_redraw_seconds, 0);
  EXPECT_EQ(form.rows[0].value, "7");
}

TEST_F(AttributeFormTest, TheItemTabNeedsAnItem) {
  form.SetTab(attribute::kItemTab);
  EXPECT_FALSE(form.rows.empty());
  // Item 0 stands for no item: the list becomes empty and a commit must leave the trunk alone.
  view.selection[1] = 0;
  form.Refresh(true);
  EXPECT_TRUE(form.rows.empty());
  trunk->modified = 0;
  enter(1, 1, "3");
  EXPECT_EQ(trunk->modified, 0);
}

TEST(AttributeCells, BarsAndBreaks) {
  // CR LF counts as one break, and a lone LF or CR as one each.
  EXPECT_EQ(attribute::breaks_to_bars("a\r\nb\nc\rd"), "a|b|c|d");
  EXPECT_EQ(attribute::bars_to_breaks("a||b"), "a\r\n\r\nb");
  const std::string table = panels_test::sj("ポ");  // its second byte is "|"
  ASSERT_EQ(table[1], '|');
  // The text has to be walked by characters, not bytes. Replacing every "|" byte would cut this
  // two-byte character in half; only the bar after it is a real one.
  EXPECT_EQ(attribute::bars_to_breaks(table + "|"), table + "\r\n");
  EXPECT_EQ(attribute::breaks_to_bars(table + "\n"), table + "|");
}

TEST(AttributeCells, HelpPages) {
  // For 0 as first argument the column alone picks the anchor, whatever the row, even a negative
  // one. For 2 the row becomes letters counted as in a spreadsheet: 0 is A, 25 is Z, 26 would be
  // AA and 27 is AB.
  EXPECT_EQ(attribute::help_page(0, 4, 0), "700_calc.html#item");
  EXPECT_EQ(attribute::help_page(0, -3, 1), "700_calc.html#contents");
  EXPECT_EQ(attribute::help_page(0, 2, 2), "700_calc.html#unit");
  EXPECT_EQ(attribute::help_page(1, 9, 1), "function.html");
  EXPECT_EQ(attribute::help_page(2, 0, 1), "300_making.html#A");
  EXPECT_EQ(attribute::help_page(2, 25, 1), "300_making.html#Z");
  EXPECT_EQ(attribute::help_page(2, 27, 1), "300_making.html#AB");
}

TEST(AttributeCells, CellUnderAPoint) {
  attribute::ListGeometry list;
  list.left = {0, 100, 400};
  list.width = {100, 300, 64};
  list.rows = {{20, 40}, {40, 60}};
  EXPECT_EQ(attribute::cell_at(50, 30, 0, list), (Cell{0, 0}));
  EXPECT_EQ(attribute::cell_at(100, 50, 0, list), (Cell{1, 1}));  // right edges are exclusive
  EXPECT_EQ(attribute::cell_at(420, 50, 0, list), (Cell{1, 2}));
  // The same point gave column 2 with 0 as third argument; with 1 it falls to column 1.
  EXPECT_EQ(attribute::cell_at(420, 50, 1, list), (Cell{1, 1}));
  EXPECT_EQ(attribute::cell_at(900, 30, 0, list), (Cell{0, 0}));  // right of every column
  // y = 40 is the bottom of row 0 and the top of row 1, and belongs to neither.
  EXPECT_EQ(attribute::cell_at(50, 40, 0, list).row, -1);          // on a border: strictly inside only
  EXPECT_EQ(attribute::cell_at(50, 70, 0, list).row, -1);
  list.width[1] = 0;
  // A width of 0 in column 1 also takes column 2 out of reach: x = 420 now falls back to column 0.
  EXPECT_EQ(attribute::cell_at(420, 30, 0, list), (Cell{0, 0}));
}

TEST_F(AttributeFormTest, AClickBelowTheLastRowAddsOnTheNameColumn) {
  form.Refresh(true);
  attribute::ListGeometry list;
  list.left = {0, 100, 400};
  list.width = {100, 300, 64};
  for (std::size_t r = 0; r < form.rows.size(); ++r) list.rows.push_back({int(r) * 20, int(r) * 20 + 20});
  // Twelve rows of 20 end at 240. A click at y = 245 is in the band that adds a row, one at 265 is
  // past it.
  const int below = static_cast<int>(form.rows.size()) * 20;
  const std::size_t before = form.rows.size();
  EXPECT_FALSE(form.Click(150, below + 5, list));
  EXPECT_EQ(form.rows.size(), before);
  EXPECT_FALSE(form.Click(50, below + 25, list));  // beyond the band
  EXPECT_EQ(form.rows.size(), before);
  // Adding a row returns false just as a miss does, so the row count is what tells them apart.
  EXPECT_FALSE(form.Click(50, below + 5, list));
  EXPECT_EQ(form.rows.size(), before + 1);
  EXPECT_TRUE(form.Click(150, 30, list));
  EXPECT_EQ(form.cursor, (Cell{1, 1}));
}

TEST_F(AttributeFormTest, ColumnWidthsComeBackFromTheSettings) {
  attribute::ColumnWidths widths = attribute::ColumnWidths::Load();
  // Without stored settings each tab starts from the same default widths.
  for (const auto& tab : widths.width) EXPECT_EQ(tab, (std::array<int, 3>{100, 300, 64}));
  EXPECT_EQ(widths.editor_height, 32);
  widths.width[1][0] = 140;
  widths.editor_height = 50;
  widths.Save();
  // The section name is part of the stored format; another spelling would no longer find widths
  // saved earlier.
  EXPECT_NE(settings_text().find("[PropColmn]"), std::string::npos);
  const attribute::ColumnWidths again = attribute::ColumnWidths::Load();
  EXPECT_EQ(again.width[1][0], 140);
  // Only tab 1 was changed, so the untouched default here shows that widths are kept per tab.
  EXPECT_EQ(again.width[0][0], 100);
  EXPECT_EQ(again.editor_height, 50);
}

}  // namespace
