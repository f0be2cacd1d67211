// The general log's routes by family and version, row by row.
#include "logs/GeneralLogBrandRecords.h"
#include "logs/GeneralLogRoutes.h"
#include "tests/support/ContextTest.h"

namespace {

TEST(GeneralLogRoutes, ReadersByFamilyAndVersion) {
  struct Case {
    uint32_t family, version;
    const char* newReader;
    const char* allReader;
    uint32_t recordSize;
    Transfer transfer;
    bool echo;
  };
  const Transfer one = Transfer::OnePart, two = Transfer::TwoPart;
  // Family 13 shares the rows of family 3. There 786, 1042 and 545 are matched exactly, and other
  // versions split at 512: 511 reads 9-byte records, 512 reads 13-byte ones. The row with
  // 0xFFFFFFFF needs an unsigned comparison, since as a signed number it would be -1 and fall
  // below 512. Family 8 gives 16 bytes for version 1 alone among its rows, while family 7 changes
  // at 16. Families 0, 14 and 0xFFFFFFFF end at the F0 readers, whatever version they carry here.
  const Case cases[] = {
      {1, 0x1234, "ReadGeneralLogData_F1", "ReadAllGLogData_F1", 8, one, false},
      {2, 18, "ReadGeneralLogData_F11", "ReadAllGLogData_F11", 13, one, true},
      {2, 1042, "ReadGeneralLogData_Sized", "ReadAllGLogData_Sized", 16, one, true},
      {2, 786, "ReadGeneralLogData_F2", "ReadAllGLogData_F2", 9, one, true},
      {3, 786, "ReadGeneralLogData_F11", "ReadAllGLogData_F11", 13, one, true},
      {13, 786, "ReadGeneralLogData_F11", "ReadAllGLogData_F11", 13, one, true},
      {3, 1042, "ReadGeneralLogData_Sized", "ReadAllGLogData_Sized", 16, one, true},
      {13, 545, "ReadGeneralLogData_F9", "ReadAllGLogData_F9", 12, one, true},
      {3, 512, "ReadGeneralLogData_Sized", "ReadAllGLogData_Sized", 13, one, true},
      {13, 0xFFFFFFFF, "ReadGeneralLogData_Sized", "ReadAllGLogData_Sized", 13, one, true},
      {3, 511, "ReadGeneralLogData_F2", "ReadAllGLogData_F2", 9, one, true},
      {4, 0, "ReadGeneralLogData_F2", "ReadAllGLogData_F2", 9, one, true},
      {10, 0x1800, "ReadGeneralLogData_F2", "ReadAllGLogData_F2", 9, one, true},
      {5, 0, "ReadGeneralLogData_F0", "ReadAllGLogData_F0", 8, one, true},
      {6, 0, "ReadGeneralLogData_F0", "ReadAllGLogData_F0", 8, one, true},
      {7, 15, "ReadGeneralLogData_F7", "ReadAllGLogData_F7", 12, two, true},
      {7, 16, "ReadGeneralLogData_F7", "ReadAllGLogData_F7", 16, two, true},
      {8, 1, "ReadGeneralLogData_F8", "ReadAllGLogData_F8", 16, two, true},
      {8, 0, "ReadGeneralLogData_F8", "ReadAllGLogData_F8", 12, two, true},
      {8, 2, "ReadGeneralLogData_F8", "ReadAllGLogData_F8", 12, two, true},
      {9, 1, "ReadGeneralLogData_F9", "ReadAllGLogData_F9", 12, one, true},
      {11, 0, "ReadGeneralLogData_F11", "ReadAllGLogData_F11", 13, one, true},
      {12, 0, "ReadGeneralLogData_F12", "ReadAllGLogData_F12", 24, two, true},
      {0, 18, "ReadGeneralLogData_F0", "ReadAllGLogData_F0", 8, one, true},
      {14, 0, "ReadGeneralLogData_F0", "ReadAllGLogData_F0", 8, one, true},
      {0xFFFFFFFF, 1042, "ReadGeneralLogData_F0", "ReadAllGLogData_F0", 8, one, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " version " << c.version);
    const GeneralLogReadRoute& route = FindGeneralLogReadRoute(c.family, c.version);
    EXPECT_EQ(route.newRecordsReader, c.newReader);
    EXPECT_EQ(route.allRecordsReader, c.allReader);
    EXPECT_EQ(route.recordSize, c.recordSize);
    // The transfer kind and the echo are part of the exchange with the terminal. A wrong value
    // would make the read wait for a part header that is not coming, or skip a step the terminal
    // expects.
    EXPECT_EQ(route.transfer, c.transfer);
    EXPECT_EQ(route.echo, c.echo);
  }
}

TEST(GeneralLogRoutes, DecodersByFamilyAndVersion) {
  struct Case {
    uint32_t family, version;
    const char* name;
    GLogDecoder decoder;
    uint32_t recordSize;
  };
  // Decoders are split more finely than readers: families 3, 4 and 10 can share the F2 readers for
  // their 9-byte records but decode them differently. Family 10 has no single threshold, as 2048
  // and 0x1800 go to F3 while 0x1000 and 0x17FF between them go to F10. Families 5 and 6 use the
  // F0 readers but the F5 decoder.
  const Case cases[] = {
      {1, 1042, "GetGeneralLogData_F1", GetGeneralLogData_F1, 8},
      {2, 18, "GetGeneralLogData_F2V18", GetGeneralLogData_F2V18, 13},
      {2, 1042, "GetGeneralLogData_F2V1042", GetGeneralLogData_F2V1042, 16},
      {2, 545, "GetGeneralLogData_F2", GetGeneralLogData_F2, 9},
      {3, 786, "GetGeneralLogData_F3V786", GetGeneralLogData_F3V786, 13},
      {13, 545, "GetGeneralLogData_F3V545", GetGeneralLogData_F3V545, 12},
      {3, 1042, "GetGeneralLogData_F3V1042", GetGeneralLogData_F3V1042, 16},
      {3, 512, "GetGeneralLogData_F3V512", GetGeneralLogData_F3V512, 13},
      {13, 512, "GetGeneralLogData_F3V512", GetGeneralLogData_F3V512, 13},
      {13, 511, "GetGeneralLogData_F3", GetGeneralLogData_F3, 9},
      {3, 100, "GetGeneralLogData_F3", GetGeneralLogData_F3, 9},
      {4, 0, "GetGeneralLogData_F4", GetGeneralLogData_F4, 9},
      {10, 0x1800, "GetGeneralLogData_F3", GetGeneralLogData_F3, 9},
      {10, 2048, "GetGeneralLogData_F3", GetGeneralLogData_F3, 9},
      {10, 0x17FF, "GetGeneralLogData_F10", GetGeneralLogData_F10, 9},
      {10, 0x1000, "GetGeneralLogData_F10", GetGeneralLogData_F10, 9},
      {11, 0, "GetGeneralLogData_F11", GetGeneralLogData_F11, 13},
      {5, 0, "GetGeneralLogData_F5", GetGeneralLogData_F5, 8},
      {6, 0, "GetGeneralLogData_F5", GetGeneralLogData_F5, 8},
      {7, 15, "GetGeneralLogData_F7", GetGeneralLogData_F7, 12},
      {7, 16, "GetGeneralLogData_F7", GetGeneralLogData_F7, 16},
      {8, 1, "GetGeneralLogData_F8", GetGeneralLogData_F8, 16},
      {8, 2, "GetGeneralLogData_F8", GetGeneralLogData_F8, 12},
      {12, 0, "GetGeneralLogData_F12", GetGeneralLogData_F12, 24},
      {9, 0, "GetGeneralLogData_F9", GetGeneralLogData_F9, 12},
      {0, 18, "GetGeneralLogData_F0", GetGeneralLogData_F0, 8},
      {14, 0, "GetGeneralLogData_F0", GetGeneralLogData_F0, 8},
      {0xFFFFFFFF, 0, "GetGeneralLogData_F0", GetGeneralLogData_F0, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " version " << c.version);
    const GeneralLogFetchRoute& route = FindGeneralLogFetchRoute(c.family, c.version);
    EXPECT_EQ(route.decoder.name, c.name);
    // Checking the function as well as the name catches a row whose label and decoder do not
    // belong together.
    EXPECT_EQ(route.decoder.decode, c.decoder);
    // The fetch route holds a size rule that is applied to the version, not a plain number. That
    // is how the decoder of family 7 can serve 12-byte records at version 15 and 16-byte ones at
    // version 16.
    EXPECT_EQ(route.recordSize.Of(c.version), c.recordSize);
  }
}

// For every family and version that both tables route to a decoder of their own, the read and
// the fetch step through the list by the same record size.
TEST(GeneralLogRoutes, ReadAndFetchAgreeOnTheRecordSize) {
  // The 15 families and 13 versions give 195 pairs. The versions are the exact matches and both
  // sides of the thresholds, such as 15 and 16 or 511 and 512; family 14 stands for those without
  // a row of their own.
  for (uint32_t family = 0; family <= 14; ++family) {
    for (const uint32_t version :
         {0u, 1u, 15u, 16u, 18u, 511u, 512u, 545u, 786u, 1042u, 2048u, 0x17FFu, 0x1800u}) {
      SCOPED_TRACE(testing::Message() << "family " << family << " version " << version);
      // Records lie end to end in the buffer, so the two tables have to change together. If the
      // read stored 13-byte records and the fetch stepped by 12, the second record would be
      // decoded one byte too early and each later one a byte further off.
      EXPECT_EQ(FindGeneralLogReadRoute(family, version).recordSize,
                FindGeneralLogFetchRoute(family, version).recordSize.Of(version));
    }
  }
}

}  // namespace
