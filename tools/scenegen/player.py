"""The player rig of the play scenes: body, view and input, the camera pair, the weapon holder with
its eight rifles, and the loadout; plus the rifle templates (casing, muzzle flash) and the rifles'
animation clips.

build_player() returns (player object, paths) where paths names the player and the loadout object
for the level controller. write_templates(writer) writes the templates and the clip library.
"""
import math
import os

from scene import Obj, template_ref, write_json

PLAYER = "Player"
RIFLE_LAYER = 8  # drawn only by the gun-view camera
RIFLE_COUNT = 8
SCOPE_VARIANTS = 4  # rifles 0-5 offer four scope models; 6 and 7 always wear the last one
CLIPS_FILE = "animations/rifle_clips.json"
CASING_TEMPLATE = "templates/rifle_casing.json"
MUZZLE_TEMPLATE = "templates/muzzle_flash.json"

# Per rifle: magazine after a reload, fire rate (s), bolt fraction at which the casing flies, look
# multiplier, smallest field of view of scope variants 0-3 (degrees).
RIFLES = [
    dict(clip=8, rate=0.30, bolt=0.35, sens=1.00, zoom=[14, 10, 7, 5]),
    dict(clip=10, rate=0.30, bolt=0.35, sens=1.00, zoom=[13, 9, 6, 4.5]),
    dict(clip=10, rate=0.28, bolt=0.34, sens=0.95, zoom=[12, 8.5, 6, 4]),
    dict(clip=12, rate=0.28, bolt=0.33, sens=0.95, zoom=[12, 8, 5.5, 4]),
    dict(clip=12, rate=0.26, bolt=0.33, sens=0.90, zoom=[11, 7.5, 5, 3.5]),
    dict(clip=14, rate=0.26, bolt=0.32, sens=0.90, zoom=[10, 7, 4.5, 3]),
    dict(clip=16, rate=0.25, bolt=0.30, sens=0.85, zoom=[10, 7, 4.5, 3]),
    dict(clip=20, rate=0.25, bolt=0.30, sens=0.85, zoom=[9, 6, 4, 2.5]),
]

# The rifle models as the procedural art draws them (game/content/RifleArt.cpp builds the same tree):
# stock style, stock and metal colours, barrel length (m), muzzle device. The meshes
# rifle<i>_stock, rifle<i>_metal and rifle<i>_magazine carry the shapes; these values place the
# moving parts on them, so keep both in step.
ART = [
    dict(style="Classic", stock="#965a2d", metal="#20222a", barrel=0.50, muzzle="Crown"),
    dict(style="Classic", stock="#5f371c", metal="#a5a8aa", barrel=0.58, muzzle="Brake"),
    dict(style="Thumbhole", stock="#262628", metal="#2d2e32", barrel=0.46, muzzle="Suppressor"),
    dict(style="Thumbhole", stock="#58623e", metal="#282a2d", barrel=0.66, muzzle="Brake"),
    dict(style="Chassis", stock="#28282a", metal="#505458", barrel=0.52, muzzle="Suppressor"),
    dict(style="Chassis", stock="#aa9169", metal="#3e403a", barrel=0.75, muzzle="Brake"),
    dict(style="Heavy", stock="#485246", metal="#2d2f32", barrel=0.80, muzzle="HeavyBrake"),
    dict(style="Heavy", stock="#1e1e20", metal="#3a3c3e", barrel=1.00, muzzle="HeavyBrake"),
]
SCOPE_COLOR = "#16171a"
BARREL_Y = 0.05  # bore height above the grip
RECEIVER_FRONT = 0.21  # where the barrel leaves the receiver
MUZZLE_LENGTH = {"Crown": 0.0, "Suppressor": 0.19, "Brake": 0.07, "HeavyBrake": 0.13}
FIXED_SCOPE = 3  # rifles 6 and 7 always wear scope 3 and have no scope choice

# Where the rifle rests in the gun-view camera's frame: low on the right, the stock running out of
# the bottom-right corner and the barrel turned in toward the middle of the screen.
GUN_VIEW_POS = (0.15, -0.19, 0.44)
GUN_VIEW_ROT = (0, -5, 0)


