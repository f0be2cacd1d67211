// The names' options.
#include <cstring>

#include "standins/simulator/OptionTable.h"

namespace {

// The match is exact and case-sensitive, so "UTF-8" is refused. A refused value leaves the
// configured character set as it was.
bool ApplyNameCharset(const char* value, TerminalConfig& config) {
  if (std::strcmp(value, "latin1") == 0) {
    config.names.charset = NameCharset::kLatin1;
  } else if (std::strcmp(value, "utf-8") == 0) {
    config.names.charset = NameCharset::kUtf8;
  } else {
    return false;
  }
  return true;
}

const OptionRow kRows[] = {
    {"--name-charset", "latin1|utf-8",
     "the character set of the ANSI name fields (default latin1), the host's system code page",
     ApplyNameCharset},
};

const OptionRows kNameOptions("names", kRows);

}  // namespace
