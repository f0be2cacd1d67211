// The company-name and department-name blocks: the reply blocks of commands 284 and 293 and the
// blocks of commands 285 and 294, in each family's form.
#pragma once

#include "names/NameLayout.h"

// clang-format off
// Company-name reply blocks of command 284.
//                                      read by                 size  text                   units
constexpr NameReply kGetCompanyNameF0   {"GetCompanyName_F0",   22,   ReplyText::kAnsiField, 0};
constexpr NameReply kGetCompanyNameF5   {"GetCompanyName_F5",   32,   ReplyText::kUnits,     16};

// CompanyNameBlocks of command 285. Family 0's form carries the mode at byte 0: mode 1 the
// glyph record of the name, mode 0 nothing else whatever the name. Family 5's form carries no
// mode.
//                                            built by                size  number              fill                  text check
constexpr NameLayout kSetCompanyNameF0Mode0   {"SetCompanyName_F0",   264,  NumberField::kU16,  Nothing(),            kNoTextCheck};
constexpr NameLayout kSetCompanyNameF0Mode1   {"SetCompanyName_F0",   264,  NumberField::kU16,  TextGlyph(24, 2, 20), kNoTextCheck};
constexpr NameLayout kSetCompanyNameF5        {"SetCompanyName_F5",   64,   NumberField::kNone, UnitsAt(0, 32),       kNoTextCheck};

// Department-name reply blocks of command 293.
//                                       read by                size  text                   units
constexpr NameReply kGetDepartNameF0F13  {"GetDepartName_F0",   26,   ReplyText::kUnits,     13};
constexpr NameReply kGetDepartNameF0     {"GetDepartName_F0",   26,   ReplyText::kAnsiField, 0};
constexpr NameReply kGetDepartNameF8     {"GetDepartName_F8",   24,   ReplyText::kUnits,     12};

// DepartNameBlocks of command 294; the first four bytes stay zero in every form.
//                                            built by                         size  number              fill                            text check
constexpr NameLayout kDepartNameBlockPre274   {"UploadDepartNameBlockPre274",  418,  NumberField::kNone, NameGlyph(34, 8, 4, 24),        kNoTextCheck};
constexpr NameLayout kDepartNameBlock422      {"UploadDepartNameBlock",        422,  NumberField::kNone, NameGlyphEx2(38, 12, 4, 8, 24), kTextCheck};
constexpr NameLayout kDepartNameBlock30       {"UploadDepartNameBlock",        30,   NumberField::kNone, UnitsAt(4, 12),                 kNoTextCheck};
constexpr NameLayout kSetDepartNameF8         {"SetDepartName_F8",             24,   NumberField::kNone, UnitsAt(0, 12),                 kNoTextCheck};
// clang-format on
