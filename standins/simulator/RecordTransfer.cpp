/*
 * Sends records as one bulk block, or as a split header and up to two blocks, stopping at the
 * first step that fails.
 */
#include "standins/simulator/RecordTransfer.h"

#include <cstddef>

#include "core/LittleEndian.h"
#include "standins/simulator/Session.h"

bool SendRecords(Session& session, const uint8_t* records, uint32_t n, uint32_t size,
                 bool twoPart) {
  if (!twoPart) return session.SendBulk(records, n * size);
  // The second part gets the rounded-down third: 10 records split into 7 and 3. With 2 records q
  // is 0, so only the first block follows the header.
  const uint32_t q = n / 3;
  const uint32_t p = n - q;
  uint8_t split[8];
  WriteU32(split, p);
  WriteU32(split + 4, q);
  if (!session.SendData(split, sizeof split)) return false;
  if (p != 0 && !session.SendBulk(records, p * size)) return false;
  return q == 0 || session.SendBulk(records + static_cast<size_t>(p) * size, q * size);
}
