// The routes of the super log and of the positioned reads by family and version, row by row.
#include "logs/PositionedLogRoutes.h"
#include "logs/SuperLogRoutes.h"
#include "tests/support/ContextTest.h"

namespace {

TEST(SuperLogRoutes, ReadersByFamilyAndVersion) {
  // A row states the whole read route: the reader reported for either export, the bytes per
  // record, one or two blocks, and whether the count is echoed.
  struct Case {
    uint32_t family, version;
    const char* newReader;
    const char* allReader;
    uint32_t recordSize;
    Transfer transfer;
    bool echo;
  };
  const Transfer one = Transfer::OnePart, two = Transfer::TwoPart;
  // The same version means different things to different families. Version 18 gives 20-byte
  // records in family 2 but 12 in family 1, and 786 gives 20 in families 3 and 13 but 12 in family
  // 2. Family 12 stays at 28 even with version 1042. Families 14 and 0xFFFFFFFF have no route of
  // their own and end up with the one of family 0.
  const Case cases[] = {
      {1, 18, "ReadSuperLogData_F1", "ReadAllSLogData_F1", 12, one, false},
      {2, 18, "ReadSuperLogData_F2V18", "ReadAllSLogData_F2V18", 20, one, true},
      {2, 1042, "ReadSuperLogData_Sized", "ReadAllSLogData_Sized", 26, one, true},
      {2, 786, "ReadSuperLogData_F0", "ReadAllSLogData_F2", 12, one, true},
      {5, 0, "ReadSuperLogData_F5", "ReadAllSLogData_F5", 16, one, true},
      {6, 0, "ReadSuperLogData_F0", "ReadAllSLogData_F2", 12, one, true},
      {7, 15, "ReadSuperLogData_F7", "ReadAllSLogData_F7", 16, two, true},
      {7, 16, "ReadSuperLogData_F7", "ReadAllSLogData_F7", 20, two, true},
      {8, 1, "ReadSuperLogData_F8", "ReadAllSLogData_F8", 24, two, true},
      {8, 0, "ReadSuperLogData_F8", "ReadAllSLogData_F8", 16, two, true},
      {8, 2, "ReadSuperLogData_F8", "ReadAllSLogData_F8", 16, two, true},
      {12, 1042, "ReadSuperLogData_F12", "ReadAllSLogData_F12", 28, two, true},
      {9, 0, "ReadSuperLogData_F0", "ReadAllSLogData_F2", 12, one, true},
      {3, 786, "ReadSuperLogData_Sized", "ReadAllSLogData_F2V18", 20, one, true},
      {13, 786, "ReadSuperLogData_Sized", "ReadAllSLogData_F2V18", 20, one, true},
      {3, 1042, "ReadSuperLogData_Sized", "ReadAllSLogData_Sized", 26, one, true},
      {13, 545, "ReadSuperLogData_F0", "ReadAllSLogData_Sized", 12, one, true},
      {3, 512, "ReadSuperLogData_F0", "ReadAllSLogData_Sized", 12, one, true},
      {0, 0, "ReadSuperLogData_F0", "ReadAllSLogData_Sized", 12, one, true},
      {4, 0, "ReadSuperLogData_F0", "ReadAllSLogData_Sized", 12, one, true},
      {10, 0x0800, "ReadSuperLogData_F0", "ReadAllSLogData_Sized", 12, one, true},
      {11, 0, "ReadSuperLogData_F0", "ReadAllSLogData_Sized", 12, one, true},
      {14, 1, "ReadSuperLogData_F0", "ReadAllSLogData_Sized", 12, one, true},
      {0xFFFFFFFF, 18, "ReadSuperLogData_F0", "ReadAllSLogData_Sized", 12, one, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " version " << c.version);
    // Both values go into the lookup, and the result is used by reference.
    const SuperLogReadRoute& route = FindSuperLogReadRoute(c.family, c.version);
    EXPECT_EQ(route.newRecordsReader, c.newReader);
    EXPECT_EQ(route.allRecordsReader, c.allReader);
    EXPECT_EQ(route.recordSize, c.recordSize);
    EXPECT_EQ(route.transfer, c.transfer);
    EXPECT_EQ(route.echo, c.echo);
  }
}

TEST(SuperLogRoutes, DecodersByFamilyAndVersion) {
  // The record size cannot stand in for the decoder: many rows share 12 bytes while their fields
  // are packed differently. The decoder is therefore listed by name and by function.
  struct Case {
    uint32_t family, version;
    const char* name;
    SLogDecoder decoder;
    uint32_t recordSize;
  };
  // Neighbouring versions pin down where a decoder changes: family 3 switches between 511 and 512,
  // family 10 between 0x07FF and 0x0800. The row with 0x1800 shows that family 10 does not look
  // for 0x0800 exactly. Families 7 and 8 keep one decoder for two sizes, so that decoder needs the
  // version to pick its layout.
  const Case cases[] = {
      {2, 18, "GetSuperLogData_F2V18", GetSuperLogData_F2V18, 20},
      {2, 1042, "GetSuperLogData_F2V1042", GetSuperLogData_F2V1042, 26},
      {2, 0, "GetSuperLogData_F2", GetSuperLogData_F2, 12},
      {3, 786, "GetSuperLogData_F3V786", GetSuperLogData_F3V786, 20},
      {13, 1042, "GetSuperLogData_F2V1042", GetSuperLogData_F2V1042, 26},
      {3, 545, "GetSuperLogData_F3V512", GetSuperLogData_F3V512, 12},
      {13, 512, "GetSuperLogData_F3V512", GetSuperLogData_F3V512, 12},
      {3, 511, "GetSuperLogData_F3", GetSuperLogData_F3, 12},
      {4, 0, "GetSuperLogData_F4", GetSuperLogData_F4, 12},
      {10, 0x0800, "GetSuperLogData_F3", GetSuperLogData_F3, 12},
      {10, 0x1800, "GetSuperLogData_F3", GetSuperLogData_F3, 12},
      {10, 0x07FF, "GetSuperLogData_F10", GetSuperLogData_F10, 12},
      {11, 0, "GetSuperLogData_F11", GetSuperLogData_F11, 12},
      {5, 0, "GetSuperLogData_F5", GetSuperLogData_F5, 16},
      {6, 0, "GetSuperLogData_F6", GetSuperLogData_F6, 12},
      {7, 15, "GetSuperLogData_F7", GetSuperLogData_F7, 16},
      {7, 16, "GetSuperLogData_F7", GetSuperLogData_F7, 20},
      {8, 0, "GetSuperLogData_F8", GetSuperLogData_F8, 16},
      {8, 1, "GetSuperLogData_F8", GetSuperLogData_F8, 24},
      {12, 0, "GetSuperLogData_F12", GetSuperLogData_F12, 28},
      {9, 0, "GetSuperLogData_F9", GetSuperLogData_F9, 12},
      {0, 0, "GetSuperLogData_F0", GetSuperLogData_F0, 12},
      {1, 1042, "GetSuperLogData_F0", GetSuperLogData_F0, 12},
      {14, 0, "GetSuperLogData_F0", GetSuperLogData_F0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " version " << c.version);
    const SuperLogFetchRoute& route = FindSuperLogFetchRoute(c.family, c.version);
    // Name and function are separate fields of the route, so a row could carry the right name
    // beside the wrong function. Checking both catches that.
    EXPECT_EQ(route.decoder.name, c.name);
    EXPECT_EQ(route.decoder.decode, c.decoder);
    // The fetch route works its size out from the version, where the read route holds a plain
    // number: family 8 gives 24 for version 1 and 16 for version 0.
    EXPECT_EQ(route.recordSize.Of(c.version), c.recordSize);
  }
}

// For every family and version the read and the fetch step through the list by the same size.
TEST(SuperLogRoutes, ReadAndFetchAgreeOnTheRecordSize) {
  // The read stores records back to back at its size and the fetch steps at its own. If a read
  // stored 20-byte records and the fetch stepped by 12, the second record would be decoded from 8
  // bytes before its start. The 15 families and 13 versions give 195 pairs, with versions on both
  // sides of the known changes.
  for (uint32_t family = 0; family <= 14; ++family) {
    for (const uint32_t version :
         {0u, 1u, 2u, 15u, 16u, 18u, 511u, 512u, 545u, 786u, 1042u, 0x07FFu, 0x0800u}) {
      SCOPED_TRACE(testing::Message() << "family " << family << " version " << version);
      EXPECT_EQ(FindSuperLogReadRoute(family, version).recordSize,
                FindSuperLogFetchRoute(family, version).recordSize.Of(version));
    }
  }
}

// Positioned reads have routes and record sizes of their own, which must not be mixed with those
// of the plain reads: a super-log record of family 0 takes 16 bytes here and 12 there.
TEST(PositionedLogRoutes, ReadersByFamilyAndVersion) {
  struct Case {
    uint32_t family, version;
    const char* generalReader;
    uint32_t generalSize;
    const char* superReader;
    uint32_t superSize;
  };
  // Families 3 and 13 choose their sizes by version, family 4 keeps 9 and 12 even at version 1042,
  // and family 8 has larger records for version 1 alone among the versions listed. Family 14 gets
  // the same route as family 0, although its version 786 would matter in family 3.
  const Case cases[] = {
      {12, 1, "ReadGLogWithPos_F12", 24, "ReadSLogWithPos_F12", 28},
      {3, 786, "ReadGLogWithPos_Sized", 13, "ReadSLogWithPos_Sized", 20},
      {13, 786, "ReadGLogWithPos_Sized", 13, "ReadSLogWithPos_Sized", 20},
      {3, 1042, "ReadGLogWithPos_Sized", 16, "ReadSLogWithPos_Sized", 26},
      {13, 545, "ReadGLogWithPos_Sized", 9, "ReadSLogWithPos_Sized", 12},
      {3, 0, "ReadGLogWithPos_Sized", 9, "ReadSLogWithPos_Sized", 12},
      {4, 1042, "ReadGLogWithPos_Sized", 9, "ReadSLogWithPos_Sized", 12},
      {8, 1, "ReadGLogWithPos_F0", 16, "ReadSLogWithPos_F0", 24},
      {8, 0, "ReadGLogWithPos_F0", 12, "ReadSLogWithPos_F0", 16},
      {8, 2, "ReadGLogWithPos_F0", 12, "ReadSLogWithPos_F0", 16},
      {0, 0, "ReadGLogWithPos_F0", 12, "ReadSLogWithPos_F0", 16},
      {2, 1042, "ReadGLogWithPos_F0", 12, "ReadSLogWithPos_F0", 16},
      {5, 0, "ReadGLogWithPos_F0", 12, "ReadSLogWithPos_F0", 16},
      {7, 16, "ReadGLogWithPos_F0", 12, "ReadSLogWithPos_F0", 16},
      {11, 0, "ReadGLogWithPos_F0", 12, "ReadSLogWithPos_F0", 16},
      {14, 786, "ReadGLogWithPos_F0", 12, "ReadSLogWithPos_F0", 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " version " << c.version);
    // The general and the super route are looked up separately, so one row checks that both
    // lookups treat its family and version as a pair that belongs together.
    const PositionedReadRoute& general = FindPositionedGeneralLogRoute(c.family, c.version);
    EXPECT_EQ(general.reader, c.generalReader);
    EXPECT_EQ(general.recordSize, c.generalSize);
    const PositionedReadRoute& super = FindPositionedSuperLogRoute(c.family, c.version);
    EXPECT_EQ(super.reader, c.superReader);
    EXPECT_EQ(super.recordSize, c.superSize);
  }
}

}  // namespace
