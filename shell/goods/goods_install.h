#pragma once
// Registration of the fixtures store and the goods browser in their slots.

#include <string>

class MainView;

void register_goods_windows();

// The fixtures store, when open, reads the view's base folder again (after
// the data folder changed or someone logged in).
void refresh_fixtures_store(MainView& view);
// The fixtures store, when open, reads the fixtures of this base folder.
void refresh_fixtures_store(MainView& view, const std::string& base_folder);
