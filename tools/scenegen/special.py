"""The special actors of the play scenes: the four rooftops a mission chooses the player's vantage
point from, the armed bodyguard who fires from cover, the spawners of running targets and the
one-time replacement of a person.

Everything here is added to the scenes by generate.py next to the town and its people; the
people's bodies come from the people module (person templates), this module only says where the
special actors stand and how they are set up."""
import math

from scene import Obj, write_json

ARMED_CONTROLLER = "PersonArmed"
ARMED_CONTROLLER_FILE = "animations/armed_person.json"

# Mission 3 (index 2): the player is put on one of four rooftops south of the town, all looking
# north over it. The first is the missions' usual vantage point; the other three get perches here.
CHOOSING_MISSION = 3
TOWN_CENTRE = (0.0, 0.0, 80.0)
# (x, eye height, z) of each vantage point; the roof under it is EYE below.
VANTAGES = [(0.0, 12.0, -40.0), (-32.0, 16.0, -38.0), (32.0, 16.0, -38.0), (0.0, 24.0, -66.0)]
PERCH_SIZE = 12.0


def _yaw_toward(src, dst):
    return round(math.degrees(math.atan2(dst[0] - src[0], dst[2] - src[2])), 2)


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
        p = points.child(f"Vantage {i}", active=False, pos=v, rot=(0, _yaw_toward(v, TOWN_CENTRE), 0))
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


def missions(missions_root, player_path, eye):
    """Roots and mission content of the missions scene."""
    vantage_chooser(missions_root.find(f"Mission {CHOOSING_MISSION}"), player_path)
    return [perches(eye)]


def endless():
    """Roots of the endless scene."""
    return []


def write_templates(writer, assets):
    import os
    write_json(os.path.join(assets, ARMED_CONTROLLER_FILE), armed_controller())
