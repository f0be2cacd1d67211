// The pieces of a user's enrolment data, by backup number: what each piece is, and the command
// and data-kind code (EnrollKind) with which it is read, written and deleted.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"

constexpr uint32_t kLargestBackupNumber = 17;
// A set also takes 20 to 37 for 0 to 17; its blocks 0 to 9 are then written with kind 0.
constexpr uint32_t kSetBackupOffset = 20;

enum class EnrollPiece : uint8_t {
  Block,       // 0 to 9: a 1416-byte block through enrollBuffer
  Value,       // 10, 11, 14, 15, 16: a 4-byte value
  LargeBlock,  // 17: the 27668-byte block through the large enrolment buffer
  DeleteOnly,  // 12, 13: no data; only a delete is sent
};

// A command that moves a piece, with the kind it carries in parameter 1; code 0: none.
struct PieceCommand {
  uint32_t code = 0;
  uint32_t kind = 0;
  constexpr bool Sent() const { return code != 0; }
};

struct BackupNumberRow {
  EnrollPiece piece;
  PieceCommand get;          // 257 with the kind, or 295 with 0
  PieceCommand set;          // 258 with privilege * 16 + kind, or 296 with 0
  PieceCommand remove;       // 259 with the kind; none: nothing is sent and the delete succeeds
  uint32_t uploadReplyMs;    // the reply after the piece went up
  bool setCarriesPrivilege;  // parameter 1 of the set is privilege * 16 + kind (else 0)

  // The second command parameter names the user by the packed parameter (backup number in the
  // top four bits), not by the enrolment number alone.
  constexpr bool Packed() const { return piece == EnrollPiece::Block; }
  // Bytes of the piece on the wire.
  constexpr uint32_t Size() const {
    switch (piece) {
      case EnrollPiece::Block:
        return kEnrollBlockSize;
      case EnrollPiece::LargeBlock:
        return kLargeEnrollBlockSize;
      case EnrollPiece::Value:
        return 4;
      case EnrollPiece::DeleteOnly:
        break;
    }
    return 0;
  }
};

// The row of a backup number of 0 to 17.
const BackupNumberRow& BackupNumberOf(uint32_t backupNumber);

// The kind of the blocks 0 to 9 when a set names them as 20 to 29.
constexpr uint32_t kBlockKindWithoutCheck = 0;
