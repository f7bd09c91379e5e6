#pragma once

#include <cstdint>

// The sound layer the engine plays through: a system, its sounds, channels
// and the master channel group. Every call reports a Result; callers that do
// not care may ignore it, and a failed call changes nothing.
namespace audio
{

enum class Result
{
    Ok,
    InvalidHandle,    // a null or finished channel, a released sound
    InvalidParam,
    NotReady,         // the system has no output yet
    NoDriver,
    NoFreeVoice,
    Needs3D,          // a 3D call on a 2D channel
    FileNotFound,
    FileUnreadable,
    FileNotVorbis,
    FileDamaged,
    FileUnsupported,  // more than two channels
    OutputFailed,
};

const char* ResultText(Result result);

// Left-handed like the game's world: +x right, +y up, +z forward.
struct Vector
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Sound modes; a SetMode call changes only the groups it names.
enum Mode : unsigned
{
    ModeDefault    = 0,
    ModeLoopOff    = 1 << 0,
    ModeLoopNormal = 1 << 1,
    Mode2D         = 1 << 3,
    Mode3D         = 1 << 4,
};

// Output sample frames since the system started.
using Clock = uint64_t;

}