def _bullet_template():
    """The bullet belongs to the ballistics module."""
    import range as ballistics  # imported here: the range's module is loaded after this one
    return template_ref(ballistics.BULLET_TEMPLATE)


def _node(parent, name, mesh=None, color=None, pos=None, active=True):
    """One part of a rifle, on the layer only the gun-view camera draws."""
    o = parent.child(name, layer=RIFLE_LAYER, pos=pos, active=active)
    if mesh:
        o.comp("MeshFilter", mesh=mesh)
        # The rifle hangs in front of the eye, not where it would stand in the world: a shadow of
        # it would fall on the ground below the player and in steps across its own parts.
        o.comp("MeshRenderer", color=color, castShadows=False)
    return o


def _rifle(index, rifle_data, bullet):
    """One rifle under the gun-view camera's frame, pointing along +z with its origin at the grip:
    ScopeHolder (first child, the scope variants), Model (stock, metal, the bolt the Bolt clip throws,
    the magazine the Reload clip swaps, casing and muzzle points) and the Gun with its clips and
    sounds. The clips move only ScopeHolder and the pivots inside Model; the rifle object itself is
    moved by the rifle's sway."""
    art = ART[index]
    tall = art["style"] == "Heavy"
    receiver_top = 0.095 if tall else 0.0725
    muzzle_z = RECEIVER_FRONT + art["barrel"]

    # Active in the scene so the rifle takes its rest pose when the scene loads; the holder switches
    # all but the saved one off (a rifle first woken by the holder would take the pose the holder's
    # switch-off left it in, a unit below the camera's origin).
    rifle = Obj(f"Rifle{index}", layer=RIFLE_LAYER, pos=GUN_VIEW_POS, rot=GUN_VIEW_ROT)
    holder = _node(rifle, "ScopeHolder")
    if index < RIFLE_COUNT - 2:
        # The loadout shows the saved variant; all are off in the scene.
        holder.comp("Scopes")
    for s in range(SCOPE_VARIANTS):
        _node(holder, f"Scope{s}", f"scope_{s}", SCOPE_COLOR, pos=(0, receiver_top + 0.052, 0.08),
              active=index >= RIFLE_COUNT - 2 and s == FIXED_SCOPE)

    model = _node(rifle, "Model")
    _node(model, "Stock", f"rifle{index}_stock", art["stock"])
    _node(model, "Metal", f"rifle{index}_metal", art["metal"])
    action = _node(model, "Action", pos=(0, receiver_top - 0.022, 0.02))
    _node(action, "Bolt", "rifle_bolt", art["metal"])
    well = _node(model, "MagazineWell", pos=(0, 0.0 if tall else 0.025, 0.13))
    _node(well, "Magazine", f"rifle{index}_magazine", art["metal"])
    _node(model, "ShellSpawn", pos=(0.03, receiver_top - 0.015, 0.1))
    _node(model, "MuzzlePoint", pos=(0, BARREL_Y, muzzle_z + MUZZLE_LENGTH[art["muzzle"]]))

    rifle.comp("Animation", clip="Idle", clips=["Idle", "Shoot", "Reload", "Bolt"], playAutomatically=True)
    rifle.comp("AudioSource", playOnAwake=False)
    fields = dict(
        Active=False,
        LifeTimeBullet=5.0,
        Shell=template_ref(CASING_TEMPLATE),
        ShellSpawn=f"{rifle.name}/Model/ShellSpawn",  # fixed up to a full path by build_player
        MuzzlePoint=f"{rifle.name}/Model/MuzzlePoint",
        MuzzleFX=template_ref(MUZZLE_TEMPLATE),
        FireRate=rifle_data["rate"],
        KickPower=10.0,
        ZoomFOVLists=[30.0] + [float(z) for z in rifle_data["zoom"]],
        CooldownTime=0.8,
        BoltTime=rifle_data["bolt"],
        CrosshairImg="crosshair",
        CrosshairZoom="crosshair",
        SoundGunFire=f"RifleShot{index}",
        SoundBoltStart="BoltStart",
        SoundBoltEnd="BoltEnd",
        SoundReloadStart="ReloadStart",
        SoundReloadEnd="ReloadEnd",
        MouseSensitive=rifle_data["sens"],
        SemiAuto=False,
        InfinityAmmo=True,
        Clip=rifle_data["clip"],
        ClipSize=rifle_data["clip"],
        AmmoIn=1,
        AmmoPack=90,
    )
    if bullet:
        fields["Bullets"] = bullet
    rifle.comp("Gun", **fields)
    return rifle


