#include "app/lib/StopSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <thread>

namespace app {
namespace {

volatile std::sig_atomic_t gSignal = 0;  // the first stop signal, 0 before one came
std::atomic<bool> gFinished{false};
int gWake[2] = {-1, -1};  // the handler writes to [1], the watchdog reads [0]

void OnSignal(int sig) {
  if (gSignal != 0 && !gFinished.load()) _exit(128 + sig);  // asked twice: now
  gSignal = sig;
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(gWake[1], &byte, 1);
  errno = saved;
}

void Say(const char* text) {
  std::size_t n = 0;
  while (text[n]) ++n;
  [[maybe_unused]] const ssize_t w = ::write(STDERR_FILENO, text, n);
}

// Sleeps until a signal came, then waits out the grace time for the quit to finish.
void Watchdog() {
  char byte = 0;
  while (::read(gWake[0], &byte, 1) < 0 && errno == EINTR) {
  }
  const int graceMs = static_cast<int>(StopSignals::kGraceSeconds * 1000);
  pollfd none{-1, 0, 0};
  for (int waited = 0; waited < graceMs && !gFinished.load(); waited += 50) ::poll(&none, 0, 50);
  if (gFinished.load()) return;
  Say("digbridge: the game did not stop within 5 s of the signal; ending it without its last save\n");
  _exit(128 + gSignal);
}

}  // namespace

void StopSignals::Install() {
  gFinished = false;
  if (gWake[0] >= 0) {
    gSignal = 0;
    return;
  }
  if (::pipe2(gWake, O_CLOEXEC) != 0) gWake[0] = gWake[1] = -1;
  if (gWake[0] >= 0) std::thread(Watchdog).detach();
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: blocked calls return with EINTR
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopSignals::Requested() { return gSignal != 0; }

void StopSignals::Finished() { gFinished = true; }

}  // namespace app
