// The transport side of the device-link stand-in: each machine number's link, the selected
// number and the host's transfer callback.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "platform/DeviceLink.h"
#include "standins/RAVELCOM/LinkFrame.h"
#include "standins/RAVELCOM/TerminalLink.h"

class LinkTable {
 public:
  // Selecting is the one operation that every record fetch makes, millions of times a download:
  // a relaxed load, and a store only when the number changes, on a word that needs no table.
  static void Select(uint32_t machine) {
    if (selected_.load(std::memory_order_relaxed) != machine)
      selected_.store(machine, std::memory_order_relaxed);
  }
  static uint32_t Selected() { return selected_.load(std::memory_order_relaxed); }
  // The selected number's link, or null when it has none.
  std::shared_ptr<TerminalLink> SelectedLink();
  // Gives `machine` this link, closing any it had.
  void Attach(uint32_t machine, std::shared_ptr<TerminalLink> link);
  // Closes the number's link (ending any wait on it); nothing when it has none.
  void Close(uint32_t machine);
  // A number for a new peer-to-peer link: one that has no link, counting up from kFirstAssigned.
  uint32_t AssignNumber();

  void SetCallback(LinkTranseiveCallback callback, uint32_t userValue);
  BlockProgress Progress() const;

  static constexpr uint32_t kFirstAssigned = 0x10000;

 private:
  mutable std::mutex mutex_;
  std::map<uint32_t, std::shared_ptr<TerminalLink>> links_;
  static inline std::atomic<uint32_t> selected_{0};
  uint32_t nextAssigned_ = kFirstAssigned;
  BlockProgress progress_;
};

LinkTable& Links();
