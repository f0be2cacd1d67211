// The tests link the library's objects directly, so they run its load and unload themselves.
#include <gtest/gtest.h>

#include "library/Application.h"
#include "tests/support/DebugCapture.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!LibraryLoad()) return 2;
  InstallDebugCapture();
  const int result = RUN_ALL_TESTS();
  LibraryUnload();
  return result;
}
