#pragma once

#include "runtime/Monobehaviour.h"

#include <string>
#include <vector>

// A scene's music: named tracks, played by their index in "BGM". On the
// first frame the tracks of "playTrackNumber" start (unless "loadStart" is
// off) and take their volumes from "tracksVolume", by position. A track
// number outside "BGM" makes any call do nothing.
class BGMController : public Monobehaviour
{
public:
    BGMController();
    // The copy's variables are its own.
    BGMController(const BGMController& other);

    Component*               GetClass() override;
    Component*               Clone() override;
                             ~BGMController() override;

    void                     Update() override;

    // Plays track; the listed tracks stay as they are.
    void                     AddTrack(int track, float volume, bool loop);
    // Stops the listed tracks, then plays track looping: the list is [track].
    void                     SwitchTrack(int track, float volume);
    void                     StopTrack(int track);
    void                     SetTrackVol(int track, float volume);
    bool                     HasTrack(int track) const;

    std::vector<std::string> BGM;
    std::vector<int>         playTrackNumber;
    std::vector<float>       tracksVolume;
    bool                     loadStart = true;
    bool                     startPending = true;
    bool                     volumesApplied = false;

private:
    void                     Reflect();
};
