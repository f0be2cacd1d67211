// The copy of every user's enrolment data from one connected terminal to another, as a host
// writes it with the library's exports alone: the source's user-id list, then each piece of
// each user read from the source and written to the target with the user's privilege.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Called after each user: the users done so far (copied or not) and the users in all.
using UserCopyProgress = void (*)(void* context, uint32_t done, uint32_t total);

struct UserCopyReport {
  bool listed = false;  // the source's user-id list was read
  std::string failure;  // why the copy stopped early or did not start ("" when it did not)
  uint32_t usersListed = 0;
  uint32_t usersCopied = 0;
  uint32_t piecesCopied = 0;
  uint64_t bytesCopied = 0;
  // The users not copied, by enrolment number, ascending; a user of which some pieces were
  // written before the failure is among them and also in `partlyWritten`.
  std::vector<uint32_t> notCopied;
  std::vector<uint32_t> partlyWritten;
};

// Copies every user of the terminal connected as `source` to the one connected as `target`. A
// failure of one piece leaves that user not copied and the copy goes on; a lost link to either
// terminal ends it, and every user not yet copied is reported.
UserCopyReport CopyUsers(uint32_t source, uint32_t target, UserCopyProgress progress = nullptr,
                         void* progressContext = nullptr);
