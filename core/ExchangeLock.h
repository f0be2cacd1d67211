// The device-link library has one selected machine number for the whole process, and an
// exchange is a sequence of link calls (select, send, receive...). Two threads whose sequences
// interleave would swap terminals: one thread's receive would read the other terminal's reply or
// records. So every exchange, connect, disconnect and record fetch holds this one process-wide
// lock from its selection to its last link call. A thread may take it again while it holds it.
#pragma once

#include <mutex>

class ExchangeLock {
 public:
  ExchangeLock();
  ExchangeLock(const ExchangeLock&) = delete;
  ExchangeLock& operator=(const ExchangeLock&) = delete;

 private:
  std::unique_lock<std::recursive_mutex> lock_;
};
