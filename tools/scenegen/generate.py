#!/usr/bin/env python3
"""Writes the game's scenes and templates under assets/ from the descriptions in this folder.

    python3 tools/scenegen/generate.py [--out DIR]

Deterministic: the same sources give byte-identical files, which are committed so a checkout runs
without generating anything. --out writes them into DIR instead (the layout of assets/), which is
how tools/scenegen/check_generated.py tells whether the committed files are up to date.
"""
import argparse
import hashlib
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))

# Every module is imported by name: one that fails to import stops the generator with its error,
# instead of silently dropping its objects from every scene.
import asset_index  # noqa: E402
import cars  # noqa: E402
import crowd  # noqa: E402
import hud  # noqa: E402
import level  # noqa: E402
import menu  # noqa: E402
import navareas  # noqa: E402
import missions as story  # noqa: E402  (the twenty missions and the endless runners)
import people  # noqa: E402
import player  # noqa: E402
import range as ballistics  # noqa: E402  (the range, the bullet, the action camera)
import special  # noqa: E402
import town  # noqa: E402
import scene  # noqa: E402
from scene import Obj, write_json, write_scene, write_template  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

SCENES = [("Menu", "scenes/menu.json"), ("Training", "scenes/training.json"),
          ("Kestrova 1", "scenes/missions.json"), ("ENDLESS", "scenes/endless.json")]


def environment():
    e = Obj("Environment")
    e.comp("Light", lightType="Directional", intensity=1.1, shadows=True)
    return e


def play_scene(index, records, extra_roots=(), action_cam=False, player_pos=None):
    rig, paths = player.build_player()
    if player_pos is not None:
        rig.pos = player_pos
    cam = ballistics.action_camera()
    canvas, markers = hud.build_hud(paths["player"])
    lm = level.level_manager(records, hud.CANVAS, paths["player"], paths.get("loadout"), cam.name,
                             action_cam=action_cam)
    replay = Obj(hud.REPLAY_PATH)
    replay.comp("KillReplay", ActionCam=cam.name, ReplayButton=hud.REPLAY_BUTTON_PATH)
    # The figures of each kill the replay keeps, for the shot card.
    replay.comp("ShotCard")
    # The markers' behind test looks from the factory's object: it rides on the player's view.
    rig.find("Camera").add(level.target_system(markers))
    roots = [environment(), lm, rig, cam, canvas, replay]
    roots.extend(extra_roots)
    return roots


VANTAGE = (0, 12, -40)
# Where the player stands on the vantage roof: at its front parapet, so the street below shows.
PERCH = (0, 12, -37.3)
EYE_HEIGHT = 1.7  # the player's origin above its feet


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


def copy_source(rel):
    """A hand-written file under assets/ the game reads beside the generated ones (the area table):
    copied when writing elsewhere, so that the folder is complete."""
    scene.WRITTEN.append(rel)
    committed = os.path.join(ASSETS, rel)
    target = scene.output_path(committed)
    if target != committed:
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(committed, target)


def bake_navmesh(geometry_rel, mesh_rel):
    """Bakes the town's mesh with tools/navbake when its geometry changed (or the mesh is missing)."""
    geometry = scene.output_path(os.path.join(ASSETS, geometry_rel))
    mesh = scene.output_path(os.path.join(ASSETS, mesh_rel))
    stamp = mesh + ".source"
    scene.WRITTEN.extend([mesh_rel, mesh_rel + ".source"])
    with open(geometry, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    if os.path.exists(mesh) and os.path.exists(stamp) and open(stamp).read().strip() == digest:
        return
    committed = os.path.join(ASSETS, mesh_rel)
    if (mesh != committed and os.path.exists(committed + ".source") and
            open(committed + ".source").read().strip() == digest):
        # Writing elsewhere, for the same geometry: the committed bake is the one navbake would make.
        shutil.copyfile(committed, mesh)
        shutil.copyfile(committed + ".source", stamp)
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
    ap = argparse.ArgumentParser(description="Writes the game's scenes and templates.")
    ap.add_argument("--out", help="write into this folder instead of assets/")
    out = ap.parse_args().out
    if out:
        scene.OUT = os.path.abspath(out)
    write_scene(os.path.join(ASSETS, "scenes/menu.json"), menu.build_menu())

    write_scene(os.path.join(ASSETS, "scenes/training.json"),
                play_scene(1, level.training_records(), ballistics.build_range(), action_cam=True))

    nav = {}
    town_roots = town.build_town(VANTAGE, EYE_HEIGHT, nav=nav)
    town.check_nav_areas(nav)
    copy_source(navareas.AREAS_FILE)
    write_json(os.path.join(ASSETS, town.NAV_GEOMETRY), nav)
    bake_navmesh(town.NAV_GEOMETRY, town.NAV_MESH)
    nav_roots = [navigation(town.NAV_MESH)]
    # The twenty missions come from their own table, built with the people, cars and special
    # actors; each brings its own crowd.
    mission_tree, records, vantage_roots = story.build_missions()
    missions = [mission_tree] + ground() + town_roots + nav_roots + vantage_roots
    write_scene(os.path.join(ASSETS, "scenes/missions.json"), play_scene(2, records, missions))

    endless = ground() + town.build_town(VANTAGE, EYE_HEIGHT) + nav_roots
    endless += crowd.crowd_roots() + story.build_endless() + special.endless()
    write_scene(os.path.join(ASSETS, "scenes/endless.json"),
                play_scene(3, level.endless_records(), endless, player_pos=PERCH))

    write_template(os.path.join(ASSETS, "templates/badge_popup.json"), hud.badge_popup())
    write_template(os.path.join(ASSETS, "templates/target_marker.json"), level.marker_template())
    write_json(os.path.join(ASSETS, "animations/people.json"), people.clips())
    for mod in (player, ballistics, town, people, cars, crowd, story):
        if hasattr(mod, "write_templates"):
            mod.write_templates(lambda rel, root: write_template(os.path.join(ASSETS, rel), root))
    special.write_templates(lambda rel, root: write_template(os.path.join(ASSETS, rel), root), ASSETS)

    write_json(os.path.join(ASSETS, "scenes.json"), [{"name": n, "file": f} for n, f in SCENES])
    # The index of every file of assets/, which the game reads in place of listing folders (only
    # for assets/ itself: a partial --out folder is compared file by file).
    if not out:
        asset_index.write()


if __name__ == "__main__":
    main()
