// How a simulated terminal sends the records of a read: one bulk block, or two after an 8-byte
// split header (p, q) with q = n / 3.
#pragma once

#include <cstdint>

class Session;

// Sends `n` records of `size` bytes from `records`, after the reply that announced them.
bool SendRecords(Session& session, const uint8_t* records, uint32_t n, uint32_t size, bool twoPart);
