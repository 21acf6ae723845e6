"""Cars: the procedural body with four wheels turned by RotateObj, on a navigation agent that keeps
to the roads, with damage zones. A getaway car (CarScript) explodes when destroyed and leaves a
burnt shell; a car of the traffic is driven by a PedistrinSystem like any innocent passer-by.

The tree mirrors game/content/CarArt.cpp (names, meshes, wheel places)."""
import math

import navareas
from scene import Obj, template_ref
from people import rgb

# length, width, bodyHeight, wheelBase, wheelRadius of the styles 0 saloon, 1 hatchback, 2 van.
STYLES = [(4.3, 1.8, 0.72, 2.65, 0.33), (3.8, 1.75, 0.72, 2.45, 0.31), (4.8, 1.95, 0.8, 3.0, 0.36)]
PAINTS = [rgb(170, 25, 25), rgb(30, 70, 150), rgb(225, 225, 220), rgb(25, 25, 28), rgb(160, 165, 170),
          rgb(235, 185, 30), rgb(40, 100, 60)]
WHEELS = ["WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"]
TRAFFIC_SPEED = 7.0
TRAFFIC_RUSH = 11.0


def traffic_file(style, colour):
    return f"templates/cars/traffic_{style}_{colour}.json"


def _mesh(o, mesh, color):
    o.comp("MeshFilter", mesh=mesh)
    o.comp("MeshRenderer", color=color)
    return o


def _body(root, style, colour, speed):
    length, width, height, base, radius = STYLES[style]
    _mesh(root.child("Body"), f"car_body_{style}", PAINTS[colour % len(PAINTS)])
    _mesh(root.child("Glass"), f"car_glass_{style}", rgb(40, 55, 70))
    _mesh(root.child("HeadLights", pos=(0, height, length / 2 - 0.08)), "car_headlights", rgb(250, 245, 220))
    _mesh(root.child("TailLights", pos=(0, height, -length / 2 + 0.08)), "car_taillights", rgb(200, 20, 20))
    spin = round(360.0 * speed / (2 * math.pi * radius), 1)  # degrees/s rolling at the car's speed
    for w, name in enumerate(WHEELS):
        x = (-1 if w % 2 == 0 else 1) * (width / 2 - 0.13)
        z = (0.5 if w < 2 else -0.5) * base
        wheel = _mesh(root.child(name, pos=(x, radius, z), scale=(radius / 0.33,) * 3), "car_wheel", rgb(28, 28, 30))
        _mesh(wheel.child("Hub"), "car_hub", rgb(185, 188, 192))
        wheel.comp("RotateObj", rotationSpeedX=spin)
    # One zone over the whole car; a hit anywhere damages it.
    zone = root.child("Hull", pos=(0, 0.9, 0))
    zone.comp("BoxCollider", size=[width, 1.3, length])
    zone.comp("Hit_Body", Suffix=0, DamageMult=1.0, Sounds=["BodyHit1"], RootObject=root.path,
              ParticleHit=template_ref("templates/impact_dust.json"), ParticleLifeTime=1.5)


def _agent(root, speed):
    root.comp("NavMeshAgent", speed=speed, acceleration=4.0, angularSpeed=90.0, radius=1.2, height=1.6,
              areas=navareas.numbers("Road", "Crossing"))


def _explosion(root, style):
    """Shown when the car is destroyed: fire and smoke, a flash of light, the blast, and the body
    burnt black over the paint. The fire and the flash are toned down for players who reduce
    flashes."""
    e = root.child("Explosion", active=False)
    e.child("Burnt", scale=(1.02, 1.02, 1.02)).comp("MeshFilter", mesh=f"car_body_{style}")
    e.find("Burnt").comp("MeshRenderer", color=rgb(22, 20, 18))
    fire = e.child("Fire", pos=(0, 1.0, 0), rot=(-90, 0, 0))
    fire.comp("ParticleEffect", burst=40, looping=True, duration=1.0, emissionRate=30, startLifetime=0.8,
              startSpeed=3.0, spreadAngle=60, startSize=0.8, endSize=1.6, startColor=[1, 0.6, 0.1, 1],
              endColor=[0.6, 0.1, 0.0, 0], gravity=-2.0, maxParticles=120)
    fire.comp("FlashSoftener")
    smoke = e.child("Smoke", pos=(0, 1.5, 0), rot=(-90, 0, 0))
    smoke.comp("ParticleEffect", preset="ExplosionSmoke", looping=True)
    flash = e.child("Flash", pos=(0, 2.0, 0))
    flash.comp("Light", lightType="Point", intensity=4.0, range=18.0, color=[1, 0.6, 0.25, 1])
    flash.comp("FlashSoftener", LightScale=0.25)
    e.comp("AudioSource", clip="Explosion", playOnAwake=True, spatialBlend=1.0, minDistance=10.0,
           maxDistance=400.0)
    return e


def getaway_car(parent, name, style, colour, pos, rot, route, stop_index, target_path, speed=5.0):
    """A CarScript car under `parent` that picks up the person at `target_path` at route index
    `stop_index` (None: no pickup)."""
    root = parent.add(Obj(name, pos=pos, rot=rot))
    _body(root, style, colour, speed)
    e = _explosion(root, style)
    _agent(root, speed)
    fields = dict(Explostion=e.path, m_postions=list(route), m_agent=root.path)
    if stop_index is not None:
        fields.update(StopSpecficPoint=True, SpecficStopNumber=stop_index)
    if target_path:
        fields.update(Target=target_path, KeyObject=target_path)
    root.comp("CarScript", **fields)
    root.comp("DamageManager", hp=20, DeathTime=20)
    root.comp("AudioSource", clip="CarEngine", loop=True, playOnAwake=True, spatialBlend=1.0,
              minDistance=4.0, maxDistance=120.0, volume=0.6)
    return root


def traffic_car(style, colour):
    """A car of the town's traffic (template): an innocent on the roads, looping the route the crowd
    gives it; shooting it to a stop counts as killing an innocent."""
    root = Obj(f"Traffic {style}-{colour}")
    _body(root, style, colour, TRAFFIC_SPEED)
    _agent(root, TRAFFIC_SPEED)
    root.comp("PedistrinSystem", m_PersonType="Normal", m_WalkSpeed=TRAFFIC_SPEED, m_RunSpeed=TRAFFIC_RUSH,
              m_Agent=root.path, Walk=True)
    root.comp("DamageManager", hp=60, DeathTime=20)
    root.comp("AudioSource", clip="CarEngine", loop=True, playOnAwake=True, spatialBlend=1.0,
              minDistance=4.0, maxDistance=120.0, volume=0.5)
    return root


TRAFFIC = [(0, 0), (1, 1), (2, 2), (0, 4), (1, 5), (2, 6)]


def write_templates(write):
    for style, colour in TRAFFIC:
        write(traffic_file(style, colour), traffic_car(style, colour))
