"""A small town seen from a rooftop: streets with crossings and sidewalks, blocks of buildings,
trees and street lamps. Static scenery with colliders (tagged "scene", so a bullet stops on it);
the people and cars of the missions stand on its sidewalks and roads."""
import random

from scene import Obj

ROAD_W = 10.0
WALK_W = 3.0
BLOCK = 40.0  # street spacing


def _slab(parent, name, pos, size, texture, tile, tag="scene", collider=False):
    o = parent.child(name, tag=tag, pos=pos, scale=(size[0] / 10.0, 1, size[1] / 10.0))
    o.comp("MeshFilter", mesh="plane")
    o.comp("MeshRenderer", texture=texture, textureScale=list(tile), color=[1, 1, 1, 1])
    if collider:
        o.comp("BoxCollider", size=[10, 0.1, 10])
    return o


def _building(parent, name, x, z, w, d, h, rnd):
    b = parent.child(name, tag="scene", pos=(x, h / 2.0, z), scale=(w / 10.0, h / 15.0, d / 10.0))
    tint = rnd.choice([[0.86, 0.8, 0.72, 1], [0.75, 0.72, 0.7, 1], [0.8, 0.66, 0.58, 1], [0.7, 0.75, 0.78, 1],
                       [0.9, 0.86, 0.78, 1]])
    b.comp("MeshFilter", mesh="building")
    b.comp("MeshRenderer", texture="building_windows", color=tint)
    b.comp("BoxCollider", size=[10, 15, 10])
    return b


def build_town(vantage, eye=1.7, seed=11):
    """The town's roots for a scene whose player stands at `vantage` looking along +z."""
    rnd = random.Random(seed)
    town = Obj("Town")
    streets = town.child("Streets")
    xs = [-80.0, -40.0, 0.0, 40.0, 80.0]
    zs = [0.0, 40.0, 80.0, 120.0, 160.0]
    span_x = (xs[0] - BLOCK / 2, xs[-1] + BLOCK / 2)
    span_z = (zs[0] - BLOCK / 2, zs[-1] + BLOCK / 2)
    length_x = span_x[1] - span_x[0]
    length_z = span_z[1] - span_z[0]
    for i, z in enumerate(zs):
        _slab(streets, f"Road X{i}", (0, 0.02, z), (length_x, ROAD_W), "road_asphalt", (1, length_x / 10.0))
        for side in (-1, 1):
            _slab(streets, f"Walk X{i}{'+' if side > 0 else '-'}", (0, 0.06, z + side * (ROAD_W + WALK_W) / 2),
                  (length_x, WALK_W), "sidewalk_tiles", (length_x / 3.0, 1))
    for j, x in enumerate(xs):
        _slab(streets, f"Road Z{j}", (x, 0.03, (span_z[0] + span_z[1]) / 2), (ROAD_W, length_z), "road_asphalt",
              (1, length_z / 10.0))
        for side in (-1, 1):
            _slab(streets, f"Walk Z{j}{'+' if side > 0 else '-'}", (x + side * (ROAD_W + WALK_W) / 2, 0.07,
                                                                    (span_z[0] + span_z[1]) / 2),
                  (WALK_W, length_z), "sidewalk_tiles", (1, length_z / 3.0))
    crossings = town.child("Crossings")
    for i, z in enumerate(zs):
        for j, x in enumerate(xs):
            _slab(crossings, f"Crossing {i}-{j}", (x, 0.05, z - ROAD_W / 2 - 1.5), (ROAD_W, 3), "road_crossing", (1, 1))

    blocks = town.child("Blocks")
    n = 0
    for i in range(len(zs) - 1):
        for j in range(len(xs) - 1):
            cx = (xs[j] + xs[j + 1]) / 2
            cz = (zs[i] + zs[i + 1]) / 2
            inner = BLOCK - ROAD_W - 2 * WALK_W - 2
            # Two to four buildings per block, of varied height.
            parts = rnd.choice([2, 3, 4])
            for k in range(parts):
                w = inner / parts - 1.0
                x = cx - inner / 2 + (k + 0.5) * inner / parts
                h = rnd.choice([9, 12, 15, 18, 24, 30])
                _building(blocks, f"Building {n}", x, cz, w, inner * rnd.uniform(0.7, 1.0), h, rnd)
                n += 1

    # The block the player shoots from: a building whose roof is under the vantage point.
    roof_top = vantage[1] - eye
    perch = town.child("Vantage")
    _building(perch, "Vantage Building", vantage[0], vantage[2], 14, 14, roof_top, rnd)
    roof = perch.child("Rooftop", tag="scene", pos=(vantage[0], roof_top, vantage[2]))
    roof.comp("MeshFilter", mesh="rooftop_vantage")
    roof.comp("MeshRenderer", texture="roof_gravel", color=[0.8, 0.78, 0.74, 1])
    roof.comp("BoxCollider", center=[0, -0.25, 0], size=[8, 0.5, 8])

    green = town.child("Trees and lamps")
    for i, z in enumerate(zs):
        for k in range(8):
            x = span_x[0] + 12 + k * (length_x - 24) / 7
            side = 1 if k % 2 else -1
            zz = z + side * (ROAD_W / 2 + WALK_W - 0.8)
            if abs(x - round(x / BLOCK) * BLOCK) < ROAD_W:  # keep crossings clear
                x += ROAD_W
            if (i + k) % 3:
                t = green.child(f"Tree {i}-{k}", tag="scene", pos=(x, 0, zz), rot=(0, rnd.uniform(0, 360), 0))
                t.comp("MeshFilter", mesh=f"tree_{rnd.randint(0, 2)}")
                t.comp("MeshRenderer", color=[0.35, 0.55, 0.3, 1])
                t.comp("CapsuleCollider", radius=0.3, height=4.0, center=[0, 2, 0])
            else:
                lamp = green.child(f"Lamp {i}-{k}", tag="scene", pos=(x, 0, zz), rot=(0, 0 if side < 0 else 180, 0))
                lamp.comp("MeshFilter", mesh="street_lamp")
                lamp.comp("MeshRenderer", color=[0.22, 0.24, 0.26, 1])
    return [town]
