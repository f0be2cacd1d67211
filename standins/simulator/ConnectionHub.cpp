/*
 * Serves the connections of all added endpoints with one watching thread and a pool of workers.
 * WatchLoop accepts connections and parks them; once one is readable, Dispatch queues it in
 * ready_, a worker in WorkLoop serves its frames until it is quiet, and returning_ carries it back
 * to the watcher. A connection has one owner at a time, so it is served without holding mutex_,
 * which guards the queues and flags the threads share. Add starts the watcher with the first
 * endpoint, and Remove ends all threads after the last.
 */
#include "standins/simulator/ConnectionHub.h"

#include <algorithm>

#include "standins/simulator/Session.h"
#include "standins/simulator/SimulatedTerminal.h"
#include "standins/simulator/SocketWait.h"

namespace {

// How long one wait of the watching thread lasts: the delay before it sees a connection given
// back, or a simulator being removed.
constexpr uint32_t kWatchSliceMs = 20;

}  // namespace

struct ConnectionHub::Connection {
  Endpoint* endpoint;
  std::unique_ptr<LinkChannel> channel;
  std::unique_ptr<Session> session;  // declared after the channel: it goes first
  LinkDeadline idleUntil;
};

ConnectionHub& ConnectionHub::Instance() {
  // Never destroyed, so that a simulator stopped as the program exits still finds it; its
  // threads end whenever no simulator listens.
  static ConnectionHub* hub = new ConnectionHub;
  return *hub;
}

bool ConnectionHub::Add(Endpoint& endpoint) {
  // Taken before mutex_, here as in Remove, and held to the end: an Add can't start the watcher
  // while a Remove is still joining the old one.
  std::lock_guard<std::mutex> lifecycle(lifecycle_);
  std::lock_guard<std::mutex> lock(mutex_);
  endpoint.stopping = false;
  endpoint.released = false;
  if (endpoints_.empty()) {
    // Still true from the Remove that ended the previous threads; the new watcher would return on
    // its first pass.
    stopping_ = false;
    if (!watcher_.Start([this] { WatchLoop(); })) return false;
  }
  endpoints_.push_back(&endpoint);
  return true;
}

void ConnectionHub::Remove(Endpoint& endpoint) {
  std::lock_guard<std::mutex> lifecycle(lifecycle_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // An endpoint that was never added, or is already removed, needs no work.
    if (std::find(endpoints_.begin(), endpoints_.end(), &endpoint) == endpoints_.end()) return;
    endpoint.stopping = true;
  }
  // Connections being served end at their next wait; idle ones are closed by the watcher.
  endpoint.terminal->EndConnections();
  std::vector<std::unique_ptr<SmallThread>> threads;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Both conditions matter: released means the watcher has left the listener out of its waits,
    // and open at 0 means that no connection is parked, queued or being served.
    done_.wait(lock, [&] { return endpoint.released && endpoint.open.load() == 0; });
    std::erase(endpoints_, &endpoint);
    if (!endpoints_.empty()) return;
    stopping_ = true;
    // Taken out under the lock but joined without it, because a worker needs mutex_ to wake up and
    // leave WorkLoop.
    threads.swap(workers_);
    work_.notify_all();
  }
  watcher_.Join();
  for (const std::unique_ptr<SmallThread>& thread : threads) {
    thread->Join();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  idleWorkers_ = 0;
  returning_.clear();
}

void ConnectionHub::Dispatch(ConnectionPtr connection) {
  ready_.push_back(std::move(connection));
  // ready_ already contains the new connection. With two queued and one idle worker, 2 > 1 starts
  // another thread. If that start fails while other workers exist, the connection stays queued
  // until one of them is free.
  if (ready_.size() > idleWorkers_) {
    auto worker = std::make_unique<SmallThread>();
    if (worker->Start([this] { WorkLoop(); })) workers_.push_back(std::move(worker));
  }
  if (workers_.empty()) {
    // No thread to be had: the connection cannot be served.
    ConnectionPtr dropped = std::move(ready_.back());
    ready_.pop_back();
    dropped->endpoint->open.fetch_sub(1);
    done_.notify_all();
    return;
  }
  work_.notify_one();
}

void ConnectionHub::Close(ConnectionPtr connection) {
  Endpoint* endpoint = connection->endpoint;
  // Destroyed before the count falls: at 0 Remove may return, and its caller may then close the
  // listener. The endpoint is touched only under mutex_, which Remove needs before it can see the
  // count.
  connection.reset();
  std::lock_guard<std::mutex> lock(mutex_);
  endpoint->open.fetch_sub(1);
  done_.notify_all();
}

