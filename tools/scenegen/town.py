"""A small town seen from a rooftop: streets with crossings and sidewalks, blocks of buildings,
trees and street lamps. Static scenery with colliders (tagged "scene", so a bullet stops on it);
the people and cars of the missions stand on its sidewalks and roads."""
import random

import navareas
from scene import Obj

ROAD_W = 10.0
WALK_W = 3.0
BLOCK = 40.0  # street spacing
XS = [-80.0, -40.0, 0.0, 40.0, 80.0]  # roads along z
ZS = [0.0, 40.0, 80.0, 120.0, 160.0]  # roads along x
SPAN_X = (XS[0] - BLOCK / 2, XS[-1] + BLOCK / 2)
SPAN_Z = (ZS[0] - BLOCK / 2, ZS[-1] + BLOCK / 2)
ROAD_Y, CROSSING_Y, WALK_Y = 0.02, 0.05, 0.07
HALF_ROAD = ROAD_W / 2
KERB = HALF_ROAD + WALK_W  # from a road's centre line to the far edge of its sidewalk


def _cuts(roads, span):
    """The stretches of a sidewalk line between the roads that cross it."""
    edges = [span[0]] + [e for r in roads for e in (r - HALF_ROAD, r + HALF_ROAD)] + [span[1]]
    return [(edges[k], edges[k + 1]) for k in range(0, len(edges), 2)]


def sidewalk_rects():
    """(x0, z0, x1, z1) of every sidewalk piece: both sides of every road, cut where roads cross."""
    out = []
    for z in ZS:
        for a, b in _cuts(XS, SPAN_X):
            out.append((a, z + HALF_ROAD, b, z + KERB))
            out.append((a, z - KERB, b, z - HALF_ROAD))
    for x in XS:
        for a, b in _cuts(ZS, SPAN_Z):
            out.append((x + HALF_ROAD, a, x + KERB, b))
            out.append((x - KERB, a, x - HALF_ROAD, b))
    return out


def crossing_rects():
    """(x0, z0, x1, z1) of the crossings: at every junction, one over each of the four arms, in line
    with the sidewalks so that walking round a block crosses the roads on them."""
    out = []
    for z in ZS:
        for x in XS:
            for side in (-1, 1):
                zz = z + side * (HALF_ROAD + WALK_W / 2)
                out.append((x - HALF_ROAD, zz - WALK_W / 2, x + HALF_ROAD, zz + WALK_W / 2))
                xx = x + side * (HALF_ROAD + WALK_W / 2)
                out.append((xx - WALK_W / 2, z - HALF_ROAD, xx + WALK_W / 2, z + HALF_ROAD))
    return out


def _slab(parent, name, pos, size, texture, tile, tag="scene", collider=False):
    o = parent.child(name, tag=tag, pos=pos, scale=(size[0] / 10.0, 1, size[1] / 10.0))
    o.comp("MeshFilter", mesh="plane")
    o.comp("MeshRenderer", texture=texture, textureScale=list(tile), color=[1, 1, 1, 1])
    if collider:
        o.comp("BoxCollider", size=[10, 0.1, 10])
    return o


def _building(parent, name, x, z, w, d, h, rnd, nav):
    nav["boxes"].append({"area": "None", "min": [x - w / 2, 0, z - d / 2], "max": [x + w / 2, h, z + d / 2]})
    b = parent.child(name, tag="scene", pos=(x, h / 2.0, z), scale=(w / 10.0, h / 15.0, d / 10.0))
    tint = rnd.choice([[0.86, 0.8, 0.72, 1], [0.75, 0.72, 0.7, 1], [0.8, 0.66, 0.58, 1], [0.7, 0.75, 0.78, 1],
                       [0.9, 0.86, 0.78, 1]])
    b.comp("MeshFilter", mesh="building")
    b.comp("MeshRenderer", texture="building_windows", color=tint)
    b.comp("BoxCollider", size=[10, 15, 10])
    return b


