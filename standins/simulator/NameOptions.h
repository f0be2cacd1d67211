// The names' options of a simulated terminal: the character set of its ANSI name fields (the
// forms of the families that read names as fixed-width ANSI text), which a host reads with its
// system code page.
#pragma once

#include <cstdint>

enum class NameCharset : uint8_t {
  kLatin1,  // one byte a character, U+0000 to U+00FF; others become '?'
  kUtf8,
};

struct NameOptions {
  NameCharset charset = NameCharset::kLatin1;
};
