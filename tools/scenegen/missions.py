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

import cars
import people
import rules
import special
from scene import Obj, template_ref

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
def _look(key, shirt, trousers, coat=None, case=None, hat=None, build=1, height=1.0, skin=1, hair=(40, 30, 22),
          words=""):
    rgb = people.rgb
    return dict(key=key, build=build, height=height, skin=skin, hair=rgb(*hair), hair_style=0, shirt=rgb(*shirt),
                trousers=rgb(*trousers), shoes=rgb(25, 20, 18), hat=hat and (hat[0], rgb(*hat[1])),
                coat=coat and rgb(*coat), case=case and rgb(*case), words=words)


# The targets' looks, by the words their statements use (in the people module's look format; the
# bodies, corpses and zones are the people module's).
LOOKS = {
    "red coat": _look("red_coat", (60, 20, 20), (30, 30, 35), coat=(175, 25, 22), case=(90, 60, 40), build=0,
                      height=1.02),
    "yellow jacket": _look("yellow_jacket", (235, 195, 25), (40, 50, 80), skin=2),
    "green coat": _look("green_coat", (220, 220, 215), (40, 40, 45), coat=(35, 115, 50), build=2, height=0.98),
    "white suit": _look("white_suit", (240, 240, 235), (235, 235, 228), coat=(238, 238, 232), skin=0,
                        hat=(1, (235, 235, 228))),
    "orange vest": _look("orange_vest", (245, 120, 15), (50, 45, 40), build=2, skin=3),
    "purple shirt": _look("purple_shirt", (115, 35, 145), (30, 30, 30), case=(150, 155, 160), build=0, skin=4),
    "black suit": _look("black_suit", (20, 20, 22), (18, 18, 20), coat=(22, 22, 25), height=1.04, skin=1),
    "blue tracksuit": _look("blue_tracksuit", (30, 70, 205), (30, 70, 205), build=0, skin=2),
}
# The crowd walks as the people module's passers-by whose clothes match no target's.
CROWD_LOOKS = ["banker", "tourist", "elder", "student"]
GUARD_LOOK = "dealer"


