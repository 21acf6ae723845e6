"""The twenty missions of the town ("Kestrova 1") and the endless mode's runners.

One table (MISSIONS) says everything about a mission: its statement (the game's own text, shown on
the statement panel and on the menu's mission card), where the player shoots from, the targets with
their looks and routes, the crowd, the rules it plays with and its countdown. build_missions() turns
the table into the scene's "Missions" tree and the LevelManager records; mission_table() gives the
rows of docs/missions.md.

Coordinates are the town's (tools/scenegen/town.py): roads along z at x = -80, -40, 0, 40, 80, roads
along x at z = 0, 40, 80, 120, 160, each with a 3 m sidewalk on both sides (centre 6.5 m from the
road's centre line). People walk on sidewalks and crossings, cars drive on roads.
"""
import math

from scene import Obj

EYE = 1.7  # the player's origin above the floor it stands on
WALK_Y = 0.07
SIDE = 6.5  # sidewalk centre from a road's centre line

# ---------------------------------------------------------------------------------------------
# Where the player shoots from. Each vantage point is a structure of its own (its top is where the
# player stands) and the eye position with the way it faces (yaw, degrees; 0 looks along +z).
# ---------------------------------------------------------------------------------------------
VANTAGES = {
    # The vantage rooftop south of the town, looking up the main street (x = 0).
    "rooftop": dict(name="the rooftop on Station Street", eye=(0, 12.0, -40), yaw=0, build=None),
    "balcony": dict(name="a hotel balcony over Market Road", eye=(-60, 9.7, -31.5), yaw=15,
                    build=dict(kind="balcony", pos=(-60, -38), size=(16, 12), top=8.0)),
    "water tower": dict(name="the water tower west of town", eye=(-122, 21.7, 41), yaw=90,
                        build=dict(kind="tower", pos=(-122, 41), size=(6, 6), top=20.0)),
    "crane": dict(name="a crane over the east yards", eye=(124, 35.7, 80), yaw=270,
                  build=dict(kind="crane", pos=(124, 80), size=(4, 4), top=34.0)),
    "clock tower": dict(name="the clock tower north of the square", eye=(0, 27.7, 204), yaw=180,
                        build=dict(kind="tower", pos=(0, 206), size=(8, 8), top=26.0)),
    "parking deck": dict(name="the parking deck by the ring road", eye=(128, 16.7, -40), yaw=315,
                         build=dict(kind="deck", pos=(135, -45), size=(20, 20), top=15.0)),
    "radio mast": dict(name="the radio mast on the hill", eye=(-20, 43.7, -235), yaw=3,
                       build=dict(kind="tower", pos=(-20, -235), size=(5, 5), top=42.0)),
}
# Four spots by the parking deck's north-west parapet, for the mission that lets the game pick one
# (from farther back the deck itself would stand in the way of a shot down into the street).
DECK_CORNERS = [(126.5, 16.7, -36.5), (132, 16.7, -36.5), (126.5, 16.7, -42), (138, 16.7, -36.5)]


def walk_x(z, side, x):
    """A point on a sidewalk of the road along x at `z`: side +1 north, -1 south."""
    return (x, WALK_Y, z + side * SIDE)


def walk_z(x, side, z):
    """A point on a sidewalk of the road along z at `x`: side +1 east, -1 west."""
    return (x + side * SIDE, WALK_Y, z)


def road_x(z, lane, x):
    """A point on the road along x at `z`, in lane +1 (north half) or -1."""
    return (x, 0.02, z + lane * 2.5)


def road_z(x, lane, z):
    return (x + lane * 2.5, 0.02, z)


# ---------------------------------------------------------------------------------------------
# Looks: what the statement says about a person, and the colours that make it true.
# ---------------------------------------------------------------------------------------------
LOOKS = {
    "red coat": dict(shirt=[0.78, 0.08, 0.07, 1]),
    "yellow jacket": dict(shirt=[0.95, 0.8, 0.1, 1]),
    "green coat": dict(shirt=[0.1, 0.55, 0.2, 1]),
    "white suit": dict(shirt=[0.95, 0.95, 0.93, 1], trousers=[0.92, 0.92, 0.9, 1]),
    "orange vest": dict(shirt=[1.0, 0.45, 0.05, 1]),
    "purple shirt": dict(shirt=[0.5, 0.12, 0.6, 1]),
    "black suit": dict(shirt=[0.06, 0.06, 0.07, 1], trousers=[0.05, 0.05, 0.06, 1]),
    "blue tracksuit": dict(shirt=[0.1, 0.25, 0.85, 1], trousers=[0.1, 0.25, 0.85, 1]),
}
# Innocents never wear the target colours: their shirts come from this muted set.
CROWD_SHIRTS = [[0.45, 0.5, 0.58, 1], [0.55, 0.48, 0.4, 1], [0.35, 0.38, 0.42, 1], [0.6, 0.58, 0.52, 1],
                [0.3, 0.33, 0.3, 1], [0.5, 0.42, 0.45, 1], [0.38, 0.45, 0.5, 1], [0.62, 0.6, 0.6, 1]]


