"""The training range (scene "Training", index 1): the player on a raised stand at the origin looking
down +z, practice dummies with head and body zones at 30-230 m (two of them sliding on rails), steel
plates that stand themselves back up, a crosswind, the bullet-time camera, sounds and effects.
Five kills win.

Also the bullet template and the range's effect, corpse and clip files.
"""
from scene import CAMERA_IGNORE_LAYER, Obj, template_ref, write_json
import os

BULLET_TEMPLATE = "templates/bullet.json"
IMPACT_TEMPLATE = "templates/impact_dust.json"
SAWDUST_TEMPLATE = "templates/dummy_hit.json"
CORPSE_TEMPLATE = "templates/dummy_corpse.json"
CLIPS_FILE = "animations/range_clips.json"

GROUND_Y = -3.0  # the range floor; the stand's top (where the player stands) is at 0
WIND = [1.5, 0.0, 0.0]  # units/s², a light crosswind from the left
# Dummies: (x, z, moving). Distances grow down the lanes; two slide on rails.
DUMMIES = [(-4, 30, False), (5, 50, False), (-8, 80, False), (0, 110, True), (10, 150, False),
           (-6, 190, True), (3, 230, False)]
PLATES = [(-3, 60), (0, 60), (3, 60)]
BULLET_LAYER = 2  # ray casts never report layer 2, so a bullet never sees itself


def _mesh(o, mesh, color):
    o.comp("MeshFilter", mesh=mesh)
    o.comp("MeshRenderer", color=color)
    return o


def _solid(parent, name, pos, size, color, tag="scene", mesh="cube"):
    """A static block: a box collider under a mesh; "scene" ends a bullet that hits it."""
    o = parent.add(Obj(name, tag=tag, pos=pos, scale=size))
    _mesh(o, mesh, color)
    o.comp("BoxCollider")
    return o


def _dummy(parent, name, pos):
    """A person-sized practice dummy: a root with its DamageManager, a head and a torso zone. The head
    is a body zone named "Head" so head shots count for the result panel."""
    d = parent.add(Obj(name, pos=pos))
    d.comp("DamageManager", hp=20, DeathTime=6,
           deadbody=[template_ref(CORPSE_TEMPLATE)] * 3)
    post = d.child("Post", pos=(0, 0.25, 0), scale=(0.08, 0.5, 0.08), tag="scene")
    _mesh(post, "cylinder", [0.35, 0.25, 0.15])
    body = d.child("Body", pos=(0, 1.05, 0), scale=(0.55, 1.1, 0.3))
    _mesh(body, "cube", [0.85, 0.7, 0.45])
    body.comp("BoxCollider")
    # The zones damage the dummy itself: their topmost ancestor is the "Targets" group (or a lane).
    body.comp("Hit_Body", Suffix=0, DamageMult=1.0, ParticleHit=template_ref(SAWDUST_TEMPLATE),
              ParticleLifeTime=2.0, Sounds=["BodyHit0", "BodyHit1"], RootObject=d.path)
    ring = body.child("Ring", pos=(0, 0.15, -0.51), scale=(0.6, 0.35, 0.02))
    _mesh(ring, "cube", [0.8, 0.1, 0.1])
    head = d.child("Head", pos=(0, 1.8, 0), scale=(0.32, 0.32, 0.32))
    _mesh(head, "sphere", [0.9, 0.75, 0.5])
    head.comp("SphereCollider", radius=0.5)
    head.comp("Hit_Body", Suffix=2, DamageMult=3.0, ParticleHit=template_ref(SAWDUST_TEMPLATE),
              ParticleLifeTime=2.0, Sounds=["HeadHit"], RootObject=d.path)
    return d


