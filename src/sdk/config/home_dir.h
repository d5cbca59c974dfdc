// The user's home folder, by the rules of the platform the plugin runs on.
#pragma once

#include <string>

namespace qn::sdk::config {

// May be empty when the platform knows no home folder for the user.
std::string UserHomeDir();

}  // namespace qn::sdk::config
