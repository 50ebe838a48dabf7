/*
 * Reads and sets the playback switch of a loudspeaker control through ALSA's simple mixer
 * interface. Each call opens its own mixer, loads its elements, picks one and closes the mixer on
 * return, so no state is kept between calls. The element pointer belongs to the open mixer and
 * must not outlive it.
 */
#include "device/audio/SpeakerMute.h"

#include <alsa/asoundlib.h>

#include <memory>

namespace {

struct MixerCloser {
    void operator()(snd_mixer_t* mixer) const { snd_mixer_close(mixer); }
};
using Mixer = std::unique_ptr<snd_mixer_t, MixerCloser>;

// The loudspeaker's element with a playback switch of the device's mixer, or an error.
int openSpeaker(const std::string& device, Mixer& mixer, snd_mixer_elem_t*& element)
{
    snd_mixer_t* handle = nullptr;
    int result = snd_mixer_open(&handle, 0);
    if (result < 0) {
        return result;
    }
    // Owned from here on, so that each later error return closes the mixer.
    mixer.reset(handle);
    if ((result = snd_mixer_attach(handle, device.c_str())) < 0
        || (result = snd_mixer_selem_register(handle, nullptr, nullptr)) < 0 || (result = snd_mixer_load(handle)) < 0) {
        return result;
    }
    // The order is the preference. An element that exists but has no playback switch is passed
    // over too.
    for (const char* name : { "Speaker", "Master" }) {
        snd_mixer_selem_id_t* id = nullptr;
        snd_mixer_selem_id_alloca(&id);
        snd_mixer_selem_id_set_name(id, name);
        element = snd_mixer_find_selem(handle, id);
        if (element != nullptr && snd_mixer_selem_has_playback_switch(element)) {
            return 0;
        }
    }
    return -ENOENT;
}

} // namespace

int getSpeakerMute(const std::string& device, bool& muted)
{
    Mixer mixer;
    snd_mixer_elem_t* element = nullptr;
    int result = openSpeaker(device, mixer, element);
    if (result < 0) {
        return result;
    }
    int on = 0;
    // Reads one channel only, while setSpeakerMute() switches them all. The caller's value is
    // written only after this has succeeded.
    result = snd_mixer_selem_get_playback_switch(element, SND_MIXER_SCHN_MONO, &on);
    if (result < 0) {
        return result;
    }
    // The switch is on while the line plays.
    muted = on == 0;
    return 0;
}

int setSpeakerMute(const std::string& device, bool muted)
{
    Mixer mixer;
    snd_mixer_elem_t* element = nullptr;
    const int result = openSpeaker(device, mixer, element);
    if (result < 0) {
        return result;
    }
    return snd_mixer_selem_set_playback_switch_all(element, muted ? 0 : 1);
}
