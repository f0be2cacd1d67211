/*
 * Registers NameState as a part of the terminal's state.
 */
#include "standins/simulator/NameState.h"

#include "standins/simulator/TerminalState.h"

namespace {

const RegisteredState<NameState> kNameState;

}  // namespace