def build_player():
    player = Obj(PLAYER, tag="Player", pos=(0, 1.7, 0))
    cam = player.child("Camera", tag="MainCamera", pos=(0, 0.7, 0))
    cam.comp("Camera", fieldOfView=60.0, nearClipPlane=0.1, cullingMask=~(1 << RIFLE_LAYER))
    cam.comp("AudioListener")
    gun_cam = cam.child("GunCamera")
    gun_cam.comp("Camera", fieldOfView=60.0, nearClipPlane=0.02, farClipPlane=10.0, depth=1,
                 clearFlags="Depth", cullingMask=1 << RIFLE_LAYER)
    weapons = gun_cam.child("Weapons", layer=RIFLE_LAYER)

    bullet = _bullet_template()
    rifles = []
    for i, rifle_data in enumerate(RIFLES):
        rifle = weapons.add(_rifle(i, rifle_data, bullet))
        gun = rifle.components[-1]
        gun["ShellSpawn"] = f"{rifle.path}/Model/ShellSpawn"
        gun["MuzzlePoint"] = f"{rifle.path}/Model/MuzzlePoint"
        rifles.append(rifle.path)

    player.comp("CharacterController", height=1.8, radius=0.4, slopeLimit=45.0, stepOffset=0.3)
    player.comp("CharacterMotor")
    player.comp("FPSController", FPSCamera=cam.path, GunView=gun_cam.path)
    player.comp("GunHanddle", FPScamera=cam.path, Guns=rifles)
    player.comp("FPSInputController", BreathEffect=True, ZoomConl=PLAYER)
    # Off until the input reader turns it on for players who chose pinch zoom.
    player.comp("ZoomGesture", orthoZoomSpeed=0.5, enabled=False)
    import hud  # the HUD root that the loadout fits the zoom slider of
    player.comp("GunAndSettings", m_GunHandleObj=PLAYER, m_canvasobj=hud.CANVAS)
    return player, {"player": PLAYER, "loadout": PLAYER}


def casing_template():
    """A spent case (the art's "casing" mesh, 63 mm along z) with a body that bounces and rings."""
    c = Obj("RifleCasing", scale=(1, 1, 1))
    body = c.child("Shell")
    body.comp("MeshFilter", mesh="casing")
    body.comp("MeshRenderer", color=[0.78, 0.6, 0.25])
    c.comp("BoxCollider", size=[0.0124, 0.0124, 0.063])
    c.comp("Rigidbody", mass=0.02, drag=0.1, angularDrag=0.5)
    c.comp("AudioSource", playOnAwake=False, spatialBlend=0.5)
    c.comp("ShellDrop", Sounds=["CasingDrop0", "CasingDrop1", "CasingDrop2"])
    return c


def muzzle_template():
    m = Obj("MuzzleFlash")
    m.comp("Light", lightType="Point", color=[1.0, 0.8, 0.45], intensity=4.0, range=6.0)
    m.comp("MuzzleFlash", Speed=40.0)
    m.comp("ParticleEffect", preset="MuzzleFlash")
    return m


# The parts the clips pose. The body and the scope move as one (the scope sits on the body but is a
# sibling, so the shop and the loadout find it as the first child).
BODY_PATHS = ("Model", "ScopeHolder")
BOLT_PATH = "Model/Action/Bolt"
MAGAZINE_PATH = "Model/MagazineWell/Magazine"


def _track(path, keys):
    """A track from keys [(time, {curve: {axis: value}})]: every axis named in any key gets a curve
    over all keys, so a pose is held on every axis it moves."""
    track = {"path": path}
    for t, pose in keys:
        for prop, axes in pose.items():
            for axis, value in axes.items():
                track.setdefault(prop, {}).setdefault(axis, []).append([round(t, 4), round(value, 5)])
    return track


def _body_tracks(keys):
    return [_track(path, keys) for path in BODY_PATHS]


def _pose(x=0.0, y=0.0, z=0.0, pitch=0.0, yaw=0.0, roll=0.0):
    return {"position": {"x": x, "y": y, "z": z}, "euler": {"x": pitch, "y": yaw, "z": roll}}


