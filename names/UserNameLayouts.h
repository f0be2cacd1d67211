// The user-name blocks: the reply blocks of command 282 and the UserNameBlocks of command 283, in
// each family's form. The general XML operation builds its "NameInfo" records in two of them
// (kUserNameBlock30 and kUserNameBlock422) with 0 in place of the enrolment number.
#pragma once

#include "names/NameLayout.h"

// clang-format off
// Reply blocks of command 282.
//                                    read by                  size  text                    units
constexpr NameReply kGetUserNameF0    {"GetUserName_F0",       10,   ReplyText::kAnsiField,  0};
constexpr NameReply kGetUserNameF5    {"GetUserName_F5",       24,   ReplyText::kUnits,      12};
// The block's 25th unit is never part of the name.
constexpr NameReply kGetUserNameF6    {"GetUserName_F6",       50,   ReplyText::kUnits,      24};
constexpr NameReply kGetUserNameF8    {"GetUserName_F8",       48,   ReplyText::kUnits,      24};
constexpr NameReply kGetUserNameF3Coded{"GetUserName_F3",      48,   ReplyText::kCodedField, 24};
constexpr NameReply kGetUserNameF3F13 {"GetUserName_F3",       26,   ReplyText::kUnits,      13};
constexpr NameReply kGetUserNameF3    {"GetUserName_F3",       26,   ReplyText::kAnsiField,  0};

// UserNameBlocks of command 283: the number at byte 0, then the name.
//                                         built by                      size  number              fill                            text check
constexpr NameLayout kSetUserNameF0       {"SetUserName_F0",             108,  NumberField::kU16,  TextGlyph(12, 2, 8),            kNoTextCheck};
constexpr NameLayout kSetUserNameF5       {"SetUserName_F5",             108,  NumberField::kU16,  UnitsAt(12, 12),                kNoTextCheck};
constexpr NameLayout kSetUserNameF10      {"SetUserName_F10",            110,  NumberField::kU32,  TextGlyph(14, 4, 8),            kNoTextCheck};
constexpr NameLayout kSetUserNameF8       {"SetUserName_F8",             48,   NumberField::kNone, UnitsAt(0, 24),                 kNoTextCheck};
constexpr NameLayout kSetUserNameF9V0     {"SetUserName_F9V0",           52,   NumberField::kU32,  UnitsAt(4, 24),                 kNoTextCheck};
constexpr NameLayout kSetUserNameF6       {"SetUserName_F6",             448,  NumberField::kU32,  NameGlyphEx(64, 12, 4, 8, 24),  kTextCheck};
constexpr NameLayout kSetUserNameF9V1     {"SetUserName_F9V1",           448,  NumberField::kU32,  NameGlyphEx(64, 12, 4, 8, 24),  kNoTextCheck};
constexpr NameLayout kUserNameBlockPre274 {"UploadUserNameBlockPre274",  418,  NumberField::kU32,  NameGlyph(34, 8, 4, 24),        kNoTextCheck};
constexpr NameLayout kUserNameBlock422    {"UploadUserNameBlock",        422,  NumberField::kU32,  NameGlyphEx2(38, 12, 4, 8, 24), kTextCheck};
constexpr NameLayout kUserNameBlockCoded  {"UploadUserNameBlock",        56,   NumberField::kU32,  CodedFieldAt(8, 24),            kTextCheck};
constexpr NameLayout kUserNameBlock30     {"UploadUserNameBlock",        30,   NumberField::kU32,  UnitsAt(4, 12),                 kNoTextCheck};
// clang-format on