def build_town(vantage, eye=1.7, seed=11, nav=None):
    """The town's roots for a scene whose player stands at `vantage` looking along +z. With `nav`
    (a dict), also fills it with the ground and obstacles for the navigation mesh baker."""
    rnd = random.Random(seed)
    nav = nav if nav is not None else {}
    nav.update(nav_ground())
    town = Obj("Town")
    streets = town.child("Streets")
    xs, zs = XS, ZS
    span_x, span_z = SPAN_X, SPAN_Z
    length_x = span_x[1] - span_x[0]
    length_z = span_z[1] - span_z[0]
    for i, z in enumerate(zs):
        _slab(streets, f"Road X{i}", (0, ROAD_Y, z), (length_x, ROAD_W), "road_asphalt", (1, length_x / 10.0))
    for j, x in enumerate(xs):
        _slab(streets, f"Road Z{j}", (x, ROAD_Y + 0.01, (span_z[0] + span_z[1]) / 2), (ROAD_W, length_z),
              "road_asphalt", (1, length_z / 10.0))
    # Sidewalks run round the blocks and stop at the roads; the crossings carry them over.
    for n, (x0, z0, x1, z1) in enumerate(sidewalk_rects()):
        w, d = x1 - x0, z1 - z0
        tile = (w / 3.0, 1) if w > d else (1, d / 3.0)
        _slab(streets, f"Walk {n}", ((x0 + x1) / 2, WALK_Y, (z0 + z1) / 2), (w, d), "sidewalk_tiles", tile)
    crossings = town.child("Crossings")
    for n, (x0, z0, x1, z1) in enumerate(crossing_rects()):
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        if x1 - x0 > z1 - z0:  # across a road that runs along z
            o = _slab(crossings, f"Crossing {n}", (cx, CROSSING_Y, cz), (ROAD_W, WALK_W), "road_crossing", (1, 1))
        else:  # across a road that runs along x: the stripes turn with it
            o = _slab(crossings, f"Crossing {n}", (cx, CROSSING_Y, cz), (ROAD_W, WALK_W), "road_crossing", (1, 1))
            o.rot = (0, 90, 0)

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
                _building(blocks, f"Building {n}", x, cz, w, inner * rnd.uniform(0.7, 1.0), h, rnd, nav)
                n += 1

    # The block the player shoots from: a building whose roof is under the vantage point.
    roof_top = vantage[1] - eye
    perch = town.child("Vantage")
    _building(perch, "Vantage Building", vantage[0], vantage[2], 14, 14, roof_top, rnd, nav)
    roof = perch.child("Rooftop", tag="scene", pos=(vantage[0], roof_top, vantage[2]))
    roof.comp("MeshFilter", mesh="rooftop_vantage")
    roof.comp("MeshRenderer", texture="roof_gravel", color=[0.8, 0.78, 0.74, 1])
    roof.comp("BoxCollider", center=[0, -0.25, 0], size=[8, 0.5, 8])

    green = town.child("Trees and lamps")
    for i, z in enumerate(zs):
        for k in range(8):
            x = span_x[0] + 12 + k * (length_x - 24) / 7
            side = 1 if k % 2 else -1
            zz = z + side * (HALF_ROAD + 0.4)  # at the kerb, leaving the walkway clear
            road = round(x / BLOCK) * BLOCK
            if abs(x - road) < KERB + 1.5:  # keep the road and its crossings clear
                x = road + (KERB + 1.5 if x >= road else -(KERB + 1.5))
            nav["boxes"].append({"area": "None", "min": [x - 0.18, 0, zz - 0.18], "max": [x + 0.18, 3, zz + 0.18]})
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


def nav_ground():
    """Roads, crossings painted over them and the sidewalks, as the baker takes them."""
    rects = []
    for z in ZS:
        rects.append({"area": "Road", "min": [SPAN_X[0], z - HALF_ROAD], "max": [SPAN_X[1], z + HALF_ROAD],
                      "y": ROAD_Y})
    for x in XS:
        rects.append({"area": "Road", "min": [x - HALF_ROAD, SPAN_Z[0]], "max": [x + HALF_ROAD, SPAN_Z[1]],
                      "y": ROAD_Y})
    for (x0, z0, x1, z1) in crossing_rects():
        rects.append({"area": "Crossing", "min": [x0, z0], "max": [x1, z1], "y": CROSSING_Y})
    for (x0, z0, x1, z1) in sidewalk_rects():
        rects.append({"area": "Sidewalk", "min": [x0, z0], "max": [x1, z1], "y": WALK_Y})
    return {"settings": dict(NAV_SETTINGS), "areas": navareas.geometry_names(), "rects": rects, "boxes": []}


def check_nav_areas(nav):
    """Every piece of the geometry names an area of the game's table (or "None")."""
    names = navareas.geometry_names()
    for key in ("rects", "boxes"):
        for n, e in enumerate(nav[key]):
            if e["area"] not in names:
                raise KeyError(f"{key}[{n}]: {navareas.AREAS_FILE} has no area \"{e['area']}\"")


# How the town's mesh is cut: people are the narrowest agents; 64-cell tiles (12.8 m).
NAV_SETTINGS = {"cellSize": 0.2, "cellHeight": 0.05, "agentRadius": 0.3, "agentHeight": 1.8,
                "agentMaxClimb": 0.3, "tileSize": 64}
NAV_GEOMETRY = "nav/town_geometry.json"
NAV_MESH = "nav/town.nav"
