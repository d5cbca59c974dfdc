// The signals that end a run from outside (interrupt, termination, hang-up):
// what the run must finish or tidy up before one of them may end it. All
// signal handling of the program, apart from the terminal's during a hidden
// read, lives behind these two types.
#pragma once

#include <string_view>

namespace qn::sdk::process {

// While one lives, an ending signal is held: the run goes on and the signal
// ends it the moment the last hold is released, with the signal's own exit
// status. A held signal waits at most 30 seconds; further signals meanwhile
// change nothing. Signals the run was started to ignore stay ignored.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
};

// While one lives, the file `name` in the folder open as `folder_fd` is
// removed when an ending signal ends the run. The caller keeps the folder
// open for as long.
class RemovedOnEndingSignal {
 public:
  RemovedOnEndingSignal(int folder_fd, std::string_view name);
  ~RemovedOnEndingSignal();
  RemovedOnEndingSignal(const RemovedOnEndingSignal&) = delete;
  RemovedOnEndingSignal& operator=(const RemovedOnEndingSignal&) = delete;

 private:
  int slot_ = -1;  // none: too many at once, or a name too long
};

}  // namespace qn::sdk::process
