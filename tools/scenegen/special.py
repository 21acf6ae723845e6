"""The special actors of the play scenes: the four rooftops a mission chooses the player's vantage
point from, the armed bodyguard who fires from cover, the spawner of running targets of mission 14
and the one-time replacement of a person in endless.

Everything here is added to the scenes by generate.py next to the town and its people; the
people's bodies come from the people module (person templates), this module only says where the
special actors stand and how they are set up."""
import math

from scene import Obj, template_ref, write_json

import people  # the person bodies and their templates

ARMED_CONTROLLER = "PersonArmed"
ARMED_CONTROLLER_FILE = "animations/armed_person.json"

# Mission 3 (index 2): the player is put on one of four rooftops south of the town, all looking
# north over it. The first is the missions' usual vantage point; the other three get perches here.
CHOOSING_MISSION = 3
TOWN_CENTRE = (0.0, 0.0, 80.0)
# (x, eye height, z) of each roof's centre; the roof is EYE below. The vantage point itself stands
# near the roof's front edge, or the edge would hide the nearest street from the player.
VANTAGES = [(0.0, 12.0, -40.0), (-32.0, 16.0, -38.0), (32.0, 16.0, -38.0), (0.0, 24.0, -66.0)]
TO_FRONT_EDGE = 3.0
PERCH_SIZE = 12.0


def _yaw_toward(src, dst):
    return round(math.degrees(math.atan2(dst[0] - src[0], dst[2] - src[2])), 2)


def _toward(src, dst, metres):
    dx, dz = dst[0] - src[0], dst[2] - src[2]
    n = math.hypot(dx, dz)
    return (round(src[0] + dx / n * metres, 3), src[1], round(src[2] + dz / n * metres, 3))


def _perch(parent, name, x, roof_y, z):
    """A plain building whose flat roof is at roof_y, with the vantage roof slab on top."""
    b = parent.child(name, tag="scene", pos=(x, roof_y / 2.0, z),
                     scale=(PERCH_SIZE / 10.0, roof_y / 15.0, PERCH_SIZE / 10.0))
    b.comp("MeshFilter", mesh="building")
    b.comp("MeshRenderer", texture="building_windows", color=[0.78, 0.74, 0.7, 1])
    b.comp("BoxCollider", size=[10, 15, 10])
    roof = parent.child(f"{name} Roof", tag="scene", pos=(x, roof_y, z))
    roof.comp("MeshFilter", mesh="rooftop_vantage")
    roof.comp("MeshRenderer", texture="roof_gravel", color=[0.8, 0.78, 0.74, 1])
    roof.comp("BoxCollider", center=[0, -0.25, 0], size=[8, 0.5, 8])


def perches(eye):
    """Scenery: the three extra rooftops (the first vantage point stands on the town's own)."""
    root = Obj("Vantage Perches")
    for i, (x, y, z) in enumerate(VANTAGES[1:], start=1):
        _perch(root, f"Perch {i}", x, y - eye, z)
    return root


def vantage_chooser(mission, player_path):
    """Under the mission's people group: the four vantage points (switched off until chosen) and
    the PlayerPositioner that puts the player on one of them once the mission is activated."""
    holder = mission.find("Pedestrians").child("Vantage Choice")
    points = holder.child("Vantage Points")
    paths = []
    for i, v in enumerate(VANTAGES):
        p = points.child(f"Vantage {i}", active=False, pos=_toward(v, TOWN_CENTRE, TO_FRONT_EDGE),
                         rot=(0, _yaw_toward(v, TOWN_CENTRE), 0))
        paths.append(p.path)
    holder.comp("PlayerPositioner", PlayerObject=player_path, Postions=paths)
    return holder


def armed_controller():
    """The armed person's controller: the people's states and clips, and a stand that turns into
    aiming and firing ("Attack") once the person has stood still for a moment."""
    states = ["Walk", "Run", "Idle", "Death", "Attack"]
    layer = {"name": "Base", "default": "Idle",
             "states": [{"name": s, "clip": f"Person.{s}", "loop": s != "Death"} for s in states],
             "transitions": []}
    for src in states:
        if src == "Death":
            continue  # nothing stands a dead body up again
        for dst in states:
            layer["transitions"].append({"from": src, "to": dst, "trigger": dst,
                                         "duration": 0.12 if dst == "Death" else 0.25})
    layer["transitions"].append({"from": "Idle", "to": "Attack", "exitTime": 0.4, "duration": 0.3})
    return {"controllers": [{"name": ARMED_CONTROLLER, "layers": [layer]}]}


# The near sidewalks of the first street (south and north of the road along z = 0), in full view
# of the rooftops.
NEAR_WALK_S = -6.5
NEAR_WALK_N = 6.5

# Mission 4 (index 3): the bodyguard walks to his post, stops and, gun raised, fires from four
# cover spots on the sidewalk across the first street in turn, facing the rooftops.
ARMED_MISSION = 4
ARMED_ROUTE = [(8.0, 0.0, NEAR_WALK_N), (16.0, 0.0, NEAR_WALK_N)]
ARMED_COVER = [(12.0, 0.0, NEAR_WALK_N + 0.8), (18.0, 0.0, NEAR_WALK_N - 0.8), (24.0, 0.0, NEAR_WALK_N + 0.8),
               (30.0, 0.0, NEAR_WALK_N - 0.8)]
