// The blocks a terminal sends for its settings tables and its bell schedule, of any kind,
// family, version and brand: a read decodes exactly the block's bytes into exactly the host's
// elements, and what a write builds from a read's array decodes to an array that builds the same
// block again. The input gives the kind (1 to 7, or 0 for the bell schedule), the family, the
// version, the brand, the bell value and the block.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/LittleEndian.h"
#include "device/BellSchedule.h"
#include "device/LongInfoTables.h"

namespace {

constexpr size_t kHeader = 11;

void LongInfo(uint32_t kind, uint32_t family, uint32_t version, int32_t yy, const uint8_t* data,
              size_t size) {
  const bool carries = CarriesKind3Values(family, version);
  const LongInfoShape shape = *LongInfoShapeOf(kind, carries);
  if (size < shape.blockBytes) return;
  // Exactly sized, so that a read past either end is caught.
  const std::vector<uint8_t> block(data, data + shape.blockBytes);
  std::vector<int32_t> array(shape.elements);
  DecodeLongInfo(kind, carries, block.data(), array.data());
  const LongInfoWriteRules rules{family, carries, yy};
  std::vector<uint8_t> built(shape.blockBytes);
  if (!EncodeLongInfo(kind, rules, array.data(), built.data())) return;
  std::vector<int32_t> again(shape.elements);
  DecodeLongInfo(kind, carries, built.data(), again.data());
  std::vector<uint8_t> rebuilt(shape.blockBytes);
  if (!EncodeLongInfo(kind, rules, again.data(), rebuilt.data())) std::abort();
  if (rebuilt != built) std::abort();
}

void Bells(uint32_t family, uint32_t version, uint32_t brand, int32_t bellValue,
           const uint8_t* data, size_t size) {
  const BellLayout layout = BellLayoutOf(FindBellRoute(family, version), brand);
  if (size < layout.BlockBytes()) return;
  const std::vector<uint8_t> block(data, data + layout.BlockBytes());
  std::vector<uint8_t> table(layout.TableBytes());
  int32_t value = bellValue;
  SpreadBellBlock(layout, block.data(), table.data(), value);
  if (static_cast<uint32_t>(value) > layout.mostReadValue) std::abort();
  std::vector<uint8_t> built(layout.BlockBytes());
  if (!BuildBellBlock(layout, value, table.data(), built.data())) return;
  std::vector<uint8_t> back(layout.TableBytes());
  int32_t valueBack = value;
  SpreadBellBlock(layout, built.data(), back.data(), valueBack);
  if (back != table || valueBack != value) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  const uint32_t kind = data[0] % (kLongInfoKindCount + 1);
  const uint32_t family = data[1] % 16;
  const uint32_t version = ReadU32(data + 2);
  const uint32_t brand = data[6] & 1;
  const int32_t bellValue = static_cast<int32_t>(ReadU32(data + 7));
  if (kind == 0) {
    Bells(family, version, brand, bellValue, data + kHeader, size - kHeader);
  } else {
    LongInfo(kind, family, version, static_cast<int32_t>(data[6] % 100), data + kHeader,
             size - kHeader);
  }
  return 0;
}
