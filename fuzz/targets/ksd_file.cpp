// Interference settings files: the tables read into the dialog's state and
// controls, stored back and read again.
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/view_under_fuzz.h"
#include "panels/interference/kansyou_form.h"
#include "panels/tables/canarw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  XView& view = fuzz::fresh_view();
  fuzz::write_scratch("check.ksd", data, size);
  Canarw tables;
  tables.Read(fuzz::on_scratch_drive("check.ksd"));
  KansyouForm form(view, [] { return std::vector<std::string>{"#name", "#type", "\x95\x94\x95\x69"}; });
  form.LoadFrom(tables);
  form.Start();
  for (int row = 0; row < kInterferenceRows; ++row) form.OnItemChanged(row);
  form.StoreInto(tables);
  Canarw again;
  again.ReadText(tables.WrittenText());
  return 0;
}
