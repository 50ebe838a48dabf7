#pragma once

#include <string>

// The mute switch of the loudspeaker line of the ALSA device the sound is played on ("default":
// the machine's sound system): its "Speaker" control, or "Master" where it has none. Results are 0
// or a negative system error number; a failure leaves the output as it was.
int getSpeakerMute(const std::string& device, bool& muted);
int setSpeakerMute(const std::string& device, bool muted);
