"""The town's life: looping routes on the sidewalks (round blocks, over the crossings) and on the
roads (the traffic, keeping to the right), the crowd that walks them, missions 1-3 (their targets,
the getaway car) and the endless mode's runners with their escape points."""
import cars
import people
from scene import Obj, template_ref
from town import HALF_ROAD, WALK_W, XS, ZS

WALK_LINE = HALF_ROAD + WALK_W / 2  # from a road's centre to the middle of its sidewalk
LANE = 2.5                         # from a road's centre to the middle of a lane
CROWD_SIZE = 150
PERSON_Y = 0.07
ROAD_Y = 0.02

# Sidewalk loops: (x index from, x index to, z index from, z index to, inset offset, clockwise).
# Few of them share the sidewalks nearest the vantage, so no stretch gets so crowded that people
# cannot pass each other.
SIDEWALK_LOOPS = [
    (1, 2, 0, 1, 0.0, False), (2, 3, 0, 1, 0.0, True), (1, 3, 0, 1, 0.6, True), (0, 1, 0, 1, 0.0, False),
    (3, 4, 0, 1, 0.0, True), (1, 2, 1, 2, 0.0, True), (2, 3, 1, 2, 0.0, False), (0, 1, 1, 2, 0.0, True),
    (3, 4, 1, 2, 0.0, False), (1, 3, 1, 2, 0.6, False), (1, 2, 2, 3, 0.0, False), (2, 3, 2, 3, 0.0, True),
    (0, 2, 2, 3, 0.5, True), (2, 4, 2, 3, 0.5, False), (1, 2, 3, 4, 0.0, True), (2, 3, 3, 4, 0.0, False),
    (0, 1, 3, 4, 0.0, False), (3, 4, 3, 4, 0.0, True), (1, 3, 2, 4, -0.5, False), (0, 4, 1, 3, -0.6, True),
]
# Out and back along the sidewalk between the town and the vantage (z of the line, x from, x to).
# They keep to its outer half; the mission targets there walk the kerb side.
FRONT_LINES = [(ZS[0] - WALK_LINE - 1.0, -88.0, 88.0), (ZS[0] - WALK_LINE - 0.4, 88.0, -88.0)]
# Traffic loops on the roads, driven counter-clockwise seen from above so the right lane is outside.
ROAD_LOOPS = [(1, 3, 0, 1), (0, 2, 0, 2), (2, 4, 0, 2), (1, 3, 0, 3), (0, 4, 0, 1), (1, 2, 0, 4)]


def _points(route, corners, y, step=14.0):
    """Points along the closed polygon `corners`, no more than `step` apart."""
    n = 0
    for k, (x0, z0) in enumerate(corners):
        x1, z1 = corners[(k + 1) % len(corners)]
        length = max(abs(x1 - x0), abs(z1 - z0))
        parts = max(1, int(length // step))
        for p in range(parts):
            t = p / parts
            route.child(f"P{n}", pos=(round(x0 + (x1 - x0) * t, 2), y, round(z0 + (z1 - z0) * t, 2)))
            n += 1


def sidewalk_routes(parent):
    routes = parent.child("Sidewalk Routes")
    for k, (a, b, c, d, off, cw) in enumerate(SIDEWALK_LOOPS):
        # Each loop keeps to its own line across the sidewalk, so people going opposite ways meet
        # side by side rather than head on.
        inset = WALK_LINE + max(-0.9, min(0.9, off + ((k % 5) - 2) * 0.3))
        x0, x1, z0, z1 = XS[a] + inset, XS[b] - inset, ZS[c] + inset, ZS[d] - inset
        corners = [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]
        if cw:
            corners.reverse()
        _points(routes.child(f"Loop {k}"), corners, PERSON_Y)
    for k, (z, xa, xb) in enumerate(FRONT_LINES):
        route = routes.child(f"Front {k}")
        n = 0
        for x in [xa + (xb - xa) * t / 8 for t in range(9)] + [xa + (xb - xa) * t / 8 for t in range(7, 0, -1)]:
            route.child(f"P{n}", pos=(round(x, 2), PERSON_Y, round(z, 2)))
            n += 1
    return routes


def road_routes(parent):
    routes = parent.child("Road Routes")
    for k, (a, b, c, d) in enumerate(ROAD_LOOPS):
        x0, x1, z0, z1 = XS[a] - LANE, XS[b] + LANE, ZS[c] - LANE, ZS[d] + LANE
        _points(routes.child(f"Loop {k}"), [(x0, z0), (x1, z0), (x1, z1), (x0, z1)], ROAD_Y, step=20.0)
    return routes


def crowd_roots():
    """The routes and the two crowds (people and traffic) of a town scene."""
    life = Obj("Town Life")
    walks = sidewalk_routes(life)
    roads = road_routes(life)
    crowd = life.child("Crowd")
    crowd.comp("TownCrowd", People=[template_ref(people.walker_file(look)) for look in people.LOOKS],
               Routes=walks.path, Count=CROWD_SIZE, Seed=7, IntoMission=True)
    traffic = life.child("Traffic")
    traffic.comp("TownCrowd", People=[template_ref(cars.traffic_file(s, c)) for s, c in cars.TRAFFIC],
                 Routes=roads.path, Count=len(cars.TRAFFIC), Seed=3, IntoMission=True)
    return [life]


RUNNER_TEMPLATE = "templates/people/runner.json"


def runner():
    """A target of the endless mode: sent running to route point 0 by the spawner; reaching it is an
    escape."""
    r = people.person(None, "Runner", people.LOOK_BY_KEY["dealer"], person_type="Target", walk=False,
                      escape=0)
    for c in r.components:
        if c["type"] == "PedistrinSystem":
            c["enabled"] = False
    return r


def write_templates(write):
    write(RUNNER_TEMPLATE, runner())
