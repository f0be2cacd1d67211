#include <clocale>

#include "tests/names/HostCharset.h"

HostCharset::HostCharset() : saved_(std::setlocale(LC_ALL, nullptr)) {
  // Without a UTF-8 locale the C locale's bytes are Latin-1 to the library.
  if (std::setlocale(LC_ALL, "C.UTF-8") != nullptr) {
    charset_ = NameCharset::kUtf8;
  } else {
    std::setlocale(LC_ALL, "C");
  }
}

HostCharset::~HostCharset() {
  std::setlocale(LC_ALL, saved_.c_str());
}
