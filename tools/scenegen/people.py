"""The town's people: looks (build, height, skin, clothes, hat, coat, case), the person object as the
game plays it (bone tree of the procedural body, head and body zones, damage with a corpse,
animator, navigation agent, sounds, the person component), the corpse templates and the
walker templates the crowd is copied from.

The bone tree mirrors game/content/PersonArt.cpp (names, meshes and pivots); clips pose it by path.
"""
import navareas
from scene import CAMERA_IGNORE_LAYER, Obj, template_ref

# Body proportions of the three builds, as the art makes them.
WIDTH = [0.88, 1.0, 1.2]
TORSO = [0.54, 0.55, 0.53]
HIP_HEIGHT = 0.92

# The planted foot of the gait clips travels back at 1.55 m/s walking and 4.4 m/s running (at
# height 1); agents move at those speeds, scaled with the person, so the feet do not slide.
WALK_SPEED = 1.55
RUN_SPEED = 4.4

BLOOD_TEMPLATE = "templates/blood_hit.json"
PEOPLE_LAYER = 0


def rgb(r, g, b):
    return [round(r / 255.0, 4), round(g / 255.0, 4), round(b / 255.0, 4), 1]


SKIN = [rgb(241, 204, 170), rgb(224, 172, 128), rgb(198, 134, 90), rgb(141, 85, 54), rgb(92, 58, 38)]

# Each look, with the words a statement uses for it.
LOOKS = [
    dict(key="courier", build=0, height=1.04, skin=1, hair=rgb(30, 24, 20), hair_style=0,
         shirt=rgb(180, 40, 40), trousers=rgb(40, 50, 80), shoes=rgb(25, 20, 18),
         hat=(0, rgb(30, 30, 35)), coat=None, case=None,
         words="a slim man in a red jacket and a black cap"),
    dict(key="banker", build=1, height=1.0, skin=0, hair=rgb(140, 140, 140), hair_style=0,
         shirt=rgb(230, 230, 225), trousers=rgb(30, 30, 30), shoes=rgb(25, 20, 18),
         hat=(1, rgb(40, 35, 30)), coat=rgb(70, 70, 75), case=rgb(90, 60, 40),
         words="a man in a grey coat and a brimmed hat, carrying a brown case"),
    dict(key="heavy", build=2, height=0.97, skin=3, hair=rgb(30, 24, 20), hair_style=0,
         shirt=rgb(60, 120, 60), trousers=rgb(110, 95, 70), shoes=rgb(90, 60, 40),
         hat=None, coat=None, case=None,
         words="a heavy man in a green shirt"),
    dict(key="woman", build=0, height=0.95, skin=2, hair=rgb(120, 80, 40), hair_style=1,
         shirt=rgb(230, 170, 40), trousers=rgb(40, 50, 80), shoes=rgb(220, 220, 220),
         hat=None, coat=None, case=None,
         words="a woman with long hair in a yellow top"),
    dict(key="tourist", build=1, height=1.02, skin=0, hair=rgb(200, 160, 90), hair_style=0,
         shirt=rgb(80, 150, 170), trousers=rgb(150, 140, 120), shoes=rgb(220, 220, 220),
         hat=(0, rgb(230, 230, 225)), coat=None, case=None,
         words="a man in a light blue shirt and a white cap"),
    dict(key="dealer", build=1, height=1.06, skin=4, hair=rgb(30, 24, 20), hair_style=0,
         shirt=rgb(90, 60, 120), trousers=rgb(30, 30, 30), shoes=rgb(25, 20, 18),
         hat=None, coat=rgb(25, 25, 28), case=rgb(25, 25, 28),
         words="a tall man in a long black coat with a black case"),
    dict(key="elder", build=2, height=0.94, skin=1, hair=rgb(200, 200, 200), hair_style=0,
         shirt=rgb(150, 120, 90), trousers=rgb(70, 70, 75), shoes=rgb(60, 60, 70),
         hat=(1, rgb(110, 90, 60)), coat=rgb(170, 150, 110), case=None,
         words="an old man in a beige coat and a brown hat"),
    dict(key="student", build=0, height=0.99, skin=2, hair=rgb(30, 24, 20), hair_style=1,
         shirt=rgb(200, 110, 140), trousers=rgb(60, 80, 50), shoes=rgb(60, 60, 70),
         hat=None, coat=None, case=rgb(40, 80, 160),
         words="a woman in a pink top with a blue bag"),
]
LOOK_BY_KEY = {look["key"]: look for look in LOOKS}


def _part(parent, name, mesh, color, pos):
    o = parent.child(name, layer=PEOPLE_LAYER, pos=pos)
    o.comp("MeshFilter", mesh=mesh)
    o.comp("MeshRenderer", color=color)
    return o


