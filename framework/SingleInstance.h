#pragma once
// One running copy of the game per user's Preferences folder, so that two copies never overwrite
// each other's settings and records. The first copy holds a lock on a file in that folder,
// listens on a local socket in a folder that only its user can enter, and writes the socket's
// path into the lock file. A later start reads the path from there, whatever its own environment
// says, asks the running copy to bring its front window forward and ends. Both ends talk only to
// processes of their own user.
#include <memory>

class SingleInstance {
 public:
  // Claims the Preferences folder for this copy, or, when another copy already holds it, asks
  // that copy to come to the front. Where no lock can be had (no Preferences folder, one that
  // cannot be written or locked) this copy runs unguarded.
  SingleInstance();
  // Lets go of the socket, its folder and the lock.
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when another copy runs for the same preferences; this copy should then end.
  bool AnotherCopyRuns() const { return anotherCopyRuns_; }
  // True when that copy came to the front at this start's request; False when it did not answer
  // in time (it hangs, is stopped, or never listened), so nothing shows the user that it runs.
  bool RunningCopyCameForward() const { return cameForward_; }

 private:
  struct Data;
  std::unique_ptr<Data> data_;
  bool anotherCopyRuns_ = false;
  bool cameForward_ = false;
};