def target(look, route, kind="walk", wait=0, escape=None, carry=None, speed=(1.4, 4.5)):
    """A target, by what it does:
    - "wait": walks onto route point 0, waits there `wait` seconds, then walks on to the escape;
      the first kill's alarm sends it running for the escape at once;
    - "walk": walks its route; route index `escape` (if any) is getting away;
    - "idle": stands at route point 1 until a car calls it over to point 0 (the getaway passenger);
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
         targets=[target("yellow jacket", [walk_x(0, 1, -95), walk_x(0, 1, -35)], escape=1, speed=(1.5, 4.5))],
         # Not on his own sidewalk: people who stop for good there would bar his way to the bank.
         crowd=crowd(40, ("z", -40, -15, 90), ("x", 40, -95, 40), ("z", -80, -15, 90))),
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
         targets=[target("white suit", [(20, WALK_Y, 5.4), (23, WALK_Y, 7.4)], kind="idle")],
         getaway=car([road_x(0, 1, -95), road_x(0, 1, 20), road_x(0, 1, 95), road_z(80, 1, 60)], pickup=1),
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
         targets=[target("red coat", [(5.4, WALK_Y, 112), (7.4, WALK_Y, 115)], kind="idle")],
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
                      interval=8),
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
         targets=[target("white suit", [(70, WALK_Y, 45.4), (73, WALK_Y, 47.4)], kind="idle")],
         getaway=car([road_x(40, 1, -95), road_x(40, 1, 70), road_z(80, 1, 60), road_z(80, 1, 100)], pickup=1,
                     colour=4),
         crowd=crowd(80, ("x", 40, -40, 95))),
    dict(statement="Five targets in yellow jackets head for the station. One minute, from the radio mast",
         vantage="radio mast", count=5, clock=60,
         # They set out far enough up the street that a walk (and, after the first kill, a run) to
         # the station takes about as long as the clock allows.
         targets=[target("yellow jacket", [walk_z(0, s, z), walk_z(0, s, -15)], escape=1)
                  for s, z in ((1, 85), (1, 92), (1, 102), (1, 110), (1, 120))],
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
assert len(MISSIONS) == rules.MISSION_COUNT


def statements():
    """The statements in mission order: the one source the level records and the menu's mission
    list both read."""
    return [m["statement"] for m in MISSIONS]


# ---------------------------------------------------------------------------------------------
# People and cars: the people, cars and special actors modules' bodies and set-ups.
# ---------------------------------------------------------------------------------------------
RUNNER_TEMPLATE = "templates/missions/diversion_runner.json"  # the diversion's runner: reaching his goal is an escape
SPAWN_RUNNER_TEMPLATE = "templates/missions/street_runner.json"  # the street runners: they stop at their goal
PERSON_HP = 10  # one round (damage 10) on the body or the head is a kill


def _look_of(key):
    return LOOKS[key] if key in LOOKS else people.LOOK_BY_KEY[key]


def person(parent, name, pos, look, kind="Normal", route=(), state="walk", stop=None, wait=0, escape=None,
           speed=None):
    """A person of a mission (the people module's): `state` is walk, run or stand."""
    p = people.person(parent, name, _look_of(look), pos=pos, person_type=kind, route=list(route),
                      walk=state == "walk", run=state == "run", idle=state == "stand",
                      stop=-1 if stop is None else stop, wait=int(wait), escape=escape, hp=PERSON_HP)
    if speed:
        for c in p.components:
            if c["type"] == "PedistrinSystem":
                c.update(m_WalkSpeed=speed[0], m_RunSpeed=speed[1])
    return p


def _armed(p, cover, vantage_eye):
    """Makes a target the armed actor (the special actors module's set-up): a pistol, its flash (dimmed
    for players who reduce flashes), the armed people's controller, and SpecailAI firing from the four
    cover points."""
    for c in p.components:
        if c["type"] == "Animator":
            c["controller"] = special.ARMED_CONTROLLER
    fore = p.find("Hips").find("Spine").find("RightArm").find("RightForeArm")
    gun = fore.child("Pistol", pos=(0, -0.36, 0.03), scale=(0.045, 0.2, 0.07))
    gun.comp("MeshFilter", mesh="cube")
    gun.comp("MeshRenderer", color=[0.08, 0.08, 0.09, 1])
    flash = fore.child("GunFlash", active=False, pos=(0, -0.52, 0.03))
    flash.comp("Light", lightType="Point", color=[1.0, 0.8, 0.45], intensity=3.0, range=5.0)
    flash.comp("FlashSoftener", LightScale=0.25)
    p.comp("SpecailAI", Anim=p.path, GunFlash=flash.path, PostionstoMove=cover,
           timetoStop=special.ARMED_FIRING_SECONDS, Agent=p.path)


def getaway_car(parent, name, pos, yaw, car, route, passenger):
    return cars.getaway_car(parent, name, car["style"] % 3, car["colour"], pos, (0, yaw, 0), route,
                            car["pickup"], passenger.path, speed=car["speed"])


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
    site = v["build"]
    if not site:
        return None
    root = Obj(f"Vantage {v['name']}")
    (x, z), (w, d), top = site["pos"], site["size"], site["top"]
    kind = site["kind"]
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
    """The mission's innocents: the crowd component fills the mission's pedestrians with people
    module passers-by when the mission wakes, each on one of the mission's own routes (out and back
    along a stretch of its sidewalks)."""
    crowd_plan = m["crowd"]
    stretches = crowd_plan["stretches"]
    holder = routes.child("Crowd Routes")
    count = max(8, min(24, crowd_plan["n"] // 5))
    for k in range(count):
        axis, road, lo, hi = stretches[k % len(stretches)]
        side = 1 if k % 2 == 0 else -1
        a, b = sorted((rnd.uniform(lo, hi), rnd.uniform(lo, hi)))
        if b - a < 15:
            a, b = max(lo, a - 8), min(hi, b + 8)
        off = rnd.uniform(-0.9, 0.9)  # each route on its own line across the sidewalk
        line = [a + (b - a) * t / 3 for t in range(4)] + [a + (b - a) * t / 3 for t in (2, 1)]
        route = holder.child(f"Route {k + 1}")
        for j, u in enumerate(line):
            pt = walk_z(road, side, u) if axis == "z" else walk_x(road, side, u)
            pt = (pt[0] + off, pt[1], pt[2]) if axis == "z" else (pt[0], pt[1], pt[2] + off)
            route.child(f"P{j}", pos=pt)
    peds.child("Crowd").comp("TownCrowd", People=[template_ref(people.walker_file(people.LOOK_BY_KEY[k]))
                                                  for k in CROWD_LOOKS],
                             Routes=holder.path, Count=crowd_plan["n"], Seed=101 + index, IntoMission=True)


def _targets(m, index, tg, routes):
    out = []
    for k, t in enumerate(m["targets"]):
        holder = routes.child(f"Target {k + 1}")
        pts = t["route"]
        paths = [_point(holder, f"P{j}", p).path for j, p in enumerate(pts)]
        kind = t["kind"]
        if kind == "idle":
            # He waits a few steps from the kerb; the car's call brings him to the first point.
            start = pts[1] if len(pts) > 1 else pts[0]
            paths = paths[:1]
        elif kind == "armed":
            start = pts[0]
        else:
            # A few steps before the first point, walking onto it.
            nxt = pts[1] if len(pts) > 1 else pts[0]
            d = (pts[0][0] - nxt[0], pts[0][2] - nxt[2])
            n = math.hypot(*d) or 1.0
            start = (pts[0][0] + 3 * d[0] / n, WALK_Y, pts[0][2] + 3 * d[1] / n)
        state = {"walk": "walk", "wait": "walk", "idle": "stand", "armed": "stand"}[kind]
        p = person(tg, f"Target {k + 1}", start, t["look"], kind="Target",
                   route=paths[:1] if kind == "armed" else paths, state=state,
                   stop=0 if kind == "wait" else None, wait=t["wait"], escape=t["escape"], speed=t["speed"])
        if kind == "armed":
            eye = VANTAGES[m["vantage"]]["eye"]
            # Each cover point faces the way the shooter looks out from it: toward the player.
            cover = [_point(holder, f"Cover {j}", c, yaw=_yaw_to(c, eye)).path for j, c in enumerate(pts[:4])]
            _armed(p, cover, eye)
        out.append(p)
    return out


def _guards(m, peds, routes):
    """Innocent guards walking a step behind and beside the first target."""
    if not m.get("guards"):
        return
    t = m["targets"][0]
    for g in range(m["guards"]):
        holder = routes.child(f"Guard {g + 1}")
        side = 1.0 if g % 2 == 0 else -1.0
        pts = [(p[0] + side, p[1], p[2] + 2.0) for p in t["route"]]
        paths = [_point(holder, f"P{j}", p).path for j, p in enumerate(pts)]
        person(peds, f"Guard {g + 1}", (pts[0][0], WALK_Y, pts[0][2] + 3.0), GUARD_LOOK, route=paths,
               speed=t["speed"])


def _getaway(m, tg, routes, passenger):
    plan = m["getaway"]
    holder = routes.child("Car")
    paths = [_point(holder, f"P{j}", p).path for j, p in enumerate(plan["route"])]
    start = plan["route"][0]
    getaway_car(tg, "Getaway Car", start, _yaw_to(start, plan["route"][1]), plan, paths, passenger)


def runner_template(name, look, escape):
    """A running target copied by the spawners and the replacement: its route is the one point the
    spawner gives it; with `escape` reaching it counts as getting away."""
    r = people.person(None, name, _look_of(look), person_type="Target", route=[], walk=False,
                      escape=0 if escape else None, hp=PERSON_HP)
    for c in r.components:
        if c["type"] == "PedistrinSystem":
            c["enabled"] = False
    return r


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
        targets = _targets(m, i, tg, routes)
        _guards(m, peds, routes)
        if m.get("getaway"):
            _getaway(m, tg, routes, targets[0])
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
            fake = person(tg, "Collapsing Man", r["fake"], "elder", state="stand")
            start = node.child("Runner Start", pos=r["start"])
            goal = node.child("Runner Goal", pos=r["goal"])
            tg.child("Diversion").comp("reimporter", Anim=fake.path, Import=template_ref(RUNNER_TEMPLATE),
                                       postionstart=start.path, StopPos=goal.path)
        if m.get("spawner"):
            sp = m["spawner"]
            pts = node.child("Runner Points")
            starts = [pts.child(f"Start {k + 1}", pos=p).path for k, p in enumerate(sp["spawn"])]
            goals = [pts.child(f"Goal {k + 1}", pos=p).path for k, p in enumerate(sp["goal"])]
            tg.child("Runners").comp("SpawnTarget", InstPos=starts, InstanceObject=template_ref(SPAWN_RUNNER_TEMPLATE),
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


def write_templates(writer):
    for look in LOOKS.values():
        writer(people.corpse_file(look), people.corpse(look))
    writer(RUNNER_TEMPLATE, runner_template("Runner", "green coat", True))
    writer(SPAWN_RUNNER_TEMPLATE, runner_template("Runner", "blue tracksuit", False))


# ---------------------------------------------------------------------------------------------
# The endless mode: runners from the town's edges toward escape points, in waves that come faster
# as the kills add up. Reaching the escape point is one of the three misses that end the run.
# ---------------------------------------------------------------------------------------------
ENDLESS_STAGES = [
    # (seconds between waves, [(spawn, escape)]) — each stage adds its waves to the ones before.
    (14, [(walk_z(0, 1, 150), walk_z(0, 1, 40)), (walk_z(0, -1, 146), walk_z(0, -1, 36))]),
    (12, [(walk_x(0, 1, 96), walk_x(0, 1, -40)), (walk_x(0, -1, -96), walk_x(0, -1, 40))]),
    (10, [(walk_z(0, -1, 176), walk_z(0, -1, 30)), (walk_x(0, 1, -96), walk_x(0, 1, 30))]),
    (8, [(walk_z(0, 1, 170), walk_z(0, 1, 40)), (walk_x(0, -1, 96), walk_x(0, -1, -30))]),
    (6, [(walk_z(0, -1, 160), walk_z(0, -1, 20)), (walk_x(0, 1, 90), walk_x(0, 1, -20))]),
]
ENDLESS_KILLS_PER_STAGE = 8


def build_endless():
    """The endless scene's staged runners (the crowd module's runner template); the town's crowd and
    traffic come from the crowd module."""
    import crowd as town_life
    root = Obj("Endless")
    stages = root.child("Stages")
    points = root.child("Points")
    paths = []
    for k, (interval, waves) in enumerate(ENDLESS_STAGES):
        stage = stages.child(f"Stage {k + 1}", active=False)
        starts = [points.child(f"Stage {k + 1} Start {j + 1}", pos=s).path for j, (s, _) in enumerate(waves)]
        goals = [points.child(f"Stage {k + 1} Escape {j + 1}", pos=g).path for j, (_, g) in enumerate(waves)]
        stage.comp("SpawnTarget", InstPos=starts, InstanceObject=template_ref(town_life.RUNNER_TEMPLATE),
                   TargetPos=goals, TimerInterval=interval)
        paths.append(stage.path)
    root.comp("EndlessPace", Stages=paths, KillsPerStage=ENDLESS_KILLS_PER_STAGE)
    return [root]