def target(look, route, kind="walk", wait=0, escape=None, carry=None, speed=(1.4, 4.5)):
    """A target, by what it does:
    - "wait": walks onto route point 0, waits there `wait` seconds, then walks on to the escape;
      the first kill's alarm sends it running for the escape at once;
    - "walk": walks its route; route index `escape` (if any) is getting away;
    - "idle": stands where it is until a car calls it over (the getaway passenger);
    - "armed": fires from the first four route points as cover, running between them.
    In target-based missions (all but level index 10) a walking person stops for good at the
    second point it reaches, so an escape there is the one that counts."""
    return dict(look=look, route=route, kind=kind, wait=wait, escape=escape, carry=carry, speed=speed)


def car(route, pickup, style=0, colour=3, speed=7.0):
    """A getaway car for the mission's first target: drives `route`, stops at index `pickup` and
    calls the target over; the route's last point is the getaway."""
    return dict(route=route, pickup=pickup, style=style, colour=colour, speed=speed)


# Crowd areas: (road axis, road coordinate, from, to) stretches of sidewalk the innocents loop on.
def crowd(n, *stretches, seed=0):
    return dict(n=n, stretches=list(stretches), seed=seed)


# ---------------------------------------------------------------------------------------------
# The missions, in the order the menu numbers them (mission 1 is record 0).
# rule words in "rules" are for the docs table: what a player has to cope with.
# ---------------------------------------------------------------------------------------------
MISSIONS = [
    dict(statement="Eliminate the courier in the red coat with a case, waiting on Station Street",
         vantage="rooftop", count=1, clock=0,
         targets=[target("red coat", [walk_z(0, 1, 20), walk_z(0, 1, 80)], kind="wait", wait=150, escape=1,
                         carry="case")],
         crowd=crowd(30, ("z", 0, -15, 70), ("x", 0, -40, 40))),
    dict(statement="The informant in the yellow jacket walks to the bank. Stop him within a minute",
         vantage="balcony", count=1, clock=60,
         targets=[target("yellow jacket", [walk_x(0, 1, -92), walk_x(0, 1, 40)], escape=1)],
         crowd=crowd(40, ("x", 0, -95, 40))),
    dict(statement="Two dealers in green coats meet at the market stalls. Stop them both",
         vantage="water tower", count=2, clock=0,
         targets=[target("green coat", [walk_x(40, -1, -34), walk_x(40, -1, 30)], kind="wait", wait=90, escape=1),
                  target("green coat", [walk_x(40, -1, -30), walk_x(40, -1, 35)], kind="wait", wait=90, escape=1)],
         crowd=crowd(45, ("x", 40, -95, 20))),
    dict(statement="The bodyguard in the black suit is armed and shoots from cover. Take him out",
         vantage="crane", count=1, clock=0,
         targets=[target("black suit", [walk_x(80, 1, 24), walk_x(80, 1, 30), walk_x(80, 1, 18), walk_x(80, 1, 36)],
                         kind="armed")],
         crowd=crowd(40, ("x", 80, -20, 90))),
    dict(statement="Three gang members in orange vests wait on Station Street. Get all three before they leave",
         vantage="rooftop", count=3, clock=90,
         targets=[target("orange vest", [walk_z(0, 1, 62), walk_z(0, 1, 150)], kind="wait", wait=40, escape=1),
                  target("orange vest", [walk_z(0, -1, 70), walk_z(0, -1, 155)], kind="wait", wait=45, escape=1),
                  target("orange vest", [walk_z(0, 1, 76), walk_z(0, 1, 160)], kind="wait", wait=50, escape=1)],
         crowd=crowd(60, ("z", 0, 20, 140))),
    dict(statement="A getaway car is coming for the man in the white suit. Stop him before he gets in",
         vantage="parking deck", count=1, clock=0,
         targets=[target("white suit", [(40, WALK_Y, 5.4)], kind="idle")],
         getaway=car([road_x(0, 1, -95), road_x(0, 1, 40), road_x(0, 1, 95), road_z(80, 1, 60)], pickup=1),
         crowd=crowd(40, ("x", 0, 10, 95), ("z", 80, -10, 60))),
    dict(statement="Smugglers in blue tracksuits are unloading. Take down at least two in 60 seconds",
         vantage="clock tower", count=2, clock=60, target_based=False,
         targets=[target("blue tracksuit", [walk_z(0, 1, 78), walk_z(0, 1, 90), walk_z(0, 1, 66)]),
                  target("blue tracksuit", [walk_z(0, -1, 82), walk_z(0, -1, 70), walk_z(0, -1, 94)]),
                  target("blue tracksuit", [walk_z(0, 1, 96), walk_z(0, 1, 84), walk_z(0, 1, 72)]),
                  target("blue tracksuit", [walk_z(0, -1, 64), walk_z(0, -1, 76), walk_z(0, -1, 88)])],
         crowd=crowd(50, ("z", 0, 50, 170))),
    dict(statement="The hacker in the purple shirt sits at the corner cafe with his laptop. Eliminate him",
         vantage="crane", count=1, clock=0,
         targets=[target("purple shirt", [walk_x(80, -1, -16), walk_z(-40, 1, 60)], kind="wait", wait=120, escape=1,
                         carry="laptop")],
         crowd=crowd(70, ("x", 80, -60, 90))),
    dict(statement="Four hitmen in black suits are in town. Take them all out",
         vantage="water tower", count=4, clock=0,
         targets=[target("black suit", [walk_x(40, 1, x), walk_x(40, 1, 95)], kind="wait", wait=60 + 5 * i, escape=1)
                  for i, x in enumerate((8, 18, 28, 38))],
         crowd=crowd(100, ("x", 40, -95, 90))),
    dict(statement="The man in the red coat is meeting his driver. Stop him within 45 seconds",
         vantage="rooftop", count=1, clock=45,
         targets=[target("red coat", [(5.4, WALK_Y, 112)], kind="idle")],
         getaway=car([road_z(0, 1, -15), road_z(0, 1, 112), road_z(0, 1, 170), road_x(160, 1, 60)], pickup=1),
         crowd=crowd(60, ("z", 0, 60, 170))),
    dict(statement="Silence the witness in the white suit and his lawyer in the black suit before they reach the police",
         vantage="clock tower", count=2, clock=0,
         targets=[target("white suit", [walk_z(0, -1, 40), walk_z(0, -1, 10), walk_z(0, -1, -15)], escape=2,
                         speed=(1.2, 4.0)),
                  target("black suit", [walk_z(0, 1, 36), walk_z(0, 1, 6), walk_z(0, 1, -15)], escape=2,
                         speed=(1.2, 4.0))],
         crowd=crowd(60, ("z", 0, 10, 150))),
    dict(statement="Three thugs in orange vests hold the east road, one of them armed. Clear them in two minutes",
         vantage="parking deck", positioner=True, count=3, clock=120,
         targets=[target("orange vest", [walk_z(80, 1, 110), walk_z(80, 1, 116), walk_z(80, 1, 104), walk_z(80, 1, 122)],
                         kind="armed"),
                  target("orange vest", [walk_z(80, 1, 132), walk_z(80, 1, 178)], kind="wait", wait=70, escape=1),
                  target("orange vest", [walk_z(80, 1, 140), walk_z(80, 1, 178)], kind="wait", wait=80, escape=1)],
         crowd=crowd(60, ("z", 80, 60, 170))),
    dict(statement="A man collapses outside the bank: a diversion. Stop the runner in the green coat",
         vantage="crane", count=1, clock=0,
         replacement=dict(fake=walk_x(80, -1, 10), start=walk_x(80, -1, 13), goal=walk_x(80, -1, -62)),
         targets=[],
         crowd=crowd(80, ("x", 80, -80, 90))),
    dict(statement="Runners in blue tracksuits keep coming down Station Street. Stop three in 90 seconds",
         vantage="rooftop", count=3, clock=90, target_based=False,
         spawner=dict(spawn=[walk_z(0, 1, 176), walk_z(0, -1, 170)], goal=[walk_z(0, 1, 95), walk_z(0, -1, 100)],
                      interval=10),
         targets=[],
         crowd=crowd(60, ("z", 0, 60, 175))),
    dict(statement="Two snipers in black suits watch the square from cover. Take them out. Mind the wind",
         vantage="clock tower", count=2, clock=0, wind=(2.5, 0, 0),
         targets=[target("black suit", [walk_z(0, 1, 2), walk_z(0, 1, 9), walk_z(0, 1, -5), walk_z(0, 1, -12)],
                         kind="armed"),
                  target("black suit", [walk_z(0, -1, 4), walk_z(0, -1, 11), walk_z(0, -1, -3), walk_z(0, -1, -10)],
                         kind="armed")],
         crowd=crowd(70, ("z", 0, -15, 120))),
    dict(statement="The boss in the white suit is picked up on Market Road. End it within a minute",
         vantage="water tower", count=1, clock=60,
         targets=[target("white suit", [(70, WALK_Y, 45.4)], kind="idle")],
         getaway=car([road_x(40, 1, -95), road_x(40, 1, 70), road_z(80, 1, 60), road_z(80, 1, 100)], pickup=1,
                     colour=4),
         crowd=crowd(80, ("x", 40, -40, 95))),
    dict(statement="Five targets in yellow jackets head for the station. One minute, from the radio mast",
         vantage="radio mast", count=5, clock=60,
         targets=[target("yellow jacket", [walk_z(0, s, z), walk_z(0, s, -15)], escape=1)
                  for s, z in ((1, 62), (1, 68), (1, 76), (1, 82), (1, 90))],
         crowd=crowd(90, ("z", 0, -15, 110), ("x", 0, -95, 95), ("x", 40, -95, 95))),
    dict(statement="The double agent in the purple shirt walks with his guards. Only he must fall. Mind the wind",
         vantage="radio mast", count=1, clock=0, wind=(-2.0, 0, 0.5),
         targets=[target("purple shirt", [walk_z(0, 1, 55), walk_z(0, 1, -15)], escape=1)],
         guards=2,
         crowd=crowd(110, ("z", 0, -15, 130), ("x", 0, -95, 95), ("x", 80, -95, 95))),
    dict(statement="Three couriers in red coats hurry to the convoy. Stop them in 90 seconds. Mind the wind",
         vantage="radio mast", count=3, clock=90, wind=(3.0, 0, 0),
         targets=[target("red coat", [walk_z(0, s, z), walk_z(0, s, 160)], escape=1, speed=(2.2, 4.5))
                  for s, z in ((1, 60), (1, 70), (1, 80))],
         crowd=crowd(130, ("z", 0, 20, 175), ("x", 40, -95, 95), ("x", 120, -95, 95))),
    dict(statement="The final contract: the syndicate leader in the white suit. 45 seconds, strong wind",
         vantage="radio mast", count=1, clock=45, wind=(-4.0, 0, 1.0),
         targets=[target("white suit", [walk_z(0, 1, 100), walk_z(0, 1, 170)], escape=1, speed=(1.6, 4.5))],
         crowd=crowd(150, ("z", 0, 40, 175), ("x", 80, -95, 95), ("x", 120, -95, 95), ("x", 160, -95, 95))),
]
assert len(MISSIONS) == 20


