// A pseudo-terminal pair standing in for a serial line: the library opens the terminal side
// through a COM port number, the test writes to the other side.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PseudoTerminal {
 public:
  // Opens the pair and points COM port `port` at its terminal side.
  explicit PseudoTerminal(uint32_t port);
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool ok() const { return master_ >= 0; }
  const std::string& path() const { return path_; }
  bool Write(const std::vector<uint8_t>& bytes) const;
  // The terminal side's settings (read through the other side).
  bool Settings(struct termios* settings) const;
  // True when no one holds the terminal side: the test can open and lock it itself.
  bool TerminalSideFree() const;
  // Closes the test's side: the terminal side is hung up, as a line whose adapter is unplugged.
  void HangUp();

 private:
  uint32_t port_;
  int master_ = -1;
  std::string path_;
};
