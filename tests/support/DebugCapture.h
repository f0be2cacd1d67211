// Collects the library's debug messages for the tests.
#pragma once

#include <string>
#include <vector>

void InstallDebugCapture();
void ClearDebugMessages();
// The messages since the last clear, as ASCII.
std::vector<std::string> DebugMessages();
