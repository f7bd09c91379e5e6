#!/usr/bin/env python3
"""Writes the game's simple meshes as OBJ files into the folder given, for the
model converter to turn into model files: the unit cube the skybox and the
boxes draw with, the player's ship hull, the enemy fighter, an asteroid, a
barrel, a missile and a laser bolt, and a skinned chain of three bones with
a swinging animation for the joint and animation components. Every mesh is built from a fixed recipe
(the asteroid from a fixed seed), so the same run writes the same bytes."""

import base64
import json
import math
import os
import random
import struct
import sys


class Mesh:
    """Triangles with a normal and a texture coordinate at every corner,
    grouped into named parts: each part becomes one mesh entry. The game's
    meshes have one part each, so one mesh component draws the whole model."""

    def __init__(self):
        self.parts = []

    def part(self, name):
        self.parts.append((name, []))

    def triangle(self, a, b, c, uvs=((0, 0), (1, 0), (0, 1))):
        normal = unit(cross(sub(b, a), sub(c, a)))
        self.parts[-1][1].append(((a, b, c), uvs, (normal, normal, normal)))

    def smooth_triangle(self, corners, normals, uvs):
        self.parts[-1][1].append((corners, uvs, normals))

    def quad(self, a, b, c, d):
        self.triangle(a, b, c, ((0, 0), (1, 0), (1, 1)))
        self.triangle(a, c, d, ((0, 0), (1, 1), (0, 1)))

    def write(self, path):
        lines = []
        v = vt = vn = 0
        for name, triangles in self.parts:
            lines.append("o " + name)
            for corners, uvs, normals in triangles:
                indices = []
                for corner, uv, normal in zip(corners, uvs, normals):
                    lines.append("v %s %s %s" % tuple(number(x) for x in corner))
                    lines.append("vt %s %s" % tuple(number(x) for x in uv))
                    lines.append("vn %s %s %s" % tuple(number(x) for x in normal))
                    v, vt, vn = v + 1, vt + 1, vn + 1
                    indices.append("%d/%d/%d" % (v, vt, vn))
                lines.append("f " + " ".join(indices))
        with open(path, "w", newline="\n") as out:
            out.write("\n".join(lines) + "\n")


def number(x):
    text = "%.5f" % x
    return "0.00000" if text == "-0.00000" else text


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(a):
    length = math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])
    return (0.0, 1.0, 0.0) if length == 0 else (a[0] / length, a[1] / length, a[2] / length)


