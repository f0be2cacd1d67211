// The users a simulated terminal is seeded with: every number, piece and flag follows from the
// user's index (or, for a piece, from its enrolment number and backup number), so that a test
// knows what the table holds without keeping a copy.
#pragma once

#include <cstdint>
#include <vector>

#include "core/UInt128.h"

// Bytes of the piece of a backup number: 1416 for 0 to 9, 27668 for 17, else 4.
uint32_t PieceSize(uint32_t backupNumber);

// User `index` (from 0): enrolment number 1 + 5 * index, within every family's range for up to
// 10,000 users.
uint32_t SeededEnrollNumber(uint32_t index);
// Its privilege, 0 to 4.
uint32_t SeededPrivilege(uint32_t index);
// The backup numbers it has pieces for, ascending: block 0 and the password (10) always, more
// blocks, a card (11), the values 14, 15, 16 and the large block (17) for some. Among 100
// users every kind of piece occurs.
std::vector<uint32_t> SeededBackupNumbers(uint32_t index);
// The bytes of a seeded piece.
std::vector<uint8_t> SeededPiece(uint32_t enrollNumber, uint32_t backupNumber);

// The big user id of the user with this enrolment number on a terminal that names users by big
// ids: 96 bits, or 128 on family 12.
UInt128 SeededBigUserId(uint32_t enrollNumber, uint32_t family);
