// The commands a simulated terminal answers: a table of handlers by command code, to which each
// subsystem contributes its rows from a file of its own:
//
//   namespace {
//   bool Status(Session& session, const TerminalCommand& command) { ... }
//   const CommandRow kRows[] = {{262, Status}, {263, Read}};
//   const CommandRows kLogCommands(kRows);
//   }  // namespace
//
// The rows register themselves before main runs. A code that two files register ends the
// program at its start, naming the code. A command that no row answers is refused (status 0).
#pragma once

#include <cstddef>
#include <cstdint>

class Session;

struct TerminalCommand {
  uint32_t code;
  uint32_t p1;
  uint32_t p2;
  uint32_t previousCode;  // the command before this one on the connection (0: none)
};

// Answers `command` on `session`: receives the blocks that follow it and sends the replies
// and blocks of the answer. Returns whether the connection goes on: false once a block did
// not move, after a fault, or when the terminal goes away.
using CommandHandler = bool (*)(Session& session, const TerminalCommand& command);

struct CommandRow {
  uint32_t code;
  CommandHandler handler;
};

// A subsystem's rows. Defined at namespace scope.
class CommandRows {
 public:
  template <size_t N>
  explicit CommandRows(const CommandRow (&rows)[N]) : CommandRows(rows, N) {}
  CommandRows(const CommandRow* rows, size_t count);
};

// The handler of `code`, or null when no file registered one.
CommandHandler FindCommand(uint32_t code);
