// The values of a context's lastError.
#pragma once

#include <cstdint>

enum LastErrorCode : uint32_t {
  kErrorNone = 0,           // success
  kErrorSend = 2,           // a command or a data block was not sent
  kErrorReceive = 3,        // a reply or a data block was not received
  kErrorInvalid = 4,        // invalid argument, a fetch for another machine, a refused position
  kErrorRefused = 5,        // stored before an exchange and left when the terminal refuses
  kErrorNoRecords = 6,      // no (more) records
  kErrorEnrollRefused = 8,  // an enrolment block upload refused with the reason 3
};
