/*
 * Defines a view as a plain list of integer rows.
 */
#pragma once
#include <vector>

#include "common/text/words.h"

struct View {
  std::vector<int> rows;
};