def body(root, look):
    """The bone tree of `look` under `root`; returns the bones by name."""
    b = look["build"]
    w, torso = WIDTH[b], TORSO[b]
    upper = look["coat"] or look["shirt"]
    bones = {}
    hips = _part(root, "Hips", f"person_pelvis_{b}", look["trousers"], (0, HIP_HEIGHT, 0))
    spine = _part(hips, "Spine", f"person_torso_{b}", look["shirt"], (0, 0.07, 0))
    head = _part(spine, "Head", "person_head", SKIN[look["skin"]], (0, torso, 0))
    _part(head, "Hair", f"person_hair_{look['hair_style']}", look["hair"], (0, 0, 0))
    if look["hat"]:
        _part(head, "Hat", f"person_hat_{look['hat'][0]}", look["hat"][1], (0, 0, 0))
    if look["coat"]:
        _part(spine, "Coat", f"person_coat_{b}", look["coat"], (0, 0, 0))
    shoulder = 0.2 * w + 0.035
    for sx, s in ((-1, "Left"), (1, "Right")):
        arm = _part(spine, f"{s}Arm", f"person_upperarm_{b}", upper, (sx * shoulder, torso - 0.06, 0))
        fore = _part(arm, f"{s}ForeArm", f"person_forearm_{b}", SKIN[look["skin"]], (0, -0.29, 0))
        if s == "Right" and look["case"]:
            _part(fore, "Case", "person_case", look["case"], (0, 0, 0))
    for sx, s in ((-1, "Left"), (1, "Right")):
        up = _part(hips, f"{s}UpLeg", f"person_thigh_{b}", look["trousers"], (sx * 0.095 * w, -0.04, 0))
        leg = _part(up, f"{s}Leg", f"person_shin_{b}", look["trousers"], (0, -0.42, 0))
        _part(leg, f"{s}Foot", "person_shoe", look["shoes"], (0, -0.40, 0))
    bones.update(hips=hips, spine=spine, head=head)
    return bones


def corpse_file(look):
    return f"templates/people/corpse_{look['key']}.json"


def walker_file(look):
    return f"templates/people/walker_{look['key']}.json"


def person(parent, name, look, pos=(0, 0, 0), person_type="Normal", route=(), walk=True, run=False, idle=False,
           stop=-1, wait=0, escape=None, hp=10, alarm_sounds=True, armed=False):
    """A person object under `parent` (None for a template root). `route` is a list of object paths;
    `escape` a route index where a target gets away, or None."""
    h = look["height"]
    root = Obj(name, pos=pos, scale=(h, h, h))
    if parent is not None:
        parent.add(root)
    bones = body(root, look)
    me = root.path
    b = look["build"]
    w, torso = WIDTH[b], TORSO[b]
    root.comp("NavMeshAgent", speed=0.0, acceleration=6.0, angularSpeed=360.0, radius=0.35, height=1.8,
              areas=navareas.numbers("Sidewalk", "Crossing"))
    root.comp("Animator", controller="Person")
    fields = dict(m_PersonType=person_type, m_WalkSpeed=round(WALK_SPEED * h, 3),
                  m_RunSpeed=round(RUN_SPEED * h, 3), m_Agent=me, m_postions=list(route), m_Anim=me,
                  Run=run, Walk=walk, Idle=idle, StopOnSpecficNumber=stop, TimeToWait=wait)
    if escape is not None:
        fields.update(FailIfReachedEnable=True, FailIfReached=escape)
    # The person reports his death before his damage manager swaps the body for the corpse.
    root.comp("PedistrinSystem", **fields)
    root.comp("DamageManager", hp=hp, DeathTime=8, deadbody=[template_ref(corpse_file(look))])
    root.comp("AudioSource", playOnAwake=False, spatialBlend=1.0, minDistance=3.0, maxDistance=90.0)
    if alarm_sounds:
        root.comp("PersonSounds", Person=me, Source=me, StepLength=round(0.6 * h, 3))
    zone = dict(ParticleHit=template_ref(BLOOD_TEMPLATE), ParticleLifeTime=2.0, RootObject=me)
    # A "Head" body zone counts head shots.
    # The zones reach over the bones' pivots, so a shot at a bone's origin lands on it.
    bones["head"].comp("SphereCollider", center=[0, 0.13, 0.01], radius=0.15)
    bones["head"].comp("Hit_Body", Suffix=2, DamageMult=3.0, Sounds=["HeadHit"], **zone)
    bones["spine"].comp("BoxCollider", center=[0, round(torso * 0.5 - 0.03, 3), 0],
                             size=[round(0.4 * w, 3), round(torso + 0.06, 3), round(0.26 * w, 3)])
    bones["spine"].comp("Hit_Body", Suffix=0, DamageMult=1.0, Sounds=["BodyHit0", "BodyHit1"], **zone)
    bones["hips"].comp("BoxCollider", center=[0, -0.05, 0], size=[round(0.36 * w, 3), 0.3, round(0.24 * w, 3)])
    bones["hips"].comp("Hit_Body", Suffix=0, DamageMult=1.0, Sounds=["BodyHit0", "BodyHit1"], **zone)
    return root


def corpse(look):
    """The body left lying: the same bones (so it takes the body's pose bone by bone), falling. All of
    it is on the layer the bullet-time camera looks through."""
    h = look["height"]
    root = Obj(f"Corpse {look['key']}", scale=(h, h, h))
    body(root, look)
    root.comp("Animator", controller="PersonCorpse")
    return root.set_layer_all(CAMERA_IGNORE_LAYER)


def walker(look):
    """A passer-by of the crowd: an innocent walking a route the crowd gives him."""
    return person(None, f"Walker {look['key']}", look, alarm_sounds=True)


def blood_template():
    e = Obj("BloodHit")
    e.comp("ParticleEffect", preset="Blood")
    return e


def clips():
    """The corpse's controller: it starts falling and stays down."""
    return {"clips": [], "controllers": [{
        "name": "PersonCorpse",
        "layers": [{"name": "Base", "default": "Death",
                    "states": [{"name": "Death", "clip": "Person.Death", "loop": False}],
                    "transitions": []}]}]}


def write_templates(write):
    write(BLOOD_TEMPLATE, blood_template())
    for look in LOOKS:
        write(corpse_file(look), corpse(look))
        write(walker_file(look), walker(look))
