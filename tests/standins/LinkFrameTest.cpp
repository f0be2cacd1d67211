// The framing on its own, over bytes in memory.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/LittleEndian.h"
#include "standins/RAVELCOM/LinkFrame.h"
#include "standins/RAVELCOM/MemoryChannel.h"

namespace {

// Checks the link framing without a socket, on headers and blocks held in memory. Small helpers
// build frames from freely chosen fields, including combinations a proper sender would not
// produce. The tests pass these to the header parser directly, or through a MemoryChannel to
// ReceiveBlock, and look at both the result and what was left unwritten.
std::vector<uint8_t> Header(FrameKind kind, uint32_t chunk, uint32_t block, uint32_t offset) {
  std::vector<uint8_t> bytes(kFrameHeaderSize);
  EncodeFrameHeader(FrameHeader{kind, chunk, block, offset}, bytes.data());
  return bytes;
}

// The chunk length follows from the payload, while block length and offset are the caller's, so a
// frame can be sound in itself yet wrong for its place in a block.
std::vector<uint8_t> Chunk(FrameKind kind, uint32_t block, uint32_t offset,
                           std::vector<uint8_t> payload) {
  std::vector<uint8_t> bytes = Header(kind, static_cast<uint32_t>(payload.size()), block, offset);
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

// Puts frames back to back, as a receiver would meet them on a stream.
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(LinkFrame, HeaderRoundTripsAndMalformedHeadersAreNamed) {
  FrameHeader parsed{};
  // The last piece of a block: 200 + 100 reaches exactly 300, the largest chunk that still fits at
  // this offset.
  const std::vector<uint8_t> good = Header(FrameKind::kBulk, 100, 300, 200);
  ASSERT_EQ(ParseFrameHeader(good.data(), &parsed), FrameError::kNone);
  EXPECT_EQ(parsed.kind, FrameKind::kBulk);
  EXPECT_EQ(parsed.chunkLength, 100u);
  EXPECT_EQ(parsed.blockLength, 300u);
  EXPECT_EQ(parsed.offset, 200u);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    FrameError error;
  };
  std::vector<uint8_t> badMagic = good;
  badMagic[1] ^= 1;
  std::vector<uint8_t> badCheck = good;
  badCheck[9] ^= 0x40;
  // Encoded afresh rather than patched, so its check value is right and the kind is the one thing
  // to refuse.
  const std::vector<uint8_t> badKind = Header(static_cast<FrameKind>(9), 100, 300, 200);
  // The shape rows carry a valid check and fail on their numbers. At offset 200 a chunk of 101
  // ends at 301, past 300. With 0xFFFFFFF8 + 16 a 32-bit sum wraps to 8 and would seem to fit. The
  // overlong chunk gets the largest possible block, so that it is the chunk limit that refuses it.
  const Case cases[] = {
      {"magic", badMagic, FrameError::kMagic},
      {"check", badCheck, FrameError::kCheck},
      {"kind", badKind, FrameError::kKind},
      {"chunk past the block", Header(FrameKind::kBulk, 101, 300, 200), FrameError::kShape},
      {"offset wraps", Header(FrameKind::kBulk, 16, 300, 0xFFFFFFF8u), FrameError::kShape},
      {"chunk too long", Header(FrameKind::kBulk, kMaxChunkSize + 1, 0xFFFFFFFFu, 0),
       FrameError::kShape},
      {"empty chunk of a block", Header(FrameKind::kData, 0, 4, 0), FrameError::kShape},
      {"reply in chunks", Header(FrameKind::kReply, 4, 8, 4), FrameError::kShape},
      {"command longer than told", Header(FrameKind::kCommand, 12, 16, 0), FrameError::kShape},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No case has a chunk length of 1, so finding it still there shows that a refused header did
    // not reach the output.
    FrameHeader untouched{FrameKind::kHello, 1, 2, 3};
    EXPECT_EQ(ParseFrameHeader(c.bytes.data(), &untouched), c.error);
    EXPECT_EQ(untouched.chunkLength, 1u);
  }
}

TEST(LinkFrame, BlocksComeBackWholeInChunks) {
  std::vector<uint8_t> payload((1u << 17) * 2 + 5);  // the memory channel cuts at 128 KiB
  for (size_t i = 0; i < payload.size(); ++i)
    payload[i] = static_cast<uint8_t>(i * 7);
  MemoryChannel out(nullptr, 0);
  ASSERT_TRUE(SendBlock(out, FrameKind::kBulk, payload.data(),
                        static_cast<uint32_t>(payload.size()), DeadlineAfter(1000)));
  // The 262149 bytes travel as chunks of 131072, 131072 and 5, hence three headers.
  EXPECT_EQ(out.Sent().size(), payload.size() + 3 * kFrameHeaderSize);

  MemoryChannel in(out.Sent());
  std::vector<uint8_t> back(payload.size());
  ASSERT_TRUE(ReceiveBlock(in, FrameKind::kBulk, back.data(), static_cast<uint32_t>(back.size()),
                           DeadlineAfter(1000)));
  EXPECT_EQ(back, payload);

  // An empty block is one empty frame.
  MemoryChannel empty(Header(FrameKind::kData, 0, 0, 0));
  // With a length of 0 no byte is stored, so a null destination is accepted, but the frame itself
  // still has to arrive.
  EXPECT_TRUE(ReceiveBlock(empty, FrameKind::kData, nullptr, 0, DeadlineAfter(1000)));
}

TEST(LinkFrame, ChunksThatDoNotContinueTheAskedBlockAreRefusedBeforeTheirBytes) {
  const std::vector<uint8_t> four = {1, 2, 3, 4};
  struct Case {
    const char* what;
    std::vector<uint8_t> input;
  };
  // The receiver asks for 8 bulk bytes each time. In the gap row the second chunk covers 5 to 8
  // and is valid alone, but 4 was due next; in the repeat row offset 0 comes again. The last row
  // promises 8 bytes and the input ends after the header.
  const Case cases[] = {
      {"other kind", Chunk(FrameKind::kData, 8, 0, {1, 2, 3, 4, 5, 6, 7, 8})},
      {"longer block", Chunk(FrameKind::kBulk, 12, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
      {"shorter block", Chunk(FrameKind::kBulk, 4, 0, four)},
      {"gap",
       Join({Chunk(FrameKind::kBulk, 8, 0, four), Chunk(FrameKind::kBulk, 8, 5, {5, 6, 7})})},
      {"repeat", Join({Chunk(FrameKind::kBulk, 8, 0, four), Chunk(FrameKind::kBulk, 8, 0, four)})},
      {"cut short", Header(FrameKind::kBulk, 8, 8, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryChannel in(c.input);
    // Sixteen guard bytes follow the 8 asked for. Just these are checked afterwards, because a
    // good first chunk, as in the gap row, may already have filled part of the block.
    std::vector<uint8_t> buffer(8 + 16, 0xCC);
    EXPECT_FALSE(ReceiveBlock(in, FrameKind::kBulk, buffer.data(), 8, DeadlineAfter(1000)));
    EXPECT_TRUE(std::all_of(buffer.begin() + 8, buffer.end(), [](uint8_t b) { return b == 0xCC; }));
  }
}

}  // namespace
