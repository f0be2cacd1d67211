#include <windows.h>

#include "tests/names/HostCharset.h"

// Any code page but UTF-8 is taken for Latin-1 letters: the tests then use only those that the
// Western code pages share with it.
HostCharset::HostCharset() {
  charset_ = GetACP() == CP_UTF8 ? NameCharset::kUtf8 : NameCharset::kLatin1;
}

HostCharset::~HostCharset() = default;
