#include "core/ExchangeLock.h"

namespace {
std::recursive_mutex exchangeMutex;
}  // namespace

ExchangeLock::ExchangeLock() : lock_(exchangeMutex) {}
