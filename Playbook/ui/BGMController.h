#pragma once

#include "runtime/Monobehaviour.h"

#include <string>
#include <vector>

// A scene's music: named tracks, played by their index in "BGM".
class BGMController : public Monobehaviour
{
public:
    BGMController();
    // The copy's variables are its own.
    BGMController(const BGMController& other);

    Component*               GetClass() override;
    Component*               Clone() override;
                             ~BGMController() override;

    // Plays track's sound; a number outside the list does nothing.
    void                     AddTrack(int track, float volume, bool loop);

    std::vector<std::string> BGM;
    std::vector<int>         playTrackNumber;
    std::vector<float>       tracksVolume;

private:
    void                     Reflect();
};
