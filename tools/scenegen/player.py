"""The player rig of the play scenes: body, view and input, the camera pair, the weapon holder with
its eight rifles, and the loadout; plus the rifle templates (casing, muzzle flash) and the rifles'
animation clips.

build_player() returns (player object, paths) where paths names the player and the loadout object
for the level controller. write_templates(writer) writes the templates and the clip library.
"""
import importlib
import os

from scene import Obj, template_ref, write_json

PLAYER = "Player"
RIFLE_LAYER = 8  # drawn only by the gun-view camera
RIFLE_COUNT = 8
SCOPE_VARIANTS = 4  # rifles 0-5 show one of four scope models; 6 and 7 have iron sights
CLIPS_FILE = "animations/rifle_clips.json"
CASING_TEMPLATE = "templates/rifle_casing.json"
MUZZLE_TEMPLATE = "templates/muzzle_flash.json"

# Per rifle: magazine after a reload, fire rate (s), bolt fraction at which the casing flies, look
# multiplier, smallest field of view of scope variants 0-3 (degrees), body colour.
RIFLES = [
    dict(clip=8, rate=0.30, bolt=0.35, sens=1.00, zoom=[14, 10, 7, 5], color=[0.25, 0.22, 0.18]),
    dict(clip=10, rate=0.30, bolt=0.35, sens=1.00, zoom=[13, 9, 6, 4.5], color=[0.20, 0.24, 0.20]),
    dict(clip=10, rate=0.28, bolt=0.34, sens=0.95, zoom=[12, 8.5, 6, 4], color=[0.18, 0.18, 0.20]),
    dict(clip=12, rate=0.28, bolt=0.33, sens=0.95, zoom=[12, 8, 5.5, 4], color=[0.30, 0.26, 0.20]),
    dict(clip=12, rate=0.26, bolt=0.33, sens=0.90, zoom=[11, 7.5, 5, 3.5], color=[0.15, 0.15, 0.15]),
    dict(clip=14, rate=0.26, bolt=0.32, sens=0.90, zoom=[10, 7, 4.5, 3], color=[0.35, 0.30, 0.22]),
    dict(clip=16, rate=0.25, bolt=0.30, sens=0.85, zoom=[10, 7, 4.5, 3], color=[0.22, 0.20, 0.26]),
    dict(clip=20, rate=0.25, bolt=0.30, sens=0.85, zoom=[9, 6, 4, 2.5], color=[0.12, 0.12, 0.12]),
]


def _bullet_template():
    """The bullet belongs to the ballistics module; without it the rifles fire nothing."""
    try:
        ballistics = importlib.import_module("range")
    except ImportError:
        return None
    path = getattr(ballistics, "BULLET_TEMPLATE", None)
    return template_ref(path) if path else None


def _part(parent, name, mesh, pos, scale, color, rot=None, layer=RIFLE_LAYER, active=True):
    o = parent.child(name, layer=layer, pos=pos, rot=rot, scale=scale, active=active)
    o.comp("MeshFilter", mesh=mesh)
    o.comp("MeshRenderer", color=color)
    return o


