#pragma once

#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"

#include <string>

class BulletHell_BaseBullet;
class CamTransit;
class Collision;
class GameObject;
class MissingReports;
class Transform;

// What the bullet-hell emitters share: which component is an object's
// bullet, how a pattern piece leaves, how its contact hurts the player, and
// how a bullet is taken for a shot.

// The object's BulletHell_BaseBullet, else its BulletHell_BulletSpawner;
// null without either (or without the object).
BulletHell_BaseBullet* BulletOf(GameObject* object);
BulletHell_BaseBullet* BulletOf(const GameObjectHolder& object);

// Back to the Mgr pool when pooling is on and mgr holds a pool, else
// destroyed.
void                   Despawn(GameObject* self, bool usePooling, const GameObjectHolder& mgr);

// A contact whose first object is the player: HurtPlayer with the bubble run
// by the Mgr object.
void                   HurtPlayerOnContact(const Collision& collision, float damage, bool& hitOnce,
                                           const GameObjectHolder& mgr, const MathLib::ZVector3& at);

// A hit on a player already picked out of the contact: "damage" of kind 0 on
// its ship on every call; the first time only, the hit sound and mgr's
// shield bubble at "at", run by effectOwner (null: the Mgr object).
void                   HurtPlayer(GameObject& player, float damage, bool& hitOnce, const GameObjectHolder& mgr,
                                  const MathLib::ZVector3& at, GameObject* effectOwner = nullptr);

// A bullet of prefab for a shot: from the pool of mgr's controller when it
// has one, else a new instance. An empty handle (a prefab that does not
// instantiate) is reported once through reports.
GameObjectHolder       TakeBullet(const std::string& prefab, const GameObjectHolder& mgr,
                                  MissingReports& reports, const std::string& behaviour);

// Adds the bullet to the HitPointIndicator of the Mgr object, if it has one.
void                   WatchBullet(const GameObjectHolder& mgr, const GameObjectHolder& bullet);

// The object named "MainCamera" and the first objects tagged "Player" and
// "Mgr", as a fresh search finds them: every bullet asks every frame, and
// each search walks the store. Searched again once the store's layout has
// changed or the object found has lost its name or tag; a miss is searched
// again once a frame.
GameObjectHolder       SceneCamera();
GameObjectHolder       ScenePlayer();
GameObjectHolder       SceneMgr();
// The camera's rig and Transform, held while the layout stays; null without
// the camera or the component.
CamTransit*            RigOf(const GameObjectHolder& camera);
Transform*             CameraTransformOf(const GameObjectHolder& camera);

// A spread's axis: 0 the Y, 1 the X, 2 the Z row of the rotation, any other
// the forward axis.
MathLib::ZVector3      SpreadAxis(const Transform& transform, int axis);
