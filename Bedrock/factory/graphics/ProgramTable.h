#pragma once

// The files of one program; a null geometry file means a two-stage program.
class ProgramFiles
{
public:
    const char*         name;
    const char*         vertex;
    const char*         geometry;
    const char*         fragment;
    bool                transformFeedback;
};

// The renderer's programs in the order set-up builds them.
extern const ProgramFiles PROGRAM_FILES[21];