def statements():
    """The statements in mission order: the one source the level records and the menu's mission
    list both read."""
    return [m["statement"] for m in MISSIONS]


# ---------------------------------------------------------------------------------------------
# People and cars. The bodies follow the procedural art's trees (game/content/PersonArt.cpp and
# CarArt.cpp): one mesh per bone, the hit zones on the spine and the head.
# ---------------------------------------------------------------------------------------------
PERSON_BUILDS = [(0.88, 0.54), (1.0, 0.55), (1.2, 0.53)]  # width factor, torso height
SKINS = [[0.95, 0.8, 0.67, 1], [0.88, 0.67, 0.5, 1], [0.78, 0.53, 0.35, 1], [0.55, 0.33, 0.21, 1],
         [0.36, 0.23, 0.15, 1]]
HAIRS = [[0.12, 0.09, 0.08, 1], [0.27, 0.18, 0.1, 1], [0.47, 0.31, 0.16, 1], [0.78, 0.63, 0.35, 1],
         [0.55, 0.55, 0.55, 1]]
TROUSERS = [[0.16, 0.2, 0.31, 1], [0.12, 0.12, 0.12, 1], [0.43, 0.37, 0.27, 1], [0.27, 0.27, 0.29, 1]]
SHOES = [[0.1, 0.08, 0.07, 1], [0.35, 0.24, 0.16, 1], [0.24, 0.24, 0.27, 1]]
BLOOD_TEMPLATE = {"template": "templates/dummy_hit.json"}
RUNNER_TEMPLATE = "templates/mission_runner.json"  # the diversion's runner: reaching his goal is an escape
SPAWN_RUNNER_TEMPLATE = "templates/mission_spawn_runner.json"  # the street runners: they stop at their goal
ENDLESS_RUNNER_TEMPLATE = "templates/endless_runner.json"
PERSON_HP = 10  # one round (damage 10) on the body or the head is a kill
CLIPS_FILE = "animations/mission_clips.json"


