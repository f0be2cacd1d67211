/*
 * Picks, from a terminal's family and version, how its super log is downloaded and how the
 * downloaded records are decoded. Both tables are compile-time constants and the lookups hand out
 * rows by reference, so a caller has nothing to free. Each table closes with a row for any family
 * and version, so a lookup cannot come back without one. The tables are separate but have to give
 * the same record size for the same family and version, or records would be cut at the wrong
 * places.
 */
#include "logs/SuperLogRoutes.h"

#include "logs/SuperLogRecordStore.h"

namespace {

// clang-format off
constexpr SuperLogReadRoute kReadRoutes[] = {
  // family         version           _ReadSuperLogData          _ReadAllSLogData          R   transfer  echo
  {Families(1),     kAnyVersion,      "ReadSuperLogData_F1",     "ReadAllSLogData_F1",     12, kOnePart, kNoEcho},
  {Families(2),     VersionIs(18),    "ReadSuperLogData_F2V18",  "ReadAllSLogData_F2V18",  20, kOnePart, kEcho},
  {Families(2),     VersionIs(1042),  "ReadSuperLogData_Sized",  "ReadAllSLogData_Sized",  26, kOnePart, kEcho},
  {Families(2),     kAnyVersion,      "ReadSuperLogData_F0",     "ReadAllSLogData_F2",     12, kOnePart, kEcho},
  {Families(5),     kAnyVersion,      "ReadSuperLogData_F5",     "ReadAllSLogData_F5",     16, kOnePart, kEcho},
  {Families(6),     kAnyVersion,      "ReadSuperLogData_F0",     "ReadAllSLogData_F2",     12, kOnePart, kEcho},
  {Families(7),     VersionBelow(16), "ReadSuperLogData_F7",     "ReadAllSLogData_F7",     16, kTwoPart, kEcho},
  {Families(7),     VersionFrom(16),  "ReadSuperLogData_F7",     "ReadAllSLogData_F7",     20, kTwoPart, kEcho},
  {Families(8),     VersionIs(1),     "ReadSuperLogData_F8",     "ReadAllSLogData_F8",     24, kTwoPart, kEcho},
  {Families(8),     kAnyVersion,      "ReadSuperLogData_F8",     "ReadAllSLogData_F8",     16, kTwoPart, kEcho},
  {Families(12),    kAnyVersion,      "ReadSuperLogData_F12",    "ReadAllSLogData_F12",    28, kTwoPart, kEcho},
  {Families(9),     kAnyVersion,      "ReadSuperLogData_F0",     "ReadAllSLogData_F2",     12, kOnePart, kEcho},
  {Families(3, 13), VersionIs(786),   "ReadSuperLogData_Sized",  "ReadAllSLogData_F2V18",  20, kOnePart, kEcho},
  {Families(3, 13), VersionIs(1042),  "ReadSuperLogData_Sized",  "ReadAllSLogData_Sized",  26, kOnePart, kEcho},
  {Families(3, 13), kAnyVersion,      "ReadSuperLogData_F0",     "ReadAllSLogData_Sized",  12, kOnePart, kEcho},
  {kAnyFamily,      kAnyVersion,      "ReadSuperLogData_F0",     "ReadAllSLogData_Sized",  12, kOnePart, kEcho},
};
// clang-format on

template <SLogDecoder Decode>
constexpr SuperLogDecoder Decoder(std::string_view name) {
  // Decode is used twice, as the plain decoder and as the argument of the storing template, so a
  // row cannot pair one decoder with the stores of another. The name is separate text that nothing
  // checks against the function.
  return {name, Decode, StoreDecodedSuperRecord<Decode>};
}

// clang-format off
constexpr SuperLogFetchRoute kFetchRoutes[] = {
  // family         version            decoder                                                      R
  {Families(2),     VersionIs(18),     Decoder<GetSuperLogData_F2V18>("GetSuperLogData_F2V18"),     Size(20)},
  {Families(2),     VersionIs(1042),   Decoder<GetSuperLogData_F2V1042>("GetSuperLogData_F2V1042"), Size(26)},
  {Families(2),     kAnyVersion,       Decoder<GetSuperLogData_F2>("GetSuperLogData_F2"),           Size(12)},
  {Families(3, 13), VersionIs(786),    Decoder<GetSuperLogData_F3V786>("GetSuperLogData_F3V786"),   Size(20)},
  {Families(3, 13), VersionIs(1042),   Decoder<GetSuperLogData_F2V1042>("GetSuperLogData_F2V1042"), Size(26)},
  {Families(3, 13), VersionFrom(512),  Decoder<GetSuperLogData_F3V512>("GetSuperLogData_F3V512"),   Size(12)},
  {Families(3, 13), VersionBelow(512), Decoder<GetSuperLogData_F3>("GetSuperLogData_F3"),           Size(12)},
  {Families(4),     kAnyVersion,       Decoder<GetSuperLogData_F4>("GetSuperLogData_F4"),           Size(12)},
  {Families(10),    Low12From(2048),   Decoder<GetSuperLogData_F3>("GetSuperLogData_F3"),           Size(12)},
  {Families(11),    kAnyVersion,       Decoder<GetSuperLogData_F11>("GetSuperLogData_F11"),         Size(12)},
  {Families(5),     kAnyVersion,       Decoder<GetSuperLogData_F5>("GetSuperLogData_F5"),           Size(16)},
  {Families(6),     kAnyVersion,       Decoder<GetSuperLogData_F6>("GetSuperLogData_F6"),           Size(12)},
  {Families(7),     kAnyVersion,       Decoder<GetSuperLogData_F7>("GetSuperLogData_F7"),           Size(16, 20, VersionFrom(16))},
  {Families(8),     kAnyVersion,       Decoder<GetSuperLogData_F8>("GetSuperLogData_F8"),           Size(16, 24, VersionIs(1))},
  {Families(12),    kAnyVersion,       Decoder<GetSuperLogData_F12>("GetSuperLogData_F12"),         Size(28)},
  {Families(9),     kAnyVersion,       Decoder<GetSuperLogData_F9>("GetSuperLogData_F9"),           Size(12)},
  {Families(10),    Low12Below(2048),  Decoder<GetSuperLogData_F10>("GetSuperLogData_F10"),         Size(12)},
  {kAnyFamily,      kAnyVersion,       Decoder<GetSuperLogData_F0>("GetSuperLogData_F0"),           Size(12)},
};
// clang-format on

}  // namespace

const SuperLogReadRoute& FindSuperLogReadRoute(uint32_t family, uint32_t version) {
  // Family 7 needs no kAnyVersion row, as its two rules meet at 16: version 15 gives 16-byte
  // records, version 16 gives 20. Families 4, 10 and 11 have no row here and fall to the last one,
  // with 12 bytes.
  return FirstMatchingRow(kReadRoutes, family, version);
}

const SuperLogFetchRoute& FindSuperLogFetchRoute(uint32_t family, uint32_t version) {
  // For families 3 and 13, VersionFrom(512) also covers 786 and 1042, so their rows must stay
  // above it. Below it, version 786 would get the 12-byte F3V512 decoder instead of its 20-byte
  // one.
  return FirstMatchingRow(kFetchRoutes, family, version);
}

// Searches the same table as the overload without a memo, so a new row serves both. The memo
// belongs to the caller, who keeps it from one call to the next.
const SuperLogFetchRoute& FindSuperLogFetchRoute(RouteMemo& memo, uint32_t family,
                                                 uint32_t version) {
  return RememberedMatchingRow(kFetchRoutes, memo, family, version);
}
