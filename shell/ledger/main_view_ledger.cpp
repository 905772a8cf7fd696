// The main view's ledger definitions and the attribute key list the tool
// windows read.
#include <array>
#include <string>
#include <string_view>

#include "common/files/path_text.h"
#include "platform/window/window.h"
#include "shell/ledger/daityou.h"
#include "shell/main_view.h"
#include "xview/core/xview.h"

namespace {

constexpr std::array<std::string_view, 10> kSystemKeys = {"#id",     "#type", "#party", "#name", "#frefer",
                                                          "#frmode", "#sw",   "#layer", "#sysf", "#group"};

}  // namespace

void MainView::LoadLedger(const std::string& path) {
  ledgers_->Load(path_text::split(path).folder + std::string(kLedgerFileName));
  // The attribute window's ledger choice names entries of the new table,
  // also when the model then fails to open and no refresh follows.
  const WindowSlot& attributes = (*slots_)[kSlotAttribute];
  if (attributes.open()) platform::send_message(attributes.handle(), JCOM_REFRESH_ATTR, 0, 0);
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