def _part(parent, name, mesh, color, pos):
    o = parent.child(name, pos=pos)
    o.comp("MeshFilter", mesh=mesh)
    o.comp("MeshRenderer", color=color)
    return o


def person_body(root, rnd, shirt=None, trousers=None, carry=None):
    """The bones, meshes and hit zones of a person under `root` (whose origin is at the feet)."""
    b = rnd.randrange(3)
    w, torso = PERSON_BUILDS[b]
    shirt = shirt or rnd.choice(CROWD_SHIRTS)
    trousers = trousers or rnd.choice(TROUSERS)
    skin, hair, shoes = rnd.choice(SKINS), rnd.choice(HAIRS), rnd.choice(SHOES)
    hips = _part(root, "Hips", f"person_pelvis_{b}", trousers, (0, 0.92, 0))
    spine = _part(hips, "Spine", f"person_torso_{b}", shirt, (0, 0.07, 0))
    spine.comp("BoxCollider", center=[0, torso / 2, 0], size=[0.42 * w, torso, 0.26 * w])
    spine.comp("Hit_Body", Suffix=0, DamageMult=1.0, ParticleHit=BLOOD_TEMPLATE, ParticleLifeTime=2.0,
               Sounds=["BodyHit"], RootObject=root.path)
    head = _part(spine, "Head", "person_head", skin, (0, torso, 0))
    head.comp("SphereCollider", center=[0, 0.13, 0], radius=0.13)
    # A body zone named "Head": the level counts its hits as head shots.
    head.comp("Hit_Body", Suffix=2, DamageMult=3.0, ParticleHit=BLOOD_TEMPLATE, ParticleLifeTime=2.0,
              Sounds=["HeadHit"], RootObject=root.path)
    _part(head, "Hair", f"person_hair_{1 if rnd.randrange(3) == 0 else 0}", hair, (0, 0, 0))
    shoulder = 0.2 * w + 0.035
    for sx, s in ((-1, "Left"), (1, "Right")):
        arm = _part(spine, s + "Arm", f"person_upperarm_{b}", shirt, (sx * shoulder, torso - 0.06, 0))
        fore = _part(arm, s + "ForeArm", f"person_forearm_{b}", skin, (0, -0.29, 0))
        if carry and s == "Right":
            if carry == "case":
                _part(fore, "Case", "cube", [0.3, 0.18, 0.08, 1], (0, -0.38, 0.02)).scale = (0.1, 0.3, 0.42)
            elif carry == "laptop":
                _part(fore, "Laptop", "cube", [0.75, 0.76, 0.78, 1], (0, -0.28, 0.1)).scale = (0.03, 0.24, 0.32)
    for sx, s in ((-1, "Left"), (1, "Right")):
        up = _part(hips, s + "UpLeg", f"person_thigh_{b}", trousers, (sx * 0.095 * w, -0.04, 0))
        leg = _part(up, s + "Leg", f"person_shin_{b}", trousers, (0, -0.42, 0))
        _part(leg, s + "Foot", "person_shoe", shoes, (0, -0.40, 0))


