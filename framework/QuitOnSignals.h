#pragma once
// The signals that end a session or a program started from a terminal, SIGTERM (logout,
// shut-down, kill), SIGHUP (the session or its terminal went away) and SIGINT (Ctrl-C in that
// terminal), quit the application through its normal path while this object lives, so its Close
// event runs (and saves) before the program ends. The signal handler only writes to a pipe; the
// event loop reads it and quits. A signal that was ignored when the program started stays ignored
// (nohup ignores SIGHUP, a shell's background job SIGINT). Made once by start-up, after the
// framework; the handling found at start returns when it goes.
#include <memory>

class QuitOnSignals {
 public:
  QuitOnSignals();
  ~QuitOnSignals();
  QuitOnSignals(const QuitOnSignals&) = delete;
  QuitOnSignals& operator=(const QuitOnSignals&) = delete;

 private:
  struct Data;
  std::unique_ptr<Data> data_;
};
