#pragma once

class ContentBuilder;
class GameObject;

// The game's content in the order it is made: materials first (prefabs take
// them), prefabs next (scenes place their instances), then the scenes.
void BuildMaterials(ContentBuilder& builder);
void BuildPrefabs(ContentBuilder& builder);
void BuildMainMenu(ContentBuilder& builder);
void BuildPauseMenu(ContentBuilder& builder);
void BuildLevel1(ContentBuilder& builder);
void BuildLevel1TopDown(ContentBuilder& builder);
// The player's HUD, shared by the stages of level one.
void PlayerHud(ContentBuilder& builder);

// The player's gun bodies, projectiles and hit effects, made with the first
// stage that carries them.
void BuildWeaponPrefabs(ContentBuilder& builder);

// The ship's gun bodies, in the scene and in the prefabs of a switch, carry
// the same barrels.
void AddGunBarrels(ContentBuilder& builder, GameObject* body);