def person(parent, name, pos, yaw, rnd, kind=0, route=(), walk=1.4, run=4.5, state="walk", stop=0, wait=0,
           escape=None, look=None, carry=None, controller="Person"):
    """A person of a mission: body, agent, animator, damage and its PedistrinSystem. `route` holds
    the paths of its route points; `state` is walk, run or stand."""
    p = parent.child(name, pos=pos, rot=(0, yaw, 0))
    colours = LOOKS.get(look, {})
    person_body(p, rnd, shirt=colours.get("shirt"), trousers=colours.get("trousers"), carry=carry)
    p.comp("NavMeshAgent", areas=["Sidewalk", "Crossing"], radius=0.3, height=1.8, acceleration=20.0,
           angularSpeed=360.0, speed=walk)
    p.comp("Animator", controller=controller)
    p.comp("DamageManager", hp=PERSON_HP, DeathTime=30)
    fields = dict(m_PersonType=kind, m_WalkSpeed=walk, m_RunSpeed=run, m_Agent=p.path, m_Anim=p.path,
                  m_postions=list(route), Walk=state == "walk", Run=state == "run", Idle=state == "stand",
                  StopOnSpecficNumber=stop if stop is not None else -1, TimeToWait=int(wait))
    if escape is not None:
        fields.update(FailIfReachedEnable=True, FailIfReached=escape)
    p.comp("PedistrinSystem", **fields)
    return p


CAR_STYLES = [dict(length=4.3, width=1.8, body=0.72, base=2.65, wheel=0.33),
              dict(length=3.8, width=1.75, body=0.72, base=2.45, wheel=0.31),
              dict(length=4.8, width=1.95, body=0.8, base=3.0, wheel=0.36)]
PAINTS = [[0.7, 0.08, 0.08, 1], [0.1, 0.22, 0.6, 1], [0.92, 0.92, 0.9, 1], [0.08, 0.08, 0.09, 1],
          [0.7, 0.72, 0.74, 1], [0.9, 0.75, 0.1, 1], [0.12, 0.42, 0.2, 1]]


def getaway_car(parent, name, pos, yaw, spec, route, passenger):
    c = CAR_STYLES[spec["style"] % 3]
    o = parent.child(name, pos=pos, rot=(0, yaw, 0))
    body = _part(o, "Body", f"car_body_{spec['style'] % 3}", PAINTS[spec["colour"] % 7], (0, 0, 0))
    body.comp("BoxCollider", center=[0, 0.85, 0], size=[c["width"], 1.2, c["length"]])
    body.comp("Hit_Body", Suffix=0, DamageMult=1.0, ParticleHit={"template": "templates/impact_dust.json"},
              ParticleLifeTime=1.5, Sounds=["BodyHit"], RootObject=o.path)
    _part(o, "Glass", f"car_glass_{spec['style'] % 3}", [0.16, 0.22, 0.27, 1], (0, 0, 0))
    _part(o, "HeadLights", "car_headlights", [0.98, 0.96, 0.86, 1], (0, c["body"], c["length"] / 2 - 0.08))
    _part(o, "TailLights", "car_taillights", [0.78, 0.08, 0.08, 1], (0, c["body"], -c["length"] / 2 + 0.08))
    for w, wname in enumerate(("WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight")):
        x = (-1 if w % 2 == 0 else 1) * (c["width"] / 2 - 0.13)
        z = (0.5 if w < 2 else -0.5) * c["base"]
        wheel = _part(o, wname, "car_wheel", [0.11, 0.11, 0.12, 1], (x, c["wheel"], z))
        wheel.scale = (c["wheel"] / 0.33,) * 3
        _part(wheel, "Hub", "car_hub", [0.73, 0.74, 0.75, 1], (0, 0, 0))
        wheel.comp("RotateObj", rotationSpeedX=360.0)
    boom = o.child("Explosion", active=False, pos=(0, 1.0, 0))
    boom.comp("ParticleEffect", preset="ExplosionSmoke")
    boom.comp("Light", lightType="Point", color=[1.0, 0.6, 0.25], intensity=6.0, range=14.0)
    o.comp("NavMeshAgent", areas=["Road", "Crossing"], radius=1.0, height=1.6, acceleration=12.0,
           angularSpeed=180.0, speed=spec["speed"])
    o.comp("DamageManager", hp=30, DeathTime=12)
    o.comp("CarScript", Explostion=boom.path, m_postions=list(route), m_agent=o.path, StopSpecficPoint=True,
           SpecficStopNumber=spec["pickup"], Target=passenger.path, KeyObject=passenger.path)
    return o


def _point(parent, name, xyz, yaw=0):
    return parent.child(name, pos=xyz, rot=(0, yaw, 0))


def _yaw_to(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2])) % 360


# ---------------------------------------------------------------------------------------------
# Vantage structures.
# ---------------------------------------------------------------------------------------------
def _block(parent, name, x, z, w, d, top, y0=0.0, color=(0.7, 0.7, 0.72, 1), mesh="cube", tag="scene"):
    h = top - y0
    o = parent.child(name, tag=tag, pos=(x, y0 + h / 2, z), scale=(w, h, d))
    o.comp("MeshFilter", mesh=mesh)
    o.comp("MeshRenderer", color=list(color))
    o.comp("BoxCollider")
    return o


