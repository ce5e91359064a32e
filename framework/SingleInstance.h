#pragma once
// One running copy of the application per user's Preferences folder, as on the desktop the
// design comes from: the first copy holds a lock on a file in that folder and listens for later
// starts; a later start asks it to bring its front window forward and then ends, so two copies
// never overwrite each other's settings and records.
#include <memory>

class SingleInstance {
 public:
  // Claims the Preferences folder for this copy, or, when another copy already holds it, asks
  // that copy to come to the front. Where no lock can be had (no Preferences folder, one that
  // cannot be written or locked) this copy runs unguarded.
  SingleInstance();
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when another copy runs for the same preferences; this copy should then end.
  bool AnotherCopyRuns() const { return anotherCopyRuns_; }

 private:
  struct Data;
  std::unique_ptr<Data> data_;
  bool anotherCopyRuns_ = false;
};