void ConnectionHub::WatchLoop() {
  std::vector<ConnectionPtr> parked;  // this thread's own
  std::vector<Endpoint*> listening;
  std::vector<intptr_t> handles;
  std::vector<uint8_t> ready;
  for (;;) {
    std::vector<ConnectionPtr> closing;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
      for (ConnectionPtr& connection : returning_) {
        parked.push_back(std::move(connection));
      }
      returning_.clear();
      listening.clear();
      for (Endpoint* endpoint : endpoints_) {
        if (!endpoint->stopping) {
          // This point lies between two waits, so a stopping endpoint can be dropped here without
          // its listener being in use.
          listening.push_back(endpoint);
        } else if (!endpoint->released) {
          endpoint->released = true;  // left out of the waits from now on
          done_.notify_all();
        }
      }
      // Idle connections that were ended, timed out or belong to a simulator being removed.
      const LinkDeadline now = LinkClock::now();
      for (ConnectionPtr& connection : parked) {
        if (connection->endpoint->stopping || connection->session->Ended() ||
            now >= connection->idleUntil) {
          closing.push_back(std::move(connection));
        }
      }
    }
    // Moving a connection out leaves a null pointer behind, so this drops exactly those handed to
    // closing.
    std::erase(parked, nullptr);
    // Done after the block above has released mutex_, since Close locks it itself.
    for (ConnectionPtr& connection : closing) {
      Close(std::move(connection));
    }

    // Listeners come first and parked connections after them, in the order of their vectors; the
    // loops after the wait rely on the same positions.
    handles.clear();
    for (Endpoint* endpoint : listening) {
      handles.push_back(endpoint->listener->PollHandle());
    }
    for (const ConnectionPtr& connection : parked) {
      handles.push_back(connection->channel->PollHandle());
    }
    ready.assign(handles.size(), 0);
    WaitForReadable(handles.data(), handles.size(), ready.data(), kWatchSliceMs);

    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = 0; i < listening.size(); ++i) {
      Endpoint* endpoint = listening[i];
      // Remove may have marked the endpoint during the wait. Accepting nothing more for it lets
      // its open count reach 0.
      if (ready[i] == 0 || endpoint->stopping) continue;
      while (std::unique_ptr<LinkChannel> channel = endpoint->listener->Accept(LinkClock::now())) {
        auto connection = std::make_unique<Connection>();
        connection->endpoint = endpoint;
        connection->channel = std::move(channel);
        connection->session = std::make_unique<Session>(*endpoint->terminal, *connection->channel);
        connection->idleUntil = DeadlineAfter(endpoint->idleMs);
        endpoint->accepted.fetch_add(1);
        endpoint->open.fetch_add(1);
        parked.push_back(std::move(connection));
      }
    }
    for (size_t i = 0; i < parked.size(); ++i) {
      const size_t at = listening.size() + i;
      // Connections accepted just above have no entry in ready yet. With 2 listeners and 3 parked
      // connections ready has 5 entries; a new one becomes parked[3], at is 5, and it waits for
      // the next pass.
      if (at < ready.size() && ready[at] != 0) Dispatch(std::move(parked[i]));
    }
    std::erase(parked, nullptr);
  }
}

void ConnectionHub::WorkLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ++idleWorkers_;
    work_.wait(lock, [&] { return stopping_ || !ready_.empty(); });
    --idleWorkers_;
    // A stop does not discard queued work: a worker leaves only when ready_ is empty.
    if (ready_.empty()) return;  // the hub stops
    ConnectionPtr connection = std::move(ready_.front());
    ready_.pop_front();
    // Serving may take long, and the watcher and the other workers need mutex_ meanwhile. This
    // thread alone holds the connection now.
    lock.unlock();
    const SimulatedTerminal& terminal = *connection->endpoint->terminal;
    ServeOutcome outcome;
    do {
      outcome = terminal.ServeFrame(*connection->session, kLingerMs);
    } while (outcome == ServeOutcome::kServed);
    if (outcome == ServeOutcome::kEnded) {
      Close(std::move(connection));
      lock.lock();
      continue;
    }
    lock.lock();
    // The idle time starts anew each time a connection goes quiet, not when it was accepted.
    connection->idleUntil = DeadlineAfter(connection->endpoint->idleMs);
    returning_.push_back(std::move(connection));
  }
}
