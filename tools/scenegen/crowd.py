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


def _route(parent, name, points, y=PERSON_Y):
    r = parent.child(name)
    for k, (x, z) in enumerate(points):
        r.child(f"P{k}", pos=(x, y, z))
    return [f"{r.path}/P{k}" for k in range(len(points))]


# The statements of missions 1-3, naming how the target looks.
STATEMENTS = {
    0: "Eliminate the courier waiting at the corner: " + people.LOOK_BY_KEY["courier"]["words"],
    1: "Take out the informant before he reaches the bank: " + people.LOOK_BY_KEY["banker"]["words"],
    2: "Two dealers meet by the street. Stop them both: " + people.LOOK_BY_KEY["dealer"]["words"]
       + " and " + people.LOOK_BY_KEY["heavy"]["words"] + ", who has a car coming",
}


def fill_missions(missions):
    """Puts the people and cars of missions 1-3 under the missions root made by the generator."""
    front = ZS[0] - WALK_LINE  # the sidewalk nearest the vantage
    far = ZS[0] + WALK_LINE    # across the road from it

    m1 = missions.find("Mission 1")
    targets = m1.find("Targets")
    marks = m1.child("Route Points")
    route = _route(marks, "Courier", [(-30, front), (-4, front), (20, front), (-4, front)])
    people.person(targets, "Courier", people.LOOK_BY_KEY["courier"], pos=(-34, PERSON_Y, front),
                  person_type="Target", route=route, walk=True, stop=1, wait=25)

    m2 = missions.find("Mission 2")
    targets = m2.find("Targets")
    marks = m2.child("Route Points")
    # In a target-based mission a target stands still at the point he reaches after his first wait,
    # so the bank's door is the point after his start.
    route = _route(marks, "Informant", [(-8, front + 0.8), (20, front + 0.8)])
    people.person(targets, "Informant", people.LOOK_BY_KEY["banker"], pos=(-12, PERSON_Y, front + 0.8),
                  person_type="Target", route=route, walk=True, escape=1)

    m3 = missions.find("Mission 3")
    targets = m3.find("Targets")
    marks = m3.child("Route Points")
    route = _route(marks, "Dealer", [(-24, front), (-8, front), (14, front), (-8, front), (-24, front)])
    people.person(targets, "Dealer", people.LOOK_BY_KEY["dealer"], pos=(-30, PERSON_Y, front),
                  person_type="Target", route=route, walk=True, stop=1, wait=20)
    # His partner waits for a car by the kerb; the meeting point is his route point 0.
    route = _route(marks, "Partner", [(-6, ZS[0] - HALF_ROAD - 0.6), (10, front), (30, front)])
    partner = people.person(targets, "Partner", people.LOOK_BY_KEY["heavy"], pos=(-6, PERSON_Y, front - 0.6),
                            person_type="Target", route=route, walk=False, idle=True)
    lane = ZS[0] - LANE
    car_route = _route(marks, "Car", [(-95, lane), (-50, lane), (-7, lane), (40, lane), (95, lane)], y=ROAD_Y)
    cars.getaway_car(targets, "Getaway Car", 0, 3, (-95, ROAD_Y, lane), (0, 90, 0), car_route, 2, partner.path)


def endless_roots():
    """Runners of the endless mode: every wave sends one from each start toward its escape point."""
    root = Obj("Runners")
    starts = root.child("Starts")
    goals = root.child("Escapes")
    pairs = [((-60, ZS[0] - WALK_LINE), (60, ZS[0] - WALK_LINE)), ((60, ZS[0] + WALK_LINE), (-60, ZS[0] + WALK_LINE))]
    for k, ((sx, sz), (gx, gz)) in enumerate(pairs):
        starts.child(f"Start {k}", pos=(sx, PERSON_Y, sz))
        goals.child(f"Escape {k}", pos=(gx, PERSON_Y, gz))
    root.comp("SpawnTarget", InstPos=[f"Runners/Starts/Start {k}" for k in range(len(pairs))],
              InstanceObject=template_ref(RUNNER_TEMPLATE),
              TargetPos=[f"Runners/Escapes/Escape {k}" for k in range(len(pairs))], TimerInterval=12)
    return [root]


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
