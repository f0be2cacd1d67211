// The faults a test, or a host's developer trying their error handling, can ask of a simulated
// terminal: what each does to the wire, and at which transfers it fires.
#pragma once

#include <cstdint>

#include "standins/channel/LinkChannel.h"

enum class SimulatorFault {
  kNone,
  kCloseMidBulk,    // closes the connection after `faultBytes` bytes of the bulk block
  kStallMidBulk,    // stops sending after `faultBytes` bytes of it, holding the connection open
  kMalformedReply,  // answers with bytes that are no frame in place of the reply
  kOversizedBulk,   // announces a bulk block `faultBytes` bytes longer than the host asked for
};

// The most bytes an oversized block adds: what the option takes, and what a configuration set
// in code is cut to, so that the faulty block stays an allocation that can be made.
constexpr uint32_t kMaxFaultBytes = 16u << 20;

// The fault's name on the command line ("close-mid-bulk", ...; "none" for kNone).
const char* FaultName(SimulatorFault fault);
// The fault named `name`; false for a name that is none of them.
bool FaultFromName(const char* name, SimulatorFault* fault);

// Whether a configured fault fires at transfer `transfer` (counted from 1 over the run):
// every `every`-th one, or with `every` 0 once, at the first.
bool FaultFiresAt(uint32_t transfer, uint32_t every);

// Sends bytes that are no frame in place of a reply.
void SendMalformedReply(LinkChannel& channel);
// Sends the bulk block `data` of `length` bytes spoilt by `fault` (one of the bulk faults),
// `faultBytes` as the fault takes it. The connection cannot go on after it.
void SendFaultyBulk(LinkChannel& channel, SimulatorFault fault, uint32_t faultBytes,
                    const uint8_t* data, uint32_t length);
