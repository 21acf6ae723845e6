"""The kinds of ground of the town's navigation mesh, as the game's table assets/nav/areas.json
names them. The scenes and the navigation geometry carry the numbers; this module turns the names
the generator uses into them, and fails on a name the table does not have."""
import json
import os

AREAS_FILE = "nav/areas.json"  # under assets/
NOT_WALKABLE = 0  # ground nobody walks on: roofs, walls
_PATH = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "assets", AREAS_FILE))


def _load():
    with open(_PATH) as f:
        table = json.load(f)
    return {a["name"]: a["number"] for a in table["areas"]}


NUMBERS = _load()


def number(name):
    """The number of the area called `name`."""
    if name not in NUMBERS:
        raise KeyError(f"{AREAS_FILE} has no area \"{name}\" (it has {', '.join(NUMBERS)})")
    return NUMBERS[name]


def numbers(*names):
    """The numbers of the named areas, in the order given."""
    return [number(n) for n in names]


def geometry_names():
    """The names the navigation geometry file gives its area numbers (for tools/navbake)."""
    return {"None": NOT_WALKABLE, **NUMBERS}
