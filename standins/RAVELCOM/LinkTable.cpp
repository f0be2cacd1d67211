/*
 * Keeps one link per machine number and hands out shared ownership, so a caller still using a link
 * keeps the object alive after Close or Attach removes it. The mutex guards the map, the number
 * counter and the callback, while the selected number is a separate atomic. Links are shut down
 * only after the mutex is released, so a slow shutdown doesn't hold up other callers.
 */
#include "standins/RAVELCOM/LinkTable.h"

LinkTable& Links() {
  static LinkTable* table = new LinkTable;  // outlives every caller, including unload-time calls
  return *table;
}

std::shared_ptr<TerminalLink> LinkTable::SelectedLink() {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = links_.find(selected_.load(std::memory_order_relaxed));
  return it == links_.end() ? nullptr : it->second;
}

void LinkTable::Attach(uint32_t machine, std::shared_ptr<TerminalLink> link) {
  std::shared_ptr<TerminalLink> old;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::shared_ptr<TerminalLink>& slot = links_[machine];
    old = std::move(slot);
    slot = std::move(link);
  }
  if (old) old->Shutdown();
}

void LinkTable::Close(uint32_t machine) {
  std::shared_ptr<TerminalLink> old;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = links_.find(machine);
    if (it == links_.end()) return;
    old = std::move(it->second);
    links_.erase(it);
  }
  old->Shutdown();
}

uint32_t LinkTable::AssignNumber() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (;;) {
    const uint32_t number = nextAssigned_++;
    // After 0xFFFFFFFF the counter wraps to 0 and restarts at 0x10000, where the search skips
    // numbers still in use.
    if (nextAssigned_ == 0) nextAssigned_ = kFirstAssigned;
    if (number != 0 && links_.find(number) == links_.end()) return number;
  }
}

void LinkTable::SetCallback(LinkTranseiveCallback callback, uint32_t userValue) {
  std::lock_guard<std::mutex> lock(mutex_);
  progress_ = BlockProgress{callback, userValue};
}

BlockProgress LinkTable::Progress() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return progress_;
}