def vantage_structure(key):
    v = VANTAGES[key]
    spec = v["build"]
    if not spec:
        return None
    root = Obj(f"Vantage {v['name']}")
    (x, z), (w, d), top = spec["pos"], spec["size"], spec["top"]
    kind = spec["kind"]
    if kind == "balcony":
        b = root.child("Hotel", tag="scene", pos=(x, top / 2 + 1.5, z), scale=(w / 10, (top + 3) / 15, d / 10))
        b.comp("MeshFilter", mesh="building")
        b.comp("MeshRenderer", texture="building_windows", color=[0.86, 0.78, 0.66, 1])
        b.comp("BoxCollider", size=[10, 15, 10])
        # The balcony: a slab on the north face, a rail the rounds pass through.
        _block(root, "Balcony", x, z + d / 2 + 1.2, 5, 2.4, top, top - 0.3, (0.8, 0.78, 0.74, 1))
        _block(root, "Rail", x, z + d / 2 + 2.35, 5, 0.08, top + 1.0, top, (0.2, 0.2, 0.22, 1), tag="Player")
    elif kind == "tower":
        for i, (dx, dz) in enumerate(((-1, -1), (1, -1), (1, 1), (-1, 1))):
            _block(root, f"Leg {i}", x + dx * (w / 2 - 0.3), z + dz * (d / 2 - 0.3), 0.4, 0.4, top - 2,
                   color=(0.35, 0.3, 0.28, 1))
        _block(root, "Tank", x, z, w, d, top, top - 2.2, (0.55, 0.5, 0.45, 1))
        _block(root, "Platform", x, z, w + 1.5, d + 1.5, top, top - 0.2, (0.4, 0.36, 0.32, 1))
    elif kind == "crane":
        _block(root, "Mast", x, z, w, d, top - 0.5, color=(0.9, 0.72, 0.1, 1))
        _block(root, "Cab", x, z, 5, 5, top, top - 0.5, (0.9, 0.72, 0.1, 1))
        # The jib runs out behind the cab, over the yards, with its weight at the far end.
        _block(root, "Jib", x + 14, z, 24, 1.2, top + 3.2, top + 2.4, (0.9, 0.72, 0.1, 1), tag="Player")
        _block(root, "Counterweight", x + 24, z, 4, 2.5, top + 2.4, top + 0.6, (0.3, 0.3, 0.32, 1), tag="Player")
    elif kind == "deck":
        _block(root, "Deck", x, z, w, d, top, color=(0.62, 0.62, 0.6, 1))
        for i, (dx, dz) in enumerate(((0, 1), (1, 0), (0, -1), (-1, 0))):
            _block(root, f"Parapet {i}", x + dx * w / 2, z + dz * d / 2, 0.3 if dx else w, 0.3 if dz else d,
                   top + 0.6, top, (0.5, 0.5, 0.48, 1), tag="Player")
    return root


# ---------------------------------------------------------------------------------------------
# The scene tree.
# ---------------------------------------------------------------------------------------------
def _crowd(m, index, peds, routes, rnd):
    """The mission's innocents: each loops three points on one of the crowd's sidewalk stretches."""
    spec = m["crowd"]
    stretches = spec["stretches"]
    for k in range(spec["n"]):
        axis, road, lo, hi = stretches[k % len(stretches)]
        side = 1 if rnd.random() < 0.5 else -1
        along = sorted(rnd.uniform(lo, hi) for _ in range(3))
        if rnd.random() < 0.5:
            along.reverse()
        pts = [walk_z(road, side, a) if axis == "z" else walk_x(road, side, a) for a in along]
        # Spread across the sidewalk so that the crowd does not walk in single file.
        off = rnd.uniform(-1.0, 1.0)
        pts = [(p[0] + off, p[1], p[2]) if axis == "z" else (p[0], p[1], p[2] + off) for p in pts]
        holder = routes.child(f"Person {k + 1}")
        paths = [_point(holder, f"P{j}", p).path for j, p in enumerate(pts)]
        start = (pts[0][0] + rnd.uniform(-0.5, 0.5), WALK_Y, pts[0][2] + rnd.uniform(-0.5, 0.5))
        walk = rnd.uniform(1.1, 1.6)
        person(peds, f"Person {k + 1}", start, _yaw_to(pts[0], pts[1]), rnd, kind=0, route=paths, walk=walk,
               run=rnd.uniform(3.8, 4.8), state="walk", stop=None)


def _armed(p, cover):
    """Makes a target person the armed actor: fires from cover, runs between the first four points."""
    flash = p.child("GunFlash", active=False, pos=(0.25, 1.35, 0.5))
    flash.comp("Light", lightType="Point", color=[1.0, 0.8, 0.45], intensity=4.0, range=6.0)
    flash.comp("ParticleEffect", preset="MuzzleFlash")
    p.comp("SpecailAI", Anim=p.path, GunFlash=flash.path, PostionstoMove=cover, timetoStop=3, Agent=p.path)


