// The goods browser's and the fixtures store's folder listings over any
// file names: each input line names a file made in an emptied folder (a
// name with "/" makes its folders too), then the folder is listed, its
// rows' texts made and sorted by every column, and the fixtures list read.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/view_under_fuzz.h"
#include "shell/goods/fixture_entries.h"
#include "shell/goods/goods_rows.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path base = fs::path(fuzz::scratch_folder()) / "listing";
  const fs::path folder = base / "BIHIN";
  std::error_code error;
  fs::remove_all(base, error);
  fs::create_directories(folder, error);
  const std::string text = fuzz::as_text(data, size);
  std::size_t from = 0;
  for (int made = 0; from < text.size() && made < 32; ++made) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    const fs::path file = folder / fs::path(text.substr(from, end - from)).relative_path();
    from = end + 1;
    if (file.lexically_normal().native().rfind(folder.native(), 0) != 0) continue;  // ".." out of the folder
    fs::create_directories(file.parent_path(), error);
    std::ofstream(file) << made;
  }
  std::vector<GoodsRow> rows = ListGoodsFolder(folder, kGoodsFilter);
  std::vector<GoodsRow> all = ListGoodsFolder(folder, "");
  for (const GoodsRow& row : all) {
    static_cast<void>(row.SizeText() + row.TypeText() + row.DateText() + row.AttributeText());
  }
  GoodsSortState sort;
  for (int column = 0; column < 5; ++column) {
    sort.Click(column);
    sort.Sort(rows);
    sort.Click(column);
    sort.Sort(all);
  }
  FixtureEntries fixtures;
  fixtures.Refresh(fuzz::on_scratch_drive("listing\\"));
  return 0;
}