def build_range(scene_roots=None, player_path="Player"):
    """The range's root objects. `scene_roots`, when given, gets them appended as well. The player
    (at `player_path`, placed by the player module) is expected at (0, 1.7, 0): on the stand."""
    del player_path  # the stand is built under the player's place; nothing references it
    roots = []

    weather = Obj("Weather")
    weather.comp("KR_Environment", WindSpeed=WIND)
    weather.comp("KR_SniperManager")
    # Beside the first lane, where it shows the wind without filling the view from the stand.
    sock = weather.child("WindSock", pos=(-7, 0.5, 16), rot=(0, 0, -80), scale=(0.25, 0.6, 0.25))
    _mesh(sock, "cylinder", [1.0, 0.45, 0.1])
    roots.append(weather)

    world = Obj("Range")
    _solid(world, "Ground", (0, GROUND_Y - 0.05, 130), (90, 0.1, 320), [0.33, 0.45, 0.25])
    _solid(world, "Backstop", (0, GROUND_Y + 6, 262), (90, 12, 4), [0.45, 0.36, 0.26])
    for side in (-1, 1):
        _solid(world, f"Wall {side}", (side * 45, GROUND_Y + 2, 130), (1, 4, 320), [0.5, 0.45, 0.4])
    # The stand: a raised deck with a rail in front; the player's colliders pass bullets through.
    _solid(world, "Stand", (0, GROUND_Y / 2, 0), (5, -GROUND_Y, 5), [0.42, 0.32, 0.22], tag="Player")
    _solid(world, "Rail", (0, 0.55, 2.3), (5, 0.1, 0.1), [0.3, 0.3, 0.3], tag="Player")
    # Distance boards beside the lanes, taller the farther.
    for i, z in enumerate((50, 100, 150, 200, 250)):
        _solid(world, f"Board {z}m", (-20, GROUND_Y + 1 + i * 0.4, z), (0.2, 2 + i * 0.8, 3), [0.9, 0.9, 0.85])
    roots.append(world)

    targets = Obj("Targets")
    for i, (x, z, moving) in enumerate(DUMMIES):
        name = f"Dummy {i + 1}"
        if moving:
            # The clip moves the slider along the lane's x axis; the dummy rides on it.
            lane = targets.child(f"Lane {i + 1}", pos=(x, GROUND_Y, z))
            _solid(lane, "Track", (0, 0.02, 0), (14, 0.04, 0.3), [0.2, 0.2, 0.2])
            slider = lane.child("Slider")
            slider.comp("Animation", clip="DummySlide", clips=["DummySlide"])
            _dummy(slider, name, (0, 0, 0))
        else:
            _dummy(targets, name, (x, GROUND_Y, z))
    roots.append(targets)

    plates = Obj("Plates")
    for i, (x, z) in enumerate(PLATES):
        stand = plates.child(f"Plate Stand {i + 1}", pos=(x, GROUND_Y, z))
        _solid(stand, "Post", (0, 0.5, 0), (0.1, 1.0, 0.1), [0.3, 0.3, 0.3])
        # Standing on the post's top, centred: at rest from the first frame, so that only a
        # bullet knocks it.
        plate = stand.add(Obj("Plate", pos=(0, 1.25, 0), scale=(0.5, 0.5, 0.05)))
        _mesh(plate, "cube", [0.75, 0.75, 0.8])
        plate.comp("BoxCollider")
        plate.comp("Rigidbody", mass=2.0)
        plate.comp("Hit_Normal", ParticleHit=template_ref(IMPACT_TEMPLATE), ParticleLifeTime=1.5,
                   Sounds=["BodyHit0", "BodyHit1"])
        stand.comp("DummyTarget", Target=plate.path)
    roots.append(plates)

    if scene_roots is not None:
        scene_roots.extend(roots)
    return roots


