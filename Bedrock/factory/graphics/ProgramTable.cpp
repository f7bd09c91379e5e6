/*
 * Ties each shader program's name to the source files of its stages and says whether it uses
 * transform feedback. It is constant data; the post-processing passes and the sky pass select
 * their programs by these names, so a renamed row has to be renamed there too, letter case
 * included.
 */
#include "factory/graphics/ProgramTable.h"

const ProgramFiles PROGRAM_FILES[21] =
{
    { "fxaa",               "../shaders/blur.vs",           nullptr, "../shaders/fxaa.fs",          false },
    { "debug",              "../shaders/blur.vs",           nullptr, "../shaders/debug.fs",         false },
    { "ghost",              "../shaders/blur.vs",           nullptr, "../shaders/ghost.fs",         false },
    { "blur",               "../shaders/blur.vs",           nullptr, "../shaders/blur.fs",          false },
    { "lightVol",           "../shaders/lightVol.vs",       nullptr, "../shaders/lightVol.fs",      false },
    { "skyBox",             "../shaders/new_skybox.vs",     nullptr, "../shaders/new_skybox.fs",    false },
    { "deferredLight",      "../shaders/deferred_light.vs", nullptr, "../shaders/pbrFrag.fs",       false },
    { "shadowMap",          "../shaders/shadowMap.vs",      nullptr, "../shaders/shadowMap.fs",     false },
    { "deferredGeom",       "../shaders/deferred_geom.vs",  nullptr, "../shaders/deferred_geom.fs", false },
    { "deferredGeom2",      "../shaders/deferred_geom.vs",  nullptr, "../shaders/deferred_geomVar.fs", false },
    { "drawLines",          "../shaders/draw_line.vs",      nullptr, "../shaders/draw_line.fs",     false },
    { "deferredGeomHeight", "../shaders/deferred_geom.vs",  nullptr, "../shaders/d_geom_parallax.fs", false },
    { "texture",            "../shaders/textureVert.vs",    nullptr, "../shaders/textureFrag.fs",   false },
    { "anim",               "../shaders/NewSkin.vs",        nullptr, "../shaders/deferred_geomVar.fs", false },
    { "text",               "../shaders/textVert.vs",       nullptr, "../shaders/textFrag.fs",      false },
    { "particle",           "../shaders/ps_update.vs",      "../shaders/ps_update.gs", "../shaders/ps_update.fs", true },
    { "billboard",          "../shaders/billboard.vs",      "../shaders/billboard.gs", "../shaders/billboard.fs", false },
    { "instance",           "../shaders/NewSkinInstance.vs", nullptr, "../shaders/deferred_geomVar.fs", false },
    { "trail",              "../shaders/Trail.vs",          nullptr, "../shaders/Trail.fs",         false },
    { "Trans",              "../shaders/Trans.vs",          nullptr, "../shaders/Trans.fs",         false },
    { "Copy",               "../shaders/blur.vs",           nullptr, "../shaders/Copy.fs",          false },
};