def _rifle(index, rifle_data, bullet):
    """One rifle under the gun-view camera's frame: model parts the clips move, casing and muzzle
    points, scope variants, and the Gun with its clips and sounds."""
    rifle = Obj(f"Rifle{index}", layer=RIFLE_LAYER, pos=(0.22, -0.2, 0.45), active=False)
    model = rifle.child("Model", layer=RIFLE_LAYER)
    metal = [0.08, 0.08, 0.09]
    _part(model, "Stock", "cube", (0, -0.02, -0.12), (0.05, 0.09, 0.42), rifle_data["color"])
    _part(model, "Barrel", "cylinder", (0, 0.015, 0.32), (0.028, 0.26, 0.028), metal, rot=(90, 0, 0))
    _part(model, "Magazine", "cube", (0, -0.08, 0.02), (0.035, 0.08, 0.07), metal)
    bolt = model.child("Bolt", layer=RIFLE_LAYER, pos=(0.03, 0.02, -0.02))
    _part(bolt, "Handle", "cylinder", (0.03, 0, 0), (0.012, 0.03, 0.012), metal, rot=(0, 0, 90))
    mount = model.child("ScopeMount", layer=RIFLE_LAYER, pos=(0, 0.075, 0.02))
    if index < 6:
        mount.comp("Scopes")
        for s in range(SCOPE_VARIANTS):
            length = 0.10 + 0.03 * s
            radius = 0.022 + 0.004 * s
            _part(mount, f"Scope{s}", "cylinder", (0, 0, 0), (radius, length, radius),
                  [0.05 + 0.05 * s, 0.05, 0.06], rot=(90, 0, 0), active=False)
    else:
        _part(mount, "IronSight", "cube", (0, -0.01, 0.2), (0.008, 0.02, 0.008), metal)
    rifle.child("ShellSpawn", layer=RIFLE_LAYER, pos=(0.25, 0.03, 0.02))
    rifle.child("MuzzlePoint", layer=RIFLE_LAYER, pos=(0, 0.015, 0.6))

    rifle.comp("Animation", clip="Idle", clips=["Idle", "Shoot", "Reload", "Bolt"], playAutomatically=True)
    rifle.comp("AudioSource", playOnAwake=False)
    fields = dict(
        Active=False,
        LifeTimeBullet=5.0,
        Shell=template_ref(CASING_TEMPLATE),
        ShellSpawn=f"{rifle.name}/ShellSpawn",  # fixed up to a full path by build_player
        MuzzlePoint=f"{rifle.name}/MuzzlePoint",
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
        gun["ShellSpawn"] = f"{rifle.path}/ShellSpawn"
        gun["MuzzlePoint"] = f"{rifle.path}/MuzzlePoint"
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
    c = Obj("RifleCasing", scale=(1, 1, 1))
    body = c.child("Shell", scale=(0.012, 0.03, 0.012))
    body.comp("MeshFilter", mesh="cylinder")
    body.comp("MeshRenderer", color=[0.78, 0.6, 0.25])
    c.comp("BoxCollider", size=[0.02, 0.06, 0.02])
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


def _key_track(path, times, **curves):
    track = {"path": path}
    for prop, per_axis in curves.items():
        track[prop] = {axis: [[t, v] for t, v in zip(times, values)] for axis, values in per_axis.items()}
    return track


def rifle_clips():
    """The four rifle clips, shared by every rifle. Lengths: the shot kick settles in 0.35 s; the
    bolt is worked in 0.9 s (lifted, drawn back, pushed home; the round chambers at 90 %); a reload
    drops and inserts the magazine over 2.2 s (refilled at 80 %)."""
    idle = {"name": "Idle", "length": 2.0, "wrap": "Loop", "tracks": [
        _key_track("Model", [0, 1, 2], position={"y": [0, 0.004, 0]})]}
    shoot = {"name": "Shoot", "length": 0.35, "tracks": [
        _key_track("Model", [0, 0.05, 0.35], position={"z": [0, -0.06, 0]}, euler={"x": [0, -6, 0]})]}
    bolt = {"name": "Bolt", "length": 0.9, "tracks": [
        _key_track("Model/Bolt", [0, 0.15, 0.3, 0.55, 0.7, 0.9],
                   position={"z": [0, 0, -0.07, -0.07, 0, 0]}, euler={"z": [0, 75, 75, 75, 75, 0]}),
        _key_track("Model", [0, 0.2, 0.7, 0.9], euler={"z": [0, 8, 8, 0]})]}
    reload = {"name": "Reload", "length": 2.2, "tracks": [
        _key_track("Model/Magazine", [0, 0.4, 0.9, 1.4, 1.8, 2.2],
                   position={"y": [-0.08, -0.08, -0.3, -0.3, -0.08, -0.08]}),
        _key_track("Model", [0, 0.4, 1.8, 2.2], euler={"x": [0, 12, 12, 0], "z": [0, -15, -15, 0]})]}
    return {"clips": [idle, shoot, bolt, reload]}


def write_templates(writer):
    writer(CASING_TEMPLATE, casing_template())
    writer(MUZZLE_TEMPLATE, muzzle_template())
    assets = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
    write_json(os.path.join(assets, CLIPS_FILE), rifle_clips())