ARMED_FIRING_SECONDS = 4
ARMED_LOOK = "heavy"  # no case in his gun hand

# Mission 14 (index 13): runners keep coming from both ends of the sidewalk across the first street
# and stop in the
# middle of it; the spawner makes the mission target-based one second in.
SPAWN_MISSION = 14
MISSION_RUNNER_TEMPLATE = "templates/special/runner_mission.json"
MISSION_SPAWNS = [((-97.0, 0.0, NEAR_WALK_N), (-18.0, 0.0, NEAR_WALK_N)),
                  ((97.0, 0.0, NEAR_WALK_N), (18.0, 0.0, NEAR_WALK_N))]
MISSION_SPAWN_SECONDS = 8

# Endless (whose runners come from the crowd's spawner): a passer-by collapses 6 s in and a runner
# bolts from where he fell; reaching the end of the sidewalk, he has got away.
ENDLESS_RUNNER_TEMPLATE = "templates/special/runner_endless.json"
COLLAPSE_AT = (-14.0, 0.0, NEAR_WALK_S)
COLLAPSE_RUN_TO = (-60.0, 0.0, NEAR_WALK_S)


def _markers(parent, name, points, facing=None):
    group = parent.child(name)
    paths = []
    for i, p in enumerate(points):
        rot = (0, _yaw_toward(p, facing), 0) if facing else None
        paths.append(group.child(f"{name} {i}", pos=p, rot=rot).path)
    return paths


def _bone(root, *names):
    o = root
    for n in names:
        o = o.find(n)
    return o


def armed_person(targets):
    """The bodyguard under the mission's targets: a target on a two-point route whose SpecailAI
    takes over once he stands at his post (the level is target-based)."""
    route = _markers(targets, "Bodyguard Route", ARMED_ROUTE)
    cover = _markers(targets, "Bodyguard Cover", ARMED_COVER, facing=VANTAGES[0])
    look = people.LOOK_BY_KEY[ARMED_LOOK]
    guard = people.person(targets, "Bodyguard", look, pos=ARMED_ROUTE[0], person_type="Target", route=route,
                          walk=True, stop=-1)
    for c in guard.components:
        if c["type"] == "Animator":
            c["controller"] = ARMED_CONTROLLER
    fore = _bone(guard, "Hips", "Spine", "RightArm", "RightForeArm")
    gun = fore.child("Pistol", pos=(0, -0.36, 0.03), scale=(0.045, 0.2, 0.07))
    gun.comp("MeshFilter", mesh="cube")
    gun.comp("MeshRenderer", color=[0.08, 0.08, 0.09, 1])
    flash = fore.child("GunFlash", active=False, pos=(0, -0.52, 0.03))
    flash.comp("Light", lightType="Point", color=[1.0, 0.8, 0.45], intensity=3.0, range=5.0)
    glow = flash.child("Glow", scale=(0.24, 0.24, 0.24))
    glow.comp("MeshFilter", mesh="sphere")
    glow.comp("MeshRenderer", shader="Unlit", color=[1.0, 0.85, 0.4, 1], castShadows=False)
    guard.comp("SpecailAI", enabled=False, Anim=guard.path, GunFlash=flash.path, PostionstoMove=cover,
               timetoStop=ARMED_FIRING_SECONDS, Agent=guard.path)
    return guard


def _spawner(parent, name, template, spawns, seconds):
    holder = parent.child(name)
    starts = _markers(holder, "From", [a for a, _ in spawns])
    goals = _markers(holder, "To", [b for _, b in spawns])
    holder.comp("SpawnTarget", InstPos=starts, InstanceObject=template_ref(template), TargetPos=goals,
                TimerInterval=seconds)
    return holder


def runner_template(name, look_key, escape):
    """A running target to be copied by a spawner, its route left for the spawner to set."""
    return people.person(None, name, people.LOOK_BY_KEY[look_key], person_type="Target", route=[], walk=False,
                         escape=escape)


def endless():
    """Roots of the endless scene."""
    if not people:
        return []
    collapse = Obj("Collapse")
    bystander = people.person(collapse, "Bystander", people.LOOK_BY_KEY["elder"], pos=COLLAPSE_AT, walk=False,
                              idle=True)
    start = collapse.child("Bolt From", pos=(COLLAPSE_AT[0] - 1.0, 0, COLLAPSE_AT[2]))
    goal = collapse.child("Bolt To", pos=COLLAPSE_RUN_TO)
    bystander.comp("reimporter", Anim=bystander.path, Import=template_ref(ENDLESS_RUNNER_TEMPLATE),
                   postionstart=start.path, StopPos=goal.path)
    return [collapse]


def write_templates(writer, assets):
    import os
    write_json(os.path.join(assets, ARMED_CONTROLLER_FILE), armed_controller())
    if people:
        writer(MISSION_RUNNER_TEMPLATE, runner_template("Runner", "courier", None))
        writer(ENDLESS_RUNNER_TEMPLATE, runner_template("Runner", "tourist", 0))
