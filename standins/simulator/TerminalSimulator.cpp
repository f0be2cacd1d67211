#include "standins/simulator/TerminalSimulator.h"

#include <algorithm>

bool TerminalSimulator::Start(uint16_t port) {
  if (!terminal_.Valid() || listener_) return false;
  listener_ = ListenTcpLoopback(port);
  if (!listener_) return false;
  port_ = listener_->Port();
  stopping_.store(false);
  acceptThread_ = std::thread([this] { AcceptLoop(); });
  return true;
}

void TerminalSimulator::AcceptLoop() {
  while (!stopping_.load()) {
    std::unique_ptr<LinkChannel> accepted = listener_->Accept(DeadlineAfter(200));
    if (!accepted) continue;
    std::shared_ptr<LinkChannel> channel(std::move(accepted));
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_.load()) break;
    accepted_.fetch_add(1);
    ReapFinished();
    channels_.push_back(channel);
    connections_.emplace_back([this, channel] {
      terminal_.Serve(*channel, kIdleMs);
      channel->Shutdown();
      std::lock_guard<std::mutex> done(mutex_);
      std::erase(channels_, channel);  // the last owner closes it as the thread ends
      finished_.push_back(std::this_thread::get_id());
    });
  }
}

// Joins the connection threads that have ended (called with mutex_ held; an ended thread has
// released it for good).
void TerminalSimulator::ReapFinished() {
  for (const std::thread::id id : finished_) {
    auto it = std::find_if(connections_.begin(), connections_.end(),
                           [&](const std::thread& t) { return t.get_id() == id; });
    if (it == connections_.end()) continue;
    it->join();
    connections_.erase(it);
  }
  finished_.clear();
}

void TerminalSimulator::Stop() {
  if (!listener_) return;
  stopping_.store(true);
  listener_->Shutdown();
  if (acceptThread_.joinable()) acceptThread_.join();
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::shared_ptr<LinkChannel>& channel : channels_)
      channel->Shutdown();
    threads.swap(connections_);
  }
  for (std::thread& thread : threads)
    thread.join();
  channels_.clear();
  finished_.clear();
  listener_.reset();
}