def action_camera():
    """The bullet-time camera with its presets; inactive until the level controller switches it
    on. Its camera, listener and spot light start off: a take-over switches them on."""
    cam = Obj("ActionCamera", active=False, pos=(0, 2, 0))
    cam.comp("Camera", enabled=False, fieldOfView=40.0, depth=5, nearClipPlane=0.05)
    cam.comp("AudioListener", enabled=False)
    cam.comp("Light", enabled=False, lightType="Spot", intensity=2.0, range=12.0, spotAngle=40.0)
    presets = cam.child("Presets")
    names = []
    for kind in ("AP_BulletFollowPreset", "AP_FastHit", "AP_HitSlowPreset", "AP_SlowHitPreset", "AP_Slowmotion"):
        p = presets.child(kind)
        p.comp(kind, ZoomMulti=1.0)
        # The plain slow motion never takes the view: a decisive shot always gets its bullet time,
        # so the camera picks among the four that do.
        if kind != "AP_Slowmotion":
            names.append(p.path)
    # Length: the presets that frame the impact stand 6 m from it; the follow preset trails the
    # bullet at a tenth of that.
    cam.comp("KR_ActionCamera", ActionPresets=names, SpotLight=cam.path, Length=6.0, IgnoreCameraLayer=CAMERA_IGNORE_LAYER)
    return cam


def bullet_template():
    # A little larger than life, so that the bullet-time views can pick it out; lit, so that it reads
    # as a round slug rather than a flat disc.
    b = Obj("Bullet", layer=BULLET_LAYER, scale=(0.02, 0.02, 0.06))
    b.comp("MeshFilter", mesh="sphere")
    b.comp("MeshRenderer", enabled=False, color=[1.0, 0.8, 0.35], shader="Standard")
    b.comp("Rigidbody", mass=1.0, useGravity=True)
    b.comp("KR_Bullet", ParticleHit=template_ref(IMPACT_TEMPLATE), Damage=10)
    return b


def _effect(name, preset):
    e = Obj(name)
    e.comp("ParticleEffect", preset=preset)
    return e


def corpse_template():
    """A knocked-down dummy: the same parts (so it takes the dummy's pose bone by bone). It falls over
    backwards on its "DummyFall" motion: a rigid body would not do, with the dummy's weight at its
    feet it rocks back upright."""
    c = Obj("DummyCorpse", layer=CAMERA_IGNORE_LAYER)
    c.comp("Animation", clip="DummyFall", clips=["DummyFall"], playAutomatically=True)
    post = c.child("Post", layer=CAMERA_IGNORE_LAYER, pos=(0, 0.25, 0), scale=(0.08, 0.5, 0.08))
    _mesh(post, "cylinder", [0.35, 0.25, 0.15])
    body = c.child("Body", layer=CAMERA_IGNORE_LAYER, pos=(0, 1.05, 0), scale=(0.55, 1.1, 0.3))
    _mesh(body, "cube", [0.6, 0.45, 0.3])
    body.comp("BoxCollider")
    head = c.child("Head", layer=CAMERA_IGNORE_LAYER, pos=(0, 1.8, 0), scale=(0.32, 0.32, 0.32))
    _mesh(head, "sphere", [0.6, 0.45, 0.3])
    head.comp("SphereCollider", radius=0.5)
    return c


def range_clips():
    """A moving dummy slides 6 m to each side and back in 8 s. A knocked-down dummy tips over
    backwards about its foot, faster as it goes, and bounces once where it lands flat."""
    track = {"path": "", "position": {"x": [[0, 0], [2, 6], [6, -6], [8, 0]]}}
    fall = {"path": "", "euler": {"x": [[0, 0], [0.25, 12], [0.5, 45], [0.7, 88], [0.8, 80], [0.9, 88]]}}
    return {"clips": [{"name": "DummySlide", "length": 8.0, "wrap": "Loop", "tracks": [track]},
                      {"name": "DummyFall", "length": 0.9, "wrap": "ClampForever", "tracks": [fall]}]}


def write_templates(writer):
    writer(BULLET_TEMPLATE, bullet_template())
    writer(IMPACT_TEMPLATE, _effect("ImpactDust", "Dust"))
    writer(SAWDUST_TEMPLATE, _effect("DummyHit", "Blood"))
    writer(CORPSE_TEMPLATE, corpse_template())
    assets = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
    write_json(os.path.join(assets, CLIPS_FILE), range_clips())
