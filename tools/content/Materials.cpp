#include "Content.h"

#include "ContentBuilder.h"

// Surfaces of the models, each on one albedo texture of images/DDS.
void BuildMaterials(ContentBuilder& builder)
{
    builder.SaveMaterial("ShipHull", "Hull_albedo", 0.8f, 0.35f);
    builder.SaveMaterial("FighterHull", "Fighter_albedo", 0.6f, 0.45f);
    builder.SaveMaterial("MissileMetal", "Metal_albedo", 0.9f, 0.3f);
    builder.SaveMaterial("AsteroidRock", "Rock_albedo", 0.05f, 0.9f);
    builder.SaveMaterial("BarrelPaint", "Barrel_albedo", 0.3f, 0.6f);
    builder.SaveMaterial("HangarMetal", "Hangar_albedo", 0.7f, 0.5f);
    // The bolts glow in their texture's colour, unlit and brighter than any
    // lit surface, whatever lights the stage has.
    builder.SaveGlowMaterial("EnemyLaser", "Laser_albedo", MathLib::ZVector4(4.0f, 4.0f, 4.0f, 0.9f));
    builder.SaveGlowMaterial("PlayerLaser", "PlayerLaser_albedo", MathLib::ZVector4(4.0f, 4.0f, 4.0f, 0.9f));
    // A fighter's shield shell, faint; its flash and pulse move the opacity.
    builder.SaveGlowMaterial("ShieldGlow", "PlayerLaser_albedo", MathLib::ZVector4(0.8f, 1.6f, 3.0f, 0.3f));
    // The shock ball of a fighter's death.
    builder.SaveGlowMaterial("BlastGlow", "Laser_albedo", MathLib::ZVector4(3.0f, 1.4f, 0.4f, 0.5f));
}
