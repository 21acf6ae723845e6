#!/usr/bin/env python3
"""Writes the game's scenes and templates under assets/ from the descriptions in this folder.

    python3 tools/scenegen/generate.py

Deterministic: the same sources give byte-identical files, which are committed so a checkout runs
without generating anything.
"""
import hashlib
import importlib
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import hud  # noqa: E402
import level  # noqa: E402
import menu  # noqa: E402
from scene import Obj, write_json, write_scene, write_template  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

SCENES = [("Menu", "scenes/menu.json"), ("Training", "scenes/training.json"),
          ("Kestrova 1", "scenes/missions.json"), ("ENDLESS", "scenes/endless.json")]


def optional(name):
    try:
        return importlib.import_module(name)
    except ImportError:
        return None


def basic_player():
    """Stands in for the player rig where the rifle module is not there: an object with a camera."""
    p = Obj("Player", tag="Player", pos=(0, 1.7, 0))
    cam = p.child("Camera", tag="MainCamera")
    cam.comp("Camera", fieldOfView=30.0)
    cam.comp("AudioListener")
    return p, {"player": "Player", "loadout": None}


def action_camera():
    """Stands in for the bullet-time camera where its module is not there."""
    cam = Obj("ActionCamera", active=False)
    return cam


def environment():
    e = Obj("Environment")
    e.comp("Light", lightType="Directional", intensity=1.1, shadows=True)
    return e


def play_scene(index, records, extra_roots=(), action_cam=False, player_pos=None):
    player_mod = optional("player")
    player, paths = player_mod.build_player() if player_mod else basic_player()
    if player_pos is not None:
        player.pos = player_pos
    ballistics = optional("range")
    cam = ballistics.action_camera() if ballistics and hasattr(ballistics, "action_camera") else action_camera()
    canvas, markers = hud.build_hud(paths["player"])
    lm = level.level_manager(records, hud.CANVAS, paths["player"], paths.get("loadout"), cam.name,
                             action_cam=action_cam)
    roots = [environment(), lm, player, cam, level.target_system(markers), canvas]
    roots.extend(extra_roots)
    return roots


VANTAGE = (0, 12, -40)
# Where the player stands on the vantage roof: at its front parapet, so the street below shows.
PERCH = (0, 12, -37.3)
EYE_HEIGHT = 1.7  # the player's origin above its feet


def missions_root():
    root = Obj("Missions")
    for i in range(level.MISSIONS):
        m = root.child(f"Mission {i + 1}")
        m.child("PlayerPos", pos=PERCH, rot=(0, 0, 0))
        m.child("Pedestrians", active=False)
        m.child("Targets", active=False)
    return root


def ground(vantage=None):
    """The ground the town stands on, and the rooftop the player shoots from."""
    out = []
    g = Obj("Ground", tag="scene", pos=(0, -0.5, 0))
    g.comp("BoxCollider", size=[2000, 1, 2000])
    out.append(g)
    if vantage:
        roof = Obj("Vantage Roof", tag="scene", pos=(vantage[0], vantage[1] - EYE_HEIGHT - 0.5, vantage[2]))
        roof.comp("BoxCollider", size=[8, 1, 8])
        out.append(roof)
    return out


def navigation(mesh_file):
    """The object that loads a scene's baked navigation mesh as the scene starts."""
    n = Obj("Navigation")
    n.comp("NavMeshData", file=mesh_file)
    return n


def bake_navmesh(geometry_rel, mesh_rel):
    """Bakes the town's mesh with tools/navbake when its geometry changed (or the mesh is missing)."""
    geometry = os.path.join(ASSETS, geometry_rel)
    mesh = os.path.join(ASSETS, mesh_rel)
    stamp = mesh + ".source"
    with open(geometry, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    if os.path.exists(mesh) and os.path.exists(stamp) and open(stamp).read().strip() == digest:
        return
    tool = os.environ.get("NAVBAKE") or next(
        (p for p in (os.path.join(ROOT, "build", c, "tools", "navbake", "navbake") for c in ("release", "debug"))
         if os.path.exists(p)), None)
    if not tool:
        sys.exit(f"scenegen: {geometry_rel} changed; build tools/navbake (or set NAVBAKE) and run again")
    subprocess.run([tool, geometry, mesh], check=True)
    with open(stamp, "w") as f:
        f.write(digest + "\n")


def main():
    town = optional("town")
    ballistics = optional("range")

    write_scene(os.path.join(ASSETS, "scenes/menu.json"), menu.build_menu())

    range_roots = ballistics.build_range() if ballistics and hasattr(ballistics, "build_range") else []
    write_scene(os.path.join(ASSETS, "scenes/training.json"),
                play_scene(1, level.training_records(), range_roots, action_cam=True))

    nav = {}
    town_roots = town.build_town(VANTAGE, EYE_HEIGHT, nav=nav) if town else []
    nav_roots = []
    if town:
        write_json(os.path.join(ASSETS, town.NAV_GEOMETRY), nav)
        bake_navmesh(town.NAV_GEOMETRY, town.NAV_MESH)
        nav_roots = [navigation(town.NAV_MESH)]
    crowd = optional("crowd") if town else None
    special = optional("special")
    story = optional("missions") if town else None
    if story:
        # The twenty missions come from their own table, built with the people, cars and special
        # actors; each brings its own crowd.
        mission_tree, records, vantage_roots = story.build_missions()
        missions = [mission_tree] + ground(None) + town_roots + nav_roots + vantage_roots
    else:
        mission_tree = missions_root()
        records = level.mission_records("Missions")
        life = []
        if crowd:
            crowd.fill_missions(mission_tree)
            for i, text in crowd.STATEMENTS.items():
                records[i]["MissionStatement"] = text
            life = crowd.crowd_roots()
        missions = [mission_tree] + ground(None if town else VANTAGE) + town_roots + nav_roots + life
        if special:
            missions += special.missions(mission_tree, "Player", EYE_HEIGHT)
    write_scene(os.path.join(ASSETS, "scenes/missions.json"), play_scene(2, records, missions))

    endless = ground(None if town else VANTAGE) + (town.build_town(VANTAGE, EYE_HEIGHT) if town else []) + nav_roots
    if crowd:
        endless += crowd.crowd_roots() + (story.build_endless() if story else crowd.endless_roots())
    if special:
        endless += special.endless()
    write_scene(os.path.join(ASSETS, "scenes/endless.json"),
                play_scene(3, level.endless_records(), endless, player_pos=PERCH))

    write_template(os.path.join(ASSETS, "templates/badge_popup.json"), hud.badge_popup())
    write_template(os.path.join(ASSETS, "templates/target_marker.json"), level.marker_template())
    people = optional("people")
    if people:
        write_json(os.path.join(ASSETS, "animations/people.json"), people.clips())
    for mod in (optional("player"), ballistics, town, people, optional("cars"), crowd, story):
        if mod and hasattr(mod, "write_templates"):
            mod.write_templates(lambda rel, root: write_template(os.path.join(ASSETS, rel), root))
    if special:
        special.write_templates(lambda rel, root: write_template(os.path.join(ASSETS, rel), root), ASSETS)

    write_json(os.path.join(ASSETS, "scenes.json"), [{"name": n, "file": f} for n, f in SCENES])


if __name__ == "__main__":
    main()
