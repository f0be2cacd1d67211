// One simulated terminal: its general log, its read mark, and the terminal side of the
// commands it knows, served on any number of connections at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "standins/channel/LinkChannel.h"
#include "standins/simulator/TerminalProfile.h"

// Faults a test can ask of the terminal, each at the first read of records.
enum class SimulatorFault {
  kNone,
  kCloseMidBulk,    // closes the connection after `faultBytes` bytes of the first bulk block
  kStallMidBulk,    // stops sending after `faultBytes` bytes of it, holding the connection open
  kMalformedReply,  // answers the read command with bytes that are no frame
  kOversizedBulk,   // announces a bulk block `faultBytes` bytes longer than the host asked for
};

struct TerminalConfig {
  uint32_t family = 3;
  uint32_t version = 0;
  uint32_t records = 100;
  bool extendedModes = false;  // the final reply of a read carries 1000
  uint64_t deviceId = 0;       // a peer-to-peer introduction must name it (0: any id)
  SimulatorFault fault = SimulatorFault::kNone;
  uint32_t faultBytes = 0;
};

class SimulatedTerminal {
 public:
  // A version too wide for the family's identification word makes the terminal not Valid().
  explicit SimulatedTerminal(const TerminalConfig& config);
  bool Valid() const { return word_.has_value(); }
  const TerminalConfig& Config() const { return config_; }

  // Answers the commands that arrive on `channel` until the host closes it, a frame is out of
  // step, the terminal is idle for `idleMs`, or the channel is shut down.
  void Serve(LinkChannel& channel, uint32_t idleMs) const;

  uint32_t ReadMark() const;

 private:
  struct Log {
    LogProfile profile;
    std::vector<uint8_t> bytes;
    uint32_t count;
  };
  bool ReadRecords(LinkChannel& channel, const Log& log, uint32_t count, bool newOnly) const;

  TerminalConfig config_;
  std::optional<uint32_t> word_;
  Log log_;
  Log extendedLog_;
  mutable std::mutex markMutex_;
  mutable uint32_t readMark_ = 0;
  mutable std::atomic<bool> faultDone_{false};
};
