/*
 * Collects the keys the form offers; adding "Price" after "price" returns 0 and changes nothing.
 */
#include "panels/tree/print_form.h"

#include "common/text/heap_string.h"

namespace tree {

int PrintForm::AddKey(const std::string& key) {
  for (const std::string& known : keys_)
    if (str_compare_nocase(known.c_str(), key.c_str()) == 0) return 0;
  keys_.push_back(key);
  return static_cast<int>(keys_.size());
}

}  // namespace tree