def _targets(m, index, tg, routes, rnd):
    people = []
    for k, t in enumerate(m["targets"]):
        holder = routes.child(f"Target {k + 1}")
        pts = t["route"]
        paths = [_point(holder, f"P{j}", p).path for j, p in enumerate(pts)]
        walk, run = t["speed"]
        kind = t["kind"]
        if kind in ("idle", "armed"):
            start = pts[0]
            yaw = 180.0
        else:
            # A few steps before the first point, walking onto it.
            nxt = pts[1] if len(pts) > 1 else pts[0]
            d = (pts[0][0] - nxt[0], pts[0][2] - nxt[2])
            n = math.hypot(*d) or 1.0
            start = (pts[0][0] + 3 * d[0] / n, WALK_Y, pts[0][2] + 3 * d[1] / n)
            yaw = _yaw_to(start, pts[0])
        state = {"walk": "walk", "wait": "walk", "idle": "stand", "armed": "stand"}[kind]
        p = person(tg, f"Target {k + 1}", start, yaw, rnd, kind=1, route=paths[:1] if kind == "armed" else paths,
                   walk=walk, run=run, state=state, stop=0 if kind == "wait" else None, wait=t["wait"],
                   escape=t["escape"], look=t["look"], carry=t["carry"],
                   controller="ArmedPerson" if kind == "armed" else "Person")
        if kind == "armed":
            cover = []
            for j, c in enumerate(pts[:4]):
                # Each cover point faces the way the shooter looks out from it: toward the player.
                cover.append(_point(holder, f"Cover {j}", c, yaw=_yaw_to(c, VANTAGES[m["vantage"]]["eye"])).path)
            _armed(p, cover)
        people.append(p)
    return people


def _guards(m, tg, peds, routes, rnd, people):
    """Innocent guards walking a step behind and beside the first target."""
    if not m.get("guards"):
        return
    t = m["targets"][0]
    for g in range(m["guards"]):
        holder = routes.child(f"Guard {g + 1}")
        side = 1.2 if g % 2 == 0 else -1.2
        pts = [(p[0] + side, p[1], p[2] + 2.0) for p in t["route"]]
        paths = [_point(holder, f"P{j}", p).path for j, p in enumerate(pts)]
        start = (pts[0][0], WALK_Y, pts[0][2] + 3.0)
        person(peds, f"Guard {g + 1}", start, _yaw_to(start, pts[0]), rnd, kind=0, route=paths,
               walk=t["speed"][0], run=4.2, state="walk", look="black suit")


def _getaway(m, tg, routes, passenger):
    spec = m["getaway"]
    holder = routes.child("Car")
    paths = [_point(holder, f"P{j}", p).path for j, p in enumerate(spec["route"])]
    start = spec["route"][0]
    getaway_car(tg, "Getaway Car", start, _yaw_to(start, spec["route"][1]), spec, paths, passenger)


def runner_template(name, look, escape, seed):
    """A running target copied by the spawners and the replacement: its route is the one point the
    spawner gives it; with `escape` reaching it counts as getting away."""
    rnd = __import__("random").Random(seed)
    root = Obj(name)
    colours = LOOKS[look]
    person_body(root, rnd, shirt=colours.get("shirt"), trousers=colours.get("trousers"))
    root.comp("NavMeshAgent", areas=["Sidewalk", "Crossing"], radius=0.3, height=1.8, acceleration=20.0,
              angularSpeed=360.0, speed=4.5)
    root.comp("Animator", controller="Person")
    root.comp("DamageManager", hp=PERSON_HP, DeathTime=20)
    fields = dict(m_PersonType=1, m_WalkSpeed=1.5, m_RunSpeed=4.6, m_Agent="", m_Anim="", StopOnSpecficNumber=-1)
    # In a template, paths start at its own root: "" is the root itself.
    fields["m_Agent"] = name
    fields["m_Anim"] = name
    if escape:
        fields.update(FailIfReachedEnable=True, FailIfReached=0)
    root.comp("PedistrinSystem", enabled=False, **fields)
    return root


def build_missions(player_path="Player"):
    """(the "Missions" root, the 20 LevelManager records, the vantage structures)."""
    import random
    root = Obj("Missions")
    records = []
    built = {}
    for i, m in enumerate(MISSIONS):
        rnd = random.Random(7000 + i)
        node = root.child(f"Mission {i + 1}")
        v = VANTAGES[m["vantage"]]
        pos = node.child("PlayerPos", pos=v["eye"], rot=(0, v["yaw"], 0))
        routes = node.child("Routes", active=False)
        peds = node.child("Pedestrians", active=False)
        tg = node.child("Targets", active=False)
        people = _targets(m, i, tg, routes, rnd)
        _guards(m, tg, peds, routes, rnd, people)
        if m.get("getaway"):
            _getaway(m, tg, routes, people[0])
        if m.get("wind"):
            w = tg.child("Weather")
            w.comp("KR_Environment", WindSpeed=list(m["wind"]))
            w.comp("KR_SniperManager")
        if m.get("positioner"):
            spots = node.child("Vantage Spots")
            paths = [spots.child(f"Spot {k + 1}", active=False, pos=c, rot=(0, v["yaw"], 0)).path
                     for k, c in enumerate(DECK_CORNERS)]
            tg.child("Positioner").comp("PlayerPositioner", PlayerObject=player_path, Postions=paths)
        if m.get("replacement"):
            r = m["replacement"]
            fake = person(tg, "Collapsing Man", r["fake"], 90.0, rnd, kind=0, state="stand")
            start = node.child("Runner Start", pos=r["start"])
            goal = node.child("Runner Goal", pos=r["goal"])
            tg.child("Diversion").comp("reimporter", Anim=fake.path, Import={"template": RUNNER_TEMPLATE},
                                       postionstart=start.path, StopPos=goal.path)
        if m.get("spawner"):
            sp = m["spawner"]
            pts = node.child("Runner Points")
            starts = [pts.child(f"Start {k + 1}", pos=p).path for k, p in enumerate(sp["spawn"])]
            goals = [pts.child(f"Goal {k + 1}", pos=p).path for k, p in enumerate(sp["goal"])]
            tg.child("Runners").comp("SpawnTarget", InstPos=starts, InstanceObject={"template": SPAWN_RUNNER_TEMPLATE},
                                     TargetPos=goals, TimerInterval=sp["interval"])
        _crowd(m, i, peds, routes, rnd)
        if m["vantage"] not in built:
            built[m["vantage"]] = vantage_structure(m["vantage"])
        seconds = m["clock"]
        records.append({"PlayerPos": pos.path, "PedestrainsObj": peds.path, "TargetsObj": tg.path,
                        "IsTargetBased": m.get("target_based", True), "NumberofTargets": m["count"],
                        "IsTimmer": seconds > 0, "TimmerNumber": seconds, "MissionStatement": m["statement"]})
    structures = [s for s in built.values() if s is not None]
    return root, records, structures