def rifle_clips():
    """The four rifle clips, shared by every rifle; they move only ScopeHolder and the pivots inside
    Model, which rest at the identity.

    - Idle (2 s loop): slow breathing, a couple of millimetres up and a fraction of a degree.
    - Shoot (0.35 s): a hard kick back and up in 30 ms, settling with a small overshoot.
    - Bolt (0.9 s): the rifle cants left; the handle goes up (0.1 s) and back (open from 0.24 s to
      0.38 s, so the case flies at any casing fraction from 0.27 to 0.42), forward (0.52 s) and
      down (0.62 s); locked well before the round chambers at 90 % (0.81 s). The rifle takes the bolt
      clip with a 0.5 s cross-fade from Idle, and the bolt is keyed only here, so it follows the clip
      during the fade instead of being averaged with a resting bolt.
    - Reload (2.2 s): the rifle tilts, the magazine drops out of sight, a new one comes up and seats
      at 1.5 s, before the magazine is refilled at 80 % (1.76 s); the rifle is level by 2.0 s.
    """
    breath = []
    for k in range(9):
        t = k * 0.25
        w = (1 - math.cos(math.pi * t)) * 0.5  # 0 at rest, 1 at the top of the breath (1 s)
        breath.append((t, _pose(y=0.002 * w, pitch=-0.5 * w, roll=0.3 * w)))
    idle = {"name": "Idle", "length": 2.0, "wrap": "Loop", "tracks": _body_tracks(breath)}

    shoot = {"name": "Shoot", "length": 0.35, "tracks": _body_tracks([
        (0.0, _pose()),
        (0.03, _pose(y=0.012, z=-0.07, pitch=-7.0, roll=1.5)),
        (0.12, _pose(y=0.004, z=-0.025, pitch=-2.5, roll=0.5)),
        (0.22, _pose(y=-0.001, z=0.004, pitch=0.6)),
        (0.35, _pose()),
    ])}

    handle = [(0.0, 0.0, 0.0), (0.1, 0.0, 65.0), (0.24, -0.09, 65.0), (0.38, -0.09, 65.0),
              (0.52, 0.0, 65.0), (0.62, 0.0, 0.0), (0.9, 0.0, 0.0)]
    bolt = {"name": "Bolt", "length": 0.9, "tracks": _body_tracks([
        (0.0, _pose()),
        (0.12, _pose(x=0.01, y=-0.012, pitch=2.0, roll=-8.0)),
        (0.58, _pose(x=0.01, y=-0.012, pitch=2.0, roll=-8.0)),
        (0.8, _pose()),
        (0.9, _pose()),
    ]) + [_track(BOLT_PATH, [(t, {"position": {"z": z}, "euler": {"z": roll}}) for t, z, roll in handle])]}

    tilt = _pose(x=0.02, y=-0.035, pitch=-6.0, roll=28.0)
    magazine = [(0.0, 0.0, 1.0), (0.35, 0.0, 1.0), (0.42, -0.012, 1.0), (0.7, -0.35, 1.0),
                (0.72, -0.35, 0.01), (1.0, -0.35, 0.01), (1.02, -0.35, 1.0), (1.38, -0.03, 1.0),
                (1.5, 0.0, 1.0), (2.2, 0.0, 1.0)]
    reload = {"name": "Reload", "length": 2.2, "wrap": "Once", "tracks": _body_tracks([
        (0.0, _pose()),
        (0.3, tilt),
        (1.45, tilt),
        (1.55, _pose(x=0.02, y=-0.04, pitch=-5.0, roll=27.0)),  # the new magazine is slapped home
        (1.65, tilt),
        (2.0, _pose()),
        (2.2, _pose()),
    ]) + [_track(MAGAZINE_PATH, [(t, {"position": {"y": y}, "scale": {"x": s, "y": s, "z": s}})
                                 for t, y, s in magazine])]}
    return {"clips": [idle, shoot, bolt, reload]}


def write_templates(writer):
    writer(CASING_TEMPLATE, casing_template())
    writer(MUZZLE_TEMPLATE, muzzle_template())
    assets = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
    write_json(os.path.join(assets, CLIPS_FILE), rifle_clips())
