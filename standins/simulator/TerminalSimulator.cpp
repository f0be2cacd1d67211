#include "standins/simulator/TerminalSimulator.h"

bool TerminalSimulator::Start(uint16_t port) {
  if (!terminal_.Valid() || listener_) return false;
  listener_ = ListenTcpLoopback(port);
  if (!listener_) return false;
  port_ = listener_->Port();
  stopping_.store(false);
  if (!acceptThread_.Start([this] { AcceptLoop(); })) {
    listener_.reset();
    return false;
  }
  return true;
}

uint32_t TerminalSimulator::Serving() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<uint32_t>(connections_.size()) - finished_;
}

void TerminalSimulator::AcceptLoop() {
  while (!stopping_.load()) {
    std::unique_ptr<LinkChannel> accepted = listener_->Accept(DeadlineAfter(200));
    std::lock_guard<std::mutex> lock(mutex_);
    ReapFinished();
    if (!accepted) continue;
    if (stopping_.load()) break;
    accepted_.fetch_add(1);
    Connection& connection = connections_.emplace_back();
    connection.channel = std::move(accepted);
    Connection* mine = &connection;
    const bool started = connection.thread.Start([this, mine] {
      terminal_.Serve(*mine->channel, kIdleMs);
      mine->channel->Shutdown();
      std::lock_guard<std::mutex> done(mutex_);
      mine->channel.reset();
      mine->finished = true;
      ++finished_;
    });
    if (!started) connections_.pop_back();  // no thread to be had: the connection is closed
  }
}

// Joins the connection threads that have ended (called with mutex_ held; an ended thread has
// released it for good).
void TerminalSimulator::ReapFinished() {
  if (finished_ == 0) return;
  for (auto it = connections_.begin(); it != connections_.end();) {
    if (it->finished) {
      it->thread.Join();
      it = connections_.erase(it);
    } else {
      ++it;
    }
  }
  finished_ = 0;
}

void TerminalSimulator::Stop() {
  if (!listener_) return;
  stopping_.store(true);
  listener_->Shutdown();
  acceptThread_.Join();
  {
    // A connection whose thread has not begun to serve yet is shut here; the others also by
    // the terminal, which ends their holds.
    std::lock_guard<std::mutex> lock(mutex_);
    for (Connection& connection : connections_) {
      if (connection.channel) connection.channel->Shutdown();
    }
  }
  terminal_.EndConnections();
  // The accept thread is gone, so the list changes no more; the threads need mutex_ to end.
  for (Connection& connection : connections_) {
    connection.thread.Join();
  }
  connections_.clear();
  finished_ = 0;
  listener_.reset();
}