def mission_clips():
    """The armed people's controller: the people's states and triggers, and from standing they take
    aim (the "Attack" clip the armed actor waits for) after one breath. Nothing leaves "Death"."""
    living = ("Idle", "Walk", "Run", "Attack")
    states = [{"name": n, "clip": f"Person.{n}"} for n in living + ("Death",)]
    transitions = [{"from": a, "to": "Death", "trigger": "Death", "duration": 0.1} for a in living]
    transitions += [{"from": a, "to": b, "trigger": b, "duration": 0.2} for a in living for b in living if a != b]
    transitions.append({"from": "Idle", "to": "Attack", "exitTime": 1.0, "duration": 0.2})
    return {"clips": [], "controllers": [{"name": "ArmedPerson", "layers": [
        {"name": "Base", "default": "Idle", "states": states, "transitions": transitions}]}]}


def write_templates(writer):
    writer(RUNNER_TEMPLATE, runner_template("MissionRunner", "green coat", True, 11))
    writer(SPAWN_RUNNER_TEMPLATE, runner_template("StreetRunner", "blue tracksuit", False, 12))
    endless_templates(writer)
    import os
    from scene import write_json
    assets = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
    write_json(os.path.join(assets, CLIPS_FILE), mission_clips())


# ---------------------------------------------------------------------------------------------
# The endless mode: runners from the town's edges toward escape points, in waves that come faster
# as the kills add up. Reaching the escape point is one of the three misses that end the run.
# ---------------------------------------------------------------------------------------------
ENDLESS_STAGES = [
    # (seconds between waves, [(spawn, escape)]) — each stage adds its waves to the ones before.
    (14, [(walk_z(0, 1, 176), walk_z(0, 1, 12)), (walk_z(0, -1, 172), walk_z(0, -1, 14))]),
    (12, [(walk_x(0, 1, 96), walk_x(0, 1, -40)), (walk_x(0, -1, -96), walk_x(0, -1, 40))]),
    (10, [(walk_z(0, -1, 176), walk_z(0, -1, 30)), (walk_x(0, 1, -96), walk_x(0, 1, 30))]),
    (8, [(walk_z(0, 1, 170), walk_z(0, 1, 40)), (walk_x(0, -1, 96), walk_x(0, -1, -30))]),
    (6, [(walk_z(0, -1, 160), walk_z(0, -1, 20)), (walk_x(0, 1, 90), walk_x(0, 1, -20))]),
]
ENDLESS_KILLS_PER_STAGE = 8
ENDLESS_CROWD = crowd(40, ("z", 0, -15, 160), ("x", 0, -95, 95))


def build_endless():
    """The endless scene's runners and crowd (the player stands on the town's vantage rooftop)."""
    import random
    rnd = random.Random(4242)
    root = Obj("Endless")
    stages = root.child("Stages")
    points = root.child("Points")
    paths = []
    for k, (interval, waves) in enumerate(ENDLESS_STAGES):
        stage = stages.child(f"Stage {k + 1}", active=False)
        starts = [points.child(f"Stage {k + 1} Start {j + 1}", pos=s).path for j, (s, _) in enumerate(waves)]
        goals = [points.child(f"Stage {k + 1} Escape {j + 1}", pos=g).path for j, (_, g) in enumerate(waves)]
        stage.comp("SpawnTarget", InstPos=starts, InstanceObject={"template": ENDLESS_RUNNER_TEMPLATE},
                   TargetPos=goals, TimerInterval=interval)
        paths.append(stage.path)
    root.comp("EndlessPace", Stages=paths, KillsPerStage=ENDLESS_KILLS_PER_STAGE)
    routes = root.child("Routes", active=False)
    peds = root.child("Pedestrians")
    _crowd(dict(crowd=ENDLESS_CROWD), 0, peds, routes, rnd)
    return [root]


def endless_templates(writer):
    writer(ENDLESS_RUNNER_TEMPLATE, runner_template("EndlessRunner", "yellow jacket", True, 13))
