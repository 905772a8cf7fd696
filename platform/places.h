#pragma once
// Where the running program and the user's own folders are on this host.

#include <filesystem>

namespace platform {

// The folder holding the running program's executable; empty when the
// system does not say.
std::filesystem::path program_folder();

// The user's home folder as the environment names it; empty when unset.
std::filesystem::path home_folder();

// The folder of the user's settings: $XDG_CONFIG_HOME/kobu, else
// ~/.config/kobu. Only absolute names count (a relative one would depend
// on the working folder); empty when neither is absolute.
std::filesystem::path user_settings_folder();

// The folder of what the program keeps of its own work between runs:
// $XDG_STATE_HOME/kobu, else ~/.local/state/kobu; absolute names only, as
// above; empty when neither is absolute.
std::filesystem::path user_state_folder();

} // namespace platform
