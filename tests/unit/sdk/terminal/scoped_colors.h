// Switches the process-wide colours on or off for one test.
#pragma once

#include "sdk/terminal/color.h"

namespace qn::sdk::terminal {

class ScopedColors {
 public:
  explicit ScopedColors(bool on) : was_disabled_(ColorsDisabled()) { SetColorsDisabled(!on); }
  ~ScopedColors() { SetColorsDisabled(was_disabled_); }

 private:
  bool was_disabled_;
};

}  // namespace qn::sdk::terminal
