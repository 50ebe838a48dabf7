#pragma once

#include <cstdint>

// The red of the texts of messages and progress dialogs: the dialog frame's red, deepened to read
// on the dialog background.
uint32_t messageTextColour();
