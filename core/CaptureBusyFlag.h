// captureBusy makes a capture start, a capture stop and a peer-to-peer preparation exclusive of
// each other: a second caller does not wait but returns at once. The flag and captureLock, the
// lock that guards it, live here and nowhere else.
#pragma once

// Sets captureBusy under captureLock; false when another caller holds it.
bool TakeBusyFlag();

// Clears captureBusy under captureLock.
void ReleaseBusyFlag();

// Whether a start, a stop or a preparation holds the flag now.
bool CaptureBusy();

// Holds captureBusy for one scope when it could take it, and releases it on every way out.
class CaptureBusyHold {
 public:
  CaptureBusyHold() : held_(TakeBusyFlag()) {}
  ~CaptureBusyHold() {
    if (held_) ReleaseBusyFlag();
  }
  CaptureBusyHold(const CaptureBusyHold&) = delete;
  CaptureBusyHold& operator=(const CaptureBusyHold&) = delete;
  bool held() const { return held_; }

 private:
  bool held_;
};
