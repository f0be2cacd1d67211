// A plain value that several threads may read and write at once: a host may ask for a machine
// number's last error on one thread while another thread's exchange stores it. Each access is a
// single atomic load or store with no ordering, as for a word-sized field on the hardware.
#pragma once

#include <atomic>

template <typename T>
class RelaxedValue {
 public:
  constexpr RelaxedValue(T value = T{}) : value_(value) {}
  RelaxedValue(const RelaxedValue&) = delete;
  RelaxedValue& operator=(const RelaxedValue&) = delete;

  operator T() const { return value_.load(std::memory_order_relaxed); }
  RelaxedValue& operator=(T value) {
    value_.store(value, std::memory_order_relaxed);
    return *this;
  }

 private:
  std::atomic<T> value_;
};
