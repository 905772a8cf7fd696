/*
 * Numbers names in the order they are first registered and looks them up in both directions. A map
 * keyed by the case-folded name finds the number, and a vector of the original spellings finds the
 * name. Both grow together under one mutex and nothing is removed, so a number stays valid for the
 * run.
 */
#include "platform/window/registered_names.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/sjis.h"

namespace platform {

namespace {

// Folds ASCII letters outside two-byte characters, whose second byte may
// fall in the letter range.
std::string fold_case(std::string_view name) {
  std::string out(name);
  for (std::size_t i = 0; i < out.size();) {
    const std::size_t n = sjis_char_length(out, i);
    if (n == 1 && out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
    i += n;
  }
  return out;
}

struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, std::uint32_t> numbers;  // by folded name
  std::vector<std::string> names;                           // index = number - first
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

std::uint32_t register_name(std::string_view name) {
  if (name.empty() || name.size() > max_registered_name_length) return 0;
  std::string key = fold_case(name);
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (auto it = r.numbers.find(key); it != r.numbers.end()) return it->second;
  // The range holds 0xFFFF - 0xC000 + 1 = 16384 names; once 16384 are stored, the size exceeds
  // 16383 and a new name is refused.
  if (r.names.size() > last_registered_number - first_registered_number) return 0;
  const auto number = first_registered_number + static_cast<std::uint32_t>(r.names.size());
  // The first spelling is kept: after "Foo", registering "FOO" returns the same number and leaves
  // "Foo" stored.
  r.names.emplace_back(name);
  r.numbers.emplace(std::move(key), number);
  return number;
}

std::optional<std::string> registered_name(std::uint32_t number) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (number < first_registered_number || number - first_registered_number >= r.names.size()) return std::nullopt;
  return r.names[number - first_registered_number];
}

std::uint32_t registered_number(std::string_view name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const auto it = r.numbers.find(fold_case(name));
  return it == r.numbers.end() ? 0 : it->second;
}

}  // namespace platform
