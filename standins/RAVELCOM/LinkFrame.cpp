/*
 * Turns commands, replies and blocks into frames, each a 16-byte header followed by its payload,
 * and reads them back from a channel. Every outgoing header is built by EncodeFrameHeader and
 * every incoming one passes ParseFrameHeader before its lengths are used. Fixed frames travel
 * whole, while a block is cut into chunks whose offsets must follow on from each other. A failed
 * receive can leave the stream in the middle of a frame, so the channel can't simply be read
 * again.
 */
#include "standins/RAVELCOM/LinkFrame.h"

#include <cstring>

#include "core/LittleEndian.h"

namespace {

// Sums the header without byte 3, where the result itself is stored, so sender and receiver can
// both run it over the full 16 bytes. A sum of 0x1A3 keeps 0xA3, and XOR with 0xA5 gives 0x06.
uint8_t HeaderCheck(const uint8_t* bytes) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < kFrameHeaderSize; ++i) {
    if (i != 3) sum += bytes[i];
  }
  return static_cast<uint8_t>((sum & 0xFF) ^ 0xA5);
}

bool IsFixedKind(FrameKind kind) {
  return kind == FrameKind::kCommand || kind == FrameKind::kReply || kind == FrameKind::kHello;
}

}  // namespace

void EncodeFrameHeader(const FrameHeader& header, uint8_t out[kFrameHeaderSize]) {
  out[0] = kFrameMagic0;
  out[1] = kFrameMagic1;
  out[2] = static_cast<uint8_t>(header.kind);
  WriteU32(out + 4, header.chunkLength);
  WriteU32(out + 8, header.blockLength);
  WriteU32(out + 12, header.offset);
  // Comes last because the check covers all the other bytes.
  out[3] = HeaderCheck(out);
}

// `*header` is written only when the result is kNone; on an error the caller's value stays as it
// was.
FrameError ParseFrameHeader(const uint8_t in[kFrameHeaderSize], FrameHeader* header) {
  if (in[0] != kFrameMagic0 || in[1] != kFrameMagic1) return FrameError::kMagic;
  if (in[3] != HeaderCheck(in)) return FrameError::kCheck;
  // The range test relies on the kinds being numbered without gaps from kCommand to kHello.
  if (in[2] < static_cast<uint8_t>(FrameKind::kCommand) ||
      in[2] > static_cast<uint8_t>(FrameKind::kHello)) {
    return FrameError::kKind;
  }
  FrameHeader h{static_cast<FrameKind>(in[2]), ReadU32(in + 4), ReadU32(in + 8), ReadU32(in + 12)};
  // Added in 64 bits, since offset 0xFFFFFFFF plus a chunk of 2 would wrap to 1 in 32 bits and
  // pass the test below.
  const uint64_t end = static_cast<uint64_t>(h.offset) + h.chunkLength;
  if (h.chunkLength > kMaxChunkSize || end > h.blockLength) return FrameError::kShape;
  // An empty chunk is valid only for an empty block. Otherwise ReceiveBlock could be fed headers
  // that never move it forward.
  if (h.chunkLength == 0 && h.blockLength != 0) return FrameError::kShape;
  if (IsFixedKind(h.kind) && (h.offset != 0 || h.chunkLength != h.blockLength)) {
    return FrameError::kShape;
  }
  *header = h;
  return FrameError::kNone;
}

bool SendFixedFrame(LinkChannel& channel, FrameKind kind, const uint8_t* payload, uint32_t size,
                    LinkDeadline deadline) {
  // Sixteen payload bytes hold the largest fixed payload, the 12 bytes of a command; a larger size
  // is refused before anything is sent.
  uint8_t frame[kFrameHeaderSize + 16];
  if (size > sizeof frame - kFrameHeaderSize) return false;
  EncodeFrameHeader(FrameHeader{kind, size, size, 0}, frame);
  if (size != 0) std::memcpy(frame + kFrameHeaderSize, payload, size);
  return channel.SendAll(frame, kFrameHeaderSize + size, deadline);
}

bool ReceiveFrameHeader(LinkChannel& channel, FrameHeader* header, LinkDeadline deadline) {
  uint8_t bytes[kFrameHeaderSize];
  if (!channel.ReceiveAll(bytes, sizeof bytes, deadline)) return false;
  return ParseFrameHeader(bytes, header) == FrameError::kNone;
}

bool ReceiveFixedPayload(LinkChannel& channel, const FrameHeader& header, FrameKind kind,
                         uint8_t* payload, uint32_t size, LinkDeadline deadline) {
  // Comparing the block length is enough for fixed kinds, as the parse has already required the
  // chunk to equal the block.
  if (header.kind != kind || header.blockLength != size) return false;
  return size == 0 || channel.ReceiveAll(payload, size, deadline);
}

bool ReceiveFixedFrame(LinkChannel& channel, FrameKind kind, uint8_t* payload, uint32_t size,
                       LinkDeadline deadline) {
  FrameHeader header{};
  return ReceiveFrameHeader(channel, &header, deadline) &&
         ReceiveFixedPayload(channel, header, kind, payload, size, deadline);
}

bool SendBlock(LinkChannel& channel, FrameKind kind, const void* data, uint32_t length,
               LinkDeadline deadline, const BlockProgress& progress) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint32_t size = channel.ChunkSize();
  if (size == 0 || size > kMaxChunkSize) size = kMaxChunkSize;
  uint32_t sent = 0;
  // The body runs once even for length 0, so the receiver still gets a header to match. With
  // chunks of 131072, a block of 300000 bytes goes out as 131072, 131072 and 37856.
  do {
    const uint32_t chunk = length - sent < size ? length - sent : size;
    uint8_t header[kFrameHeaderSize];
    EncodeFrameHeader(FrameHeader{kind, chunk, length, sent}, header);
    if (!channel.SendAll(header, sizeof header, deadline)) return false;
    if (chunk != 0 && !channel.SendAll(bytes + sent, chunk, deadline)) return false;
    sent += chunk;
    if (progress.callback != nullptr && length != 0) {
      progress.callback(progress.userValue, sent, length);
    }
  } while (sent < length);
  return true;
}

// The sender chooses the chunk sizes; this loop takes them as they come until `length` is reached.
// One deadline serves the whole block. After a failure `data` may already hold the earlier chunks.
bool ReceiveBlock(LinkChannel& channel, FrameKind kind, void* data, uint32_t length,
                  LinkDeadline deadline, const BlockProgress& progress) {
  auto* bytes = static_cast<uint8_t*>(data);
  uint32_t received = 0;
  do {
    FrameHeader header{};
    if (!ReceiveFrameHeader(channel, &header, deadline)) return false;
    // The chunk must continue this very block: same kind and length, the next offset. The
    // header parse has already bounded offset + chunk by the block's length.
    if (header.kind != kind || header.blockLength != length || header.offset != received) {
      return false;
    }
    if (header.chunkLength != 0 &&
        !channel.ReceiveAll(bytes + received, header.chunkLength, deadline)) {
      return false;
    }
    received += header.chunkLength;
    if (progress.callback != nullptr && length != 0) {
      progress.callback(progress.userValue, received, length);
    }
  } while (received < length);
  return true;
}
