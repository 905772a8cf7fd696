// The main view's ledger definitions and the attribute key list the tool
// windows read.
#include <array>
#include <string>
#include <string_view>

#include "common/files/path_text.h"
#include "shell/ledger/daityou.h"
#include "shell/main_view.h"
#include "xview/core/xview.h"

namespace {

constexpr std::array<std::string_view, 10> kSystemKeys = {"#id",     "#type", "#party", "#name", "#frefer",
                                                          "#frmode", "#sw",   "#layer", "#sysf", "#group"};

}  // namespace

void MainView::LoadLedger(const std::string& path) {
  ledgers_->Load(path_text::split(path).folder + std::string(kLedgerFileName));
}

void MainView::MakeAttributeKeyList(XTrunk* trunk) {
  std::vector<std::string>& keys = xview_->attribute_columns;
  keys.clear();
  if (ledgers_->current_is_real()) {
    const std::vector<std::string>& fields = ledgers_->at(ledgers_->current()).fields;
    keys.assign(fields.begin(), fields.end());
    return;
  }
  keys.assign(kSystemKeys.begin(), kSystemKeys.end());
  xview_->CollectAttributeNames(trunk);
  xview_->SortAttributeColumns(static_cast<int>(kSystemKeys.size()));
}
