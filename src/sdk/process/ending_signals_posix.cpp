// The ending signals on POSIX systems: one handler for SIGINT, SIGTERM and
// SIGHUP, installed while something needs it, and SIGALRM to bound a hold.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "sdk/process/ending_signals.h"

namespace qn::sdk::process {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr unsigned kLongestHoldSeconds = 30;

// Files to remove on the way out. A slot is filled before it is marked used
// and unmarked before it is emptied, so the handler sees whole entries only.
struct Removal {
  volatile sig_atomic_t used = 0;
  int folder_fd = -1;
  char name[256] = {};
};
Removal removals[8];

volatile sig_atomic_t holds = 0;
volatile sig_atomic_t held_signal = 0;

// Everything below runs on the one thread that installs and releases.
int users = 0;
struct sigaction previous[std::size(kEndingSignals)];
bool installed[std::size(kEndingSignals)] = {};
struct sigaction previous_alarm;

// Only async-signal-safe calls from here to the two handlers.
void EndBy(int signal_number) {
  for (Removal& removal : removals) {
    if (removal.used) ::unlinkat(removal.folder_fd, removal.name, 0);
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal_number, &fallback, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal_number);
  ::raise(signal_number);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::_exit(128 + signal_number);  // not reached: the signal ends the process
}

extern "C" void OnEndingSignal(int signal_number) {
  if (holds > 0) {
    if (held_signal == 0) {
      held_signal = signal_number;
      ::alarm(kLongestHoldSeconds);
    }
    return;
  }
  EndBy(signal_number);
}

extern "C" void OnHoldTooLong(int) {
  if (held_signal != 0) EndBy(held_signal);
}

void Use() {
  if (users++ > 0) return;
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kEndingSignals) sigaddset(&action.sa_mask, signal_number);
  for (size_t at = 0; at < std::size(kEndingSignals); ++at) {
    installed[at] = false;
    if (::sigaction(kEndingSignals[at], nullptr, &previous[at]) != 0) continue;
    if (previous[at].sa_handler == SIG_IGN) continue;  // e.g. started under nohup
    installed[at] = ::sigaction(kEndingSignals[at], &action, nullptr) == 0;
  }
}

void Unuse() {
  if (--users > 0) return;
  for (size_t at = 0; at < std::size(kEndingSignals); ++at) {
    if (installed[at]) ::sigaction(kEndingSignals[at], &previous[at], nullptr);
    installed[at] = false;
  }
}

}  // namespace

EndingSignalsHeld::EndingSignalsHeld() {
  Use();
  if (holds == 0) {
    struct sigaction action {};
    action.sa_handler = OnHoldTooLong;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal_number : kEndingSignals) sigaddset(&action.sa_mask, signal_number);
    ::sigaction(SIGALRM, &action, &previous_alarm);
  }
  holds = holds + 1;
}

EndingSignalsHeld::~EndingSignalsHeld() {
  holds = holds - 1;
  if (holds == 0) {
    // A signal that comes from here on ends the run at once.
    if (held_signal != 0) EndBy(held_signal);
    ::alarm(0);
    ::sigaction(SIGALRM, &previous_alarm, nullptr);
  }
  Unuse();
}

RemovedOnEndingSignal::RemovedOnEndingSignal(int folder_fd, std::string_view name) {
  Use();
  if (name.empty() || name.size() >= sizeof removals[0].name) return;
  for (int at = 0; at < static_cast<int>(std::size(removals)); ++at) {
    Removal& removal = removals[at];
    if (removal.used) continue;
    removal.folder_fd = folder_fd;
    std::memcpy(removal.name, name.data(), name.size());
    removal.name[name.size()] = '\0';
    removal.used = 1;
    slot_ = at;
    return;
  }
}

RemovedOnEndingSignal::~RemovedOnEndingSignal() {
  if (slot_ >= 0) removals[slot_].used = 0;
  Unuse();
}

}  // namespace qn::sdk::process
