#pragma once

// The mute switch of the loudspeaker line of the first sound card: its "Speaker" control, or
// "Master" where the card has none. Results are 0 or a negative system error number; a failure
// leaves the output as it was.
int getSpeakerMute(bool& muted);
int setSpeakerMute(bool muted);
