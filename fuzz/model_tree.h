#pragma once
// The tree of an opened model as the round trip compares it: every trunk
// and item with every text a save writes of it (fuzz/round_trip.h).

#include <filesystem>
#include <vector>

#include "fuzz/round_trip.h"

class XView;

namespace fuzz {

// Trunks parents first, each followed by its items; an entry's file is the
// file that holds its line. A path (a reference's, a pasted file's) counts
// as the host file it names, a relative one taken against base, so that a
// save may spell it anew (fold its "." and ".." steps) but not move it;
// one on a drive or share the map does not name counts as its text.
std::vector<TreeEntry> tree_of(const XView& view, const std::filesystem::path& base);

}  // namespace fuzz
