// The threads that serve every TerminalSimulator of the process. One thread watches every
// listener and every idle connection at once (SocketWait.h); a pool of small threads serves
// the connections that have something to say, each until it has been quiet for a moment, and
// then gives it back. An idle connection so costs its socket and a few hundred bytes rather
// than a thread: under Wine a thread takes about 2 MiB of address space whatever stack it asks
// for, so a 32-bit host could not otherwise hold a thousand connections to in-process
// simulators. The threads run while at least one simulator listens.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "standins/channel/LinkChannel.h"
#include "standins/simulator/SmallThread.h"

class SimulatedTerminal;
class Session;

class ConnectionHub {
 public:
  // One listening simulator: kept by its TerminalSimulator, served while it is added.
  struct Endpoint {
    const SimulatedTerminal* terminal = nullptr;
    std::unique_ptr<LinkListener> listener;
    uint32_t idleMs = 0;                // an idle connection is closed after this long
    std::atomic<uint32_t> accepted{0};  // connections accepted so far
    std::atomic<uint32_t> open{0};      // connections not yet closed
    bool stopping = false;              // under the hub's lock
    bool released = false;              // the watching thread no longer uses the listener
  };

  // A connection served busy for this long after its last frame before it is given back.
  static constexpr uint32_t kLingerMs = 50;

  static ConnectionHub& Instance();

  // Serves `endpoint` (its terminal, listener and idle time set) until Remove. False when the
  // hub's threads cannot be started.
  bool Add(Endpoint& endpoint);
  // Closes every connection of `endpoint` and waits until none is served and the listener is
  // no longer watched; the caller may then close the listener.
  void Remove(Endpoint& endpoint);

 private:
  struct Connection;
  using ConnectionPtr = std::unique_ptr<Connection>;

  void WatchLoop();
  void WorkLoop();
  void Dispatch(ConnectionPtr connection);  // with mutex_ held
  void Close(ConnectionPtr connection);     // without mutex_ held

  std::mutex lifecycle_;  // Add and Remove, one at a time
  std::mutex mutex_;
  std::condition_variable work_;  // a connection is ready, or the hub stops
  std::condition_variable done_;  // a connection closed, or a listener was released
  std::vector<Endpoint*> endpoints_;
  std::deque<ConnectionPtr> ready_;       // connections with something to say
  std::vector<ConnectionPtr> returning_;  // quiet again, back to the watching thread
  std::vector<std::unique_ptr<SmallThread>> workers_;
  uint32_t idleWorkers_ = 0;
  bool stopping_ = false;
  SmallThread watcher_;
};
