// The framing in which the device-link stand-in and a terminal exchange commands, replies and
// data blocks over a byte stream (TCP or a serial line). The format is described in
// standins/RAVELCOM/README.md; this file and LinkFrame.cpp are its only implementation, used by
// both ends.
#pragma once

#include <cstdint>

#include "platform/DeviceLink.h"
#include "standins/channel/LinkChannel.h"

enum class FrameKind : uint8_t {
  kCommand = 1,  // host to terminal: code, parameter 1, parameter 2
  kReply = 2,    // terminal to host: status, value
  kData = 3,     // a block carried by the data pair of link operations
  kBulk = 4,     // a block carried by the bulk pair
  kHello = 5,    // host to terminal, first frame of a peer-to-peer link: device id low, high
};

constexpr uint32_t kFrameHeaderSize = 16;
constexpr uint8_t kFrameMagic0 = 0x4F;
constexpr uint8_t kFrameMagic1 = 0x56;
// The largest chunk a receiver accepts; a sender cuts its blocks in the channel's ChunkSize().
constexpr uint32_t kMaxChunkSize = 1u << 20;
constexpr uint32_t kCommandPayloadSize = 12;
constexpr uint32_t kReplyPayloadSize = 8;
constexpr uint32_t kHelloPayloadSize = 8;

struct FrameHeader {
  FrameKind kind;
  uint32_t chunkLength;  // payload bytes that follow this header
  uint32_t blockLength;  // the whole block (commands, replies, hellos: the payload size)
  uint32_t offset;       // where this chunk's bytes go in the block
};

enum class FrameError {
  kNone,
  kMagic,  // not the two magic bytes
  kCheck,  // the header's check byte does not match
  kKind,   // no such kind
  kShape,  // lengths and offset inconsistent (chunk past the block, chunk too long, ...)
};

void EncodeFrameHeader(const FrameHeader& header, uint8_t out[kFrameHeaderSize]);
// Parses and checks one header on its own (not against what the receiver expects).
FrameError ParseFrameHeader(const uint8_t in[kFrameHeaderSize], FrameHeader* header);

// Who hears of a block's progress: called after each chunk with the bytes so far and in all.
struct BlockProgress {
  LinkTranseiveCallback callback = nullptr;
  uint32_t userValue = 0;
};

// Sends a fixed frame (command, reply, hello) of `size` payload bytes in one write.
bool SendFixedFrame(LinkChannel& channel, FrameKind kind, const uint8_t* payload, uint32_t size,
                    LinkDeadline deadline);
// Receives the header of the next frame, whatever its kind; false on a failed read or a header
// that does not parse (the stream is then out of step and must not be read further).
bool ReceiveFrameHeader(LinkChannel& channel, FrameHeader* header, LinkDeadline deadline);
// Receives the payload of a fixed frame whose header came: it must be of `kind` and `size`.
bool ReceiveFixedPayload(LinkChannel& channel, const FrameHeader& header, FrameKind kind,
                         uint8_t* payload, uint32_t size, LinkDeadline deadline);
// Receives a whole fixed frame of `kind` and `size`.
bool ReceiveFixedFrame(LinkChannel& channel, FrameKind kind, uint8_t* payload, uint32_t size,
                       LinkDeadline deadline);

// Sends a block of `length` bytes in chunks of the channel's size (one empty chunk for length 0).
bool SendBlock(LinkChannel& channel, FrameKind kind, const void* data, uint32_t length,
               LinkDeadline deadline, const BlockProgress& progress = {});
// Receives a block that must be of `kind` and exactly `length` bytes long into `data`. Every
// chunk is checked against the block before a byte of it is read, so nothing is written past
// `length` bytes whatever arrives.
bool ReceiveBlock(LinkChannel& channel, FrameKind kind, void* data, uint32_t length,
                  LinkDeadline deadline, const BlockProgress& progress = {});
