"""Small builders for scene and template files.

An Obj is one object of a scene: name, tag, layer, active flag, pose, components and children.
Components are plain dicts {"type": ..., field: value}. References to other objects are written as
slash paths from the scene root (use Obj.path once the object is placed) or {"template": file}.
"""
import json
import os

# Objects on this layer never block the bullet-time camera's view: a falling corpse, the range's or a
# town person's, must not pull the camera in.
CAMERA_IGNORE_LAYER = 11


class Obj:
    def __init__(self, name, tag=None, layer=None, active=True, pos=None, rot=None, scale=None):
        self.name = name
        self.tag = tag
        self.layer = layer
        self.active = active
        self.pos = pos
        self.rot = rot
        self.scale = scale
        self.components = []
        self.children = []
        self.parent = None

    def comp(self, type_name, **fields):
        c = {"type": type_name}
        c.update(fields)
        self.components.append(c)
        return c

    def set_layer_all(self, layer):
        """Puts this object and everything under it on `layer`; returns the object."""
        self.layer = layer
        for c in self.children:
            c.set_layer_all(layer)
        return self

    def add(self, child):
        """Adds a child object and returns it."""
        child.parent = self
        self.children.append(child)
        return child

    def child(self, name, **kw):
        return self.add(Obj(name, **kw))

    @property
    def path(self):
        parts = []
        o = self
        while o is not None:
            parts.append(o.name)
            o = o.parent
        return "/".join(reversed(parts))

    def find(self, name):
        for c in self.children:
            if c.name == name:
                return c
        raise KeyError(f"{self.path} has no child {name}")

    def to_json(self):
        d = {"name": self.name}
        if self.tag is not None:
            d["tag"] = self.tag
        if self.layer is not None:
            d["layer"] = self.layer
        if not self.active:
            d["active"] = False
        if self.pos is not None:
            d["position"] = [round(float(v), 4) for v in self.pos]
        if self.rot is not None:
            d["rotation"] = [round(float(v), 4) for v in self.rot]
        if self.scale is not None:
            d["scale"] = [round(float(v), 4) for v in self.scale]
        if self.components:
            d["components"] = self.components
        if self.children:
            d["children"] = [c.to_json() for c in self.children]
        return d


def template_ref(file):
    return {"template": file}


ASSETS = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
# Where the files go instead of assets/ (generate.py --out): a check regenerates into a temporary
# folder and compares. Every file written, by its path under assets/, is listed in WRITTEN.
OUT = None
WRITTEN = []


def output_path(path):
    """`path` (under assets/) where this run writes it."""
    path = os.path.abspath(path)
    rel = os.path.relpath(path, ASSETS)
    if OUT and not rel.startswith(".."):
        return os.path.join(OUT, rel)
    return path


def write_json(path, document):
    WRITTEN.append(os.path.relpath(os.path.abspath(path), ASSETS))
    path = output_path(path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(document, indent=1, sort_keys=False) + "\n"
    old = None
    if os.path.exists(path):
        with open(path) as f:
            old = f.read()
    if old != text:
        with open(path, "w") as f:
            f.write(text)


def write_scene(path, roots):
    write_json(path, {"objects": [r.to_json() for r in roots]})


def write_template(path, root):
    write_json(path, {"object": root.to_json()})
