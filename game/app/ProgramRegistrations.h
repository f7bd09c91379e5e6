#pragma once

// The program's own registrars: the trees T_Fighter, T_FighterMissile and
// T_WingDrone, in that order. They run during the program's static
// initialisation, after the behaviours library has registered the same
// classes, so at start-up they change nothing.
void RegisterProgramClasses();
