#pragma once

#include <cstdint>

namespace k6200 {
class Stream;
}

// The 68-byte header of the WAV files the exporters write: RIFF, a WAVE_FORMAT_EXTENSIBLE format
// chunk with integer PCM and the data chunk's head. The samples follow it directly.
inline constexpr uint32_t kWavHeaderBytes = 68;

// The speakers a file with this many channels declares: one bit per channel where a usual layout
// exists (mono on the front centre, stereo, three front, quadraphonic), none for other counts.
uint32_t wavChannelMask(uint16_t channels);

// False when the stream fails; its error code tells why.
bool writeWavHeader(
    k6200::Stream& stream, uint16_t channels, uint32_t sampleRate, uint16_t bytesPerSample, uint32_t dataBytes);
