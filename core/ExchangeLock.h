// The device-link library has one selected machine number for the whole process, and an
// exchange is a sequence of link calls (select, send, receive...). Two threads whose sequences
// interleave would swap terminals: one thread's receive would read the other terminal's reply or
// records. So every exchange, connect, disconnect and record fetch holds this one process-wide
// lock from its selection to its last link call; the record lists and buffers of the contexts
// are used under it too.
//
// Taking it uncontended is one atomic compare-and-swap, giving it back a plain store: a record
// fetch takes it for every record. A waiter blocks (an exchange may take seconds). The lock is not
// recursive: code that runs inside a held lock receives the holder as an argument (`const
// ExchangeLock&`), and a debug build stops at once when a thread would take it twice.
#pragma once

class ExchangeLock {
 public:
  ExchangeLock();
  ~ExchangeLock();
  ExchangeLock(const ExchangeLock&) = delete;
  ExchangeLock& operator=(const ExchangeLock&) = delete;
};