def box(mesh, centre, half):
    """An axis-aligned box, faces outward."""
    x, y, z = centre
    hx, hy, hz = half
    c = [(x + sx * hx, y + sy * hy, z + sz * hz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    # Corner index bits: x 4, y 2, z 1.
    for a, b, cc, d in ((0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)):
        mesh.quad(c[a], c[b], c[cc], c[d])


def ring(radius, z, count, squash=1.0):
    return [(radius * math.cos(2 * math.pi * i / count), squash * radius * math.sin(2 * math.pi * i / count), z)
            for i in range(count)]


def loft(mesh, rings):
    """Joins rings of equal size into a tube along z."""
    for near, far in zip(rings, rings[1:]):
        count = len(near)
        for i in range(count):
            j = (i + 1) % count
            mesh.quad(near[i], near[j], far[j], far[i])


def cap(mesh, points, tip, outward):
    count = len(points)
    for i in range(count):
        j = (i + 1) % count
        if outward:
            mesh.triangle(points[j], tip, points[i])
        else:
            mesh.triangle(points[i], tip, points[j])


def cube():
    mesh = Mesh()
    mesh.part("Cube")
    box(mesh, (0, 0, 0), (0.5, 0.5, 0.5))
    return mesh


def player_ship():
    """A pointed hull along +z with swept wings and two engine pods."""
    mesh = Mesh()
    mesh.part("PlayerShip")
    rings = [ring(r, z, 8, 0.6) for r, z in ((0.35, -1.6), (0.55, -0.8), (0.5, 0.4), (0.3, 1.2))]
    loft(mesh, rings)
    cap(mesh, rings[0], (0, 0, -1.7), False)
    cap(mesh, rings[-1], (0, 0.05, 2.2), True)
    for side in (-1, 1):
        root_front, root_back = (side * 0.45, 0, 0.5), (side * 0.45, 0, -1.0)
        tip_front, tip_back = (side * 2.0, -0.1, -0.7), (side * 2.0, -0.1, -1.2)
        top = 0.06
        a, b, c, d = root_front, tip_front, tip_back, root_back
        up = [(p[0], p[1] + top, p[2]) for p in (a, b, c, d)]
        down = [(p[0], p[1] - top, p[2]) for p in (a, b, c, d)]
        if side < 0:
            mesh.quad(up[0], up[3], up[2], up[1])
            mesh.quad(down[0], down[1], down[2], down[3])
        else:
            mesh.quad(up[0], up[1], up[2], up[3])
            mesh.quad(down[0], down[3], down[2], down[1])
    for side in (-1, 1):
        box(mesh, (side * 0.7, 0, -1.2), (0.18, 0.18, 0.45))
    return mesh


def fighter():
    """A round pod between two upright fins, facing +z."""
    mesh = Mesh()
    mesh.part("Fighter")
    rings = [ring(0.6 * math.sin(math.pi * k / 6), -0.6 * math.cos(math.pi * k / 6), 10) for k in range(1, 6)]
    loft(mesh, rings)
    cap(mesh, rings[0], (0, 0, -0.6), False)
    cap(mesh, rings[-1], (0, 0, 0.6), True)
    for side in (-1, 1):
        box(mesh, (side * 1.0, 0, 0), (0.05, 1.0, 0.8))
        box(mesh, (side * 0.75, 0, 0), (0.25, 0.08, 0.08))
    return mesh


def asteroid():
    """A subdivided icosahedron with its corners pushed in and out."""
    t = (1 + math.sqrt(5)) / 2
    points = [unit(p) for p in ((-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t),
                                (0, -1, -t), (0, 1, -t), (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1))]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2),
             (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5),
             (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    for _ in range(2):
        middles = {}

        def middle(a, b):
            key = (min(a, b), max(a, b))
            if key not in middles:
                middles[key] = len(points)
                pa, pb = points[a], points[b]
                points.append(unit(((pa[0] + pb[0]) / 2, (pa[1] + pb[1]) / 2, (pa[2] + pb[2]) / 2)))
            return middles[key]

        faces = [f for a, b, c in faces for f in ((a, middle(a, b), middle(c, a)), (b, middle(b, c), middle(a, b)),
                                                   (c, middle(c, a), middle(b, c)),
                                                   (middle(a, b), middle(b, c), middle(c, a)))]
    rng = random.Random(36)
    radii = [0.8 + 0.35 * rng.random() for _ in points]
    corners = [(p[0] * r, p[1] * r * 0.85, p[2] * r) for p, r in zip(points, radii)]
    mesh = Mesh()
    mesh.part("Asteroid")
    for a, b, c in faces:
        uvs = tuple((0.5 + math.atan2(points[i][2], points[i][0]) / (2 * math.pi), 0.5 + points[i][1] / 2)
                    for i in (a, b, c))
        mesh.triangle(corners[a], corners[b], corners[c], uvs)
    return mesh


def barrel():
    """A standing cylinder with flat ends."""
    mesh = Mesh()
    mesh.part("Barrel")
    count = 16
    bottom = [(0.5 * math.cos(2 * math.pi * i / count), -0.7, 0.5 * math.sin(2 * math.pi * i / count))
              for i in range(count)]
    top = [(x, 0.7, z) for x, _, z in bottom]
    for i in range(count):
        j = (i + 1) % count
        mesh.quad(bottom[i], top[i], top[j], bottom[j])
    cap(mesh, top, (0, 0.7, 0), False)
    cap(mesh, bottom, (0, -0.7, 0), True)
    return mesh


def missile():
    """A thin body along +z with a pointed nose and four fins."""
    mesh = Mesh()
    mesh.part("Missile")
    rings = [ring(0.12, z, 8) for z in (-0.6, 0.4)]
    loft(mesh, rings)
    cap(mesh, rings[0], (0, 0, -0.6), False)
    cap(mesh, rings[-1], (0, 0, 0.7), True)
    for dx, dy in ((0.2, 0), (-0.2, 0), (0, 0.2), (0, -0.2)):
        box(mesh, (dx, dy, -0.5), (0.1 if dx else 0.02, 0.1 if dy else 0.02, 0.1))
    return mesh


def laser_bolt():
    """A stretched octahedron along z."""
    mesh = Mesh()
    mesh.part("LaserBolt")
    tips = [(0, 0, 0.5), (0, 0, -0.5)]
    waist = [(0.08, 0, 0), (0, 0.08, 0), (-0.08, 0, 0), (0, -0.08, 0)]
    cap(mesh, waist, tips[0], True)
    cap(mesh, waist, tips[1], False)
    return mesh


def joint_chain():
    """A square column of three segments along +y, each segment on a bone of
    a chain, with one swinging animation: a glTF document, since OBJ holds no
    bones. Rings between segments are shared half and half by the bones on
    either side, so the column bends smoothly."""
    rings, half, bones = 4, 0.15, 3
    positions, uvs, joints, weights = [], [], [], []
    corners = ((-half, -half), (half, -half), (half, half), (-half, half))
    for k in range(rings):
        lower, upper = max(k - 1, 0), min(k, bones - 1)
        share = 1.0 if lower == upper else 0.5
        for i, (x, z) in enumerate(corners):
            positions.append((x, float(k), z))
            uvs.append((i / 3.0, k / (rings - 1.0)))
            joints.append((lower, upper, 0, 0))
            weights.append((share, 1.0 - share, 0.0, 0.0))
    indices = []
    for k in range(rings - 1):
        for i in range(4):
            a, b = k * 4 + i, k * 4 + (i + 1) % 4
            indices += [a, b + 4, b, a, a + 4, b + 4]
    top = (rings - 1) * 4
    indices += [0, 1, 2, 0, 2, 3, top, top + 2, top + 1, top, top + 3, top + 2]

    blob = bytearray()
    views, accessors = [], []

    def add(data, form, kind, component, count, target=None, bounds=None):
        while len(blob) % 4:
            blob.append(0)
        view = {"buffer": 0, "byteOffset": len(blob), "byteLength": struct.calcsize("<" + form * count)}
        if target is not None:
            view["target"] = target
        blob.extend(struct.pack("<" + form * count, *data))
        views.append(view)
        accessor = {"bufferView": len(views) - 1, "componentType": component, "count": count // kind_size[kind],
                    "type": kind}
        if bounds is not None:
            accessor["min"], accessor["max"] = bounds
        accessors.append(accessor)
        return len(accessors) - 1

    kind_size = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}
    flat = [c for p in positions for c in p]
    position = add(flat, "f", "VEC3", 5126, len(flat), 34962,
                   ([min(p[i] for p in positions) for i in range(3)], [max(p[i] for p in positions) for i in range(3)]))
    uv = add([c for t in uvs for c in t], "f", "VEC2", 5126, len(uvs) * 2, 34962)
    joint = add([c for j in joints for c in j], "H", "VEC4", 5123, len(joints) * 4, 34962)
    weight = add([c for w in weights for c in w], "f", "VEC4", 5126, len(weights) * 4, 34962)
    index = add(indices, "H", "SCALAR", 5123, len(indices), 34963)
    # The bind pose puts bone b at height b; its inverse, column-major.
    inverse = [c for b in range(bones) for c in (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -float(b), 0, 1)]
    inverse_bind = add(inverse, "f", "MAT4", 5126, len(inverse))
    # The engine reads key times as animation frames; the converter makes a
    # glTF second a thousand ticks, so frames 0 to 89 are given in thousandths.
    times = [0.0, 0.0225, 0.0675, 0.089]
    time = add(times, "f", "SCALAR", 5126, len(times), None, ([times[0]], [times[-1]]))
    swing = [0.0, 25.0, -25.0, 0.0]
    turns = [c for degrees in swing for c in (0.0, 0.0, math.sin(math.radians(degrees) / 2),
                                               math.cos(math.radians(degrees) / 2))]
    rotation = add(turns, "f", "VEC4", 5126, len(turns))

    document = {
        "asset": {"version": "2.0", "generator": "Orrelune meshes.py"},
        "scene": 0,
        "scenes": [{"nodes": [0, 1]}],
        "nodes": [{"name": "JointChain", "mesh": 0, "skin": 0},
                  {"name": "Bone0", "children": [2]},
                  {"name": "Bone1", "translation": [0.0, 1.0, 0.0], "children": [3]},
                  {"name": "Bone2", "translation": [0.0, 1.0, 0.0]}],
        "meshes": [{"name": "JointChain", "primitives": [{
            "attributes": {"POSITION": position, "TEXCOORD_0": uv, "JOINTS_0": joint, "WEIGHTS_0": weight},
            "indices": index}]}],
        "skins": [{"joints": [1, 2, 3], "inverseBindMatrices": inverse_bind, "skeleton": 1}],
        "animations": [{"name": "default",
                        "samplers": [{"input": time, "output": rotation, "interpolation": "LINEAR"}],
                        "channels": [{"sampler": 0, "target": {"node": n, "path": "rotation"}} for n in (1, 2, 3)]}],
        "buffers": [{"byteLength": len(blob),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(blob)).decode()}],
        "bufferViews": views,
        "accessors": accessors,
    }
    return json.dumps(document, indent=1, sort_keys=True) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: meshes.py PRIMITIVES-FOLDER SCENES-FOLDER")
    primitives, scenes = sys.argv[1], sys.argv[2]
    os.makedirs(primitives, exist_ok=True)
    os.makedirs(scenes, exist_ok=True)
    cube().write(os.path.join(primitives, "Cube.obj"))
    for name, make in (("PlayerShip", player_ship), ("Fighter", fighter), ("Asteroid", asteroid),
                       ("Barrel", barrel), ("Missile", missile), ("LaserBolt", laser_bolt)):
        make().write(os.path.join(scenes, name + ".obj"))
    with open(os.path.join(scenes, "JointChain.gltf"), "w", newline="\n") as out:
        out.write(joint_chain())


main()
