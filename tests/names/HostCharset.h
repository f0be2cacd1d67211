// The host's ANSI code pages for the end-to-end name tests, and the character set that the
// simulated terminal's ANSI name fields must then use so that the host reads them back: on Linux
// the test sets the process locale to C.UTF-8 (UTF-8 both ways; restored afterwards), on Windows
// the system code page stays as it is (1252 under a default Wine: Latin-1 letters only).
#pragma once

#include <string>

#include "standins/simulator/NameOptions.h"

class HostCharset {
 public:
  HostCharset();
  ~HostCharset();
  HostCharset(const HostCharset&) = delete;
  HostCharset& operator=(const HostCharset&) = delete;

  NameCharset charset() const { return charset_; }

 private:
  NameCharset charset_ = NameCharset::kLatin1;
  std::string saved_;
};
