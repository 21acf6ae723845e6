"""The rifle page (panel 4): the shop, the scope choice, the upgrades, and the rifle stand in front
of the menu camera."""
import player
from scene import Obj
from ui import ACCENT, DIM, WHITE, button, image, node, stretch, text, focus_start

from .builder import CANVAS, MMM, GOLD, GREEN, RED, CARD, mmm, back_arrow, meter

INDEX = 4
LAYER = 0  # a page


# The rifles' names as the shop shows them.
GUN_NAMES = ["RANGER", "WARDEN", "SHADE", "MARSH HAWK", "VECTOR", "LONGBOW", "TITAN", "GOLIATH"]


# The rifle stand: the menu camera looks along +z at the rifles, which stand left of the middle so
# the shop's card on the right leaves them in view, centred between the two arrows.
CAMERA_POS = (0, 0.02, -3.0)
GUNS_POS = (-0.67, 0.04, 0.0)
# The longest a rifle may be, in metres at the stand, to lie between the arrows on a 16:9 screen and
# on a wide phone's alike (the canvas scales with both sides of the screen, the 3D view with its
# height); longer rifles are shown smaller.
STAND_LENGTH = 0.95


def build(panels, menu):
    """4: the rifle on its stand (the 3D model shows through on the left), its properties, the scope
    choice, the upgrades and the buy/select button."""
    p = stretch(panels, "ShopPanel", active=False)
    back_arrow(p)
    text(p, "Heading", "CHOOSE YOUR RIFLE", font=34, color=WHITE, bold=True, align="MiddleLeft", amin=(0, 1),
         pos=(400, -112), size=(560, 56))
    gun_name = text(p, "GunName", GUN_NAMES[0], font=30, color=ACCENT, bold=True, amin=(0.5, 0.5),
                    pos=(-325, 150), size=(420, 44))
    button(p, "PreviousGun", "", [mmm("GunsPreBtn")], picture="icon_arrow_left", pressed="icon_arrow_left",
           disabled="icon_arrow_left", amin=(0.5, 0.5), pos=(-575, 40), size=(80, 80))
    button(p, "NextGun", "", [mmm("GunsNextBtn")], picture="icon_arrow_right", pressed="icon_arrow_right",
           disabled="icon_arrow_right", amin=(0.5, 0.5), pos=(5, 40), size=(80, 80))
    # The scope choice under the rifle.
    scope = image(p, "Scope", "", [0.02, 0.03, 0.05, 0.7], amin=(0.5, 0), pos=(-325, 130), size=(500, 120))
    button(scope, "PreviousScope", "", [mmm("ScopePreBtn")], picture="icon_arrow_left", pressed="icon_arrow_left",
           disabled="icon_arrow_left", amin=(0, 0.5), pos=(40, 14), size=(56, 56))
    button(scope, "NextScope", "", [mmm("ScopeNextBtn")], picture="icon_arrow_right", pressed="icon_arrow_right",
           disabled="icon_arrow_right", amin=(1, 0.5), pos=(-40, 14), size=(56, 56))
    text(scope, "Caption", "SCOPE", font=22, color=DIM, bold=True, amin=(0.5, 1), pos=(0, -22), size=(200, 30))
    zoom = meter(scope, "ZoomSlider", 0, 3, amin=(0.5, 0.5), pos=(0, 4), size=(300, 18))
    scope_text = text(scope, "Price", "", font=20, color=GOLD, amin=(0.5, 0), pos=(-60, 24), size=(300, 30))
    zbtn = button(scope, "BuyScope", "BUY", [mmm("GunUpdatesButton", 0)], color=ACCENT, font=22, active=False,
                  amin=(1, 0), pos=(-80, 24), size=(110, 40))

    card = image(p, "Card", "", CARD, blocks=True, amin=(1, 0.5), pos=(-270, -24), size=(500, 464))
    text(card, "Title", "PROPERTIES", font=26, color=ACCENT, bold=True, align="MiddleLeft", amin=(0, 1),
         pos=(140, -30), size=(240, 40))
    rows = [("Stability", "m_Stability", "SBtn", 1), ("Magazine", "m_Ammo", "ABtn", 2),
            ("Recoil control", "m_ShootEffect", "RBtn", 3), ("Reload speed", "m_ReloadTime", "FBtn", 4)]
    price_labels = []
    for i, (caption, field, btn, number) in enumerate(rows):
        row = node(card, caption.replace(" ", ""), amin=(0.5, 1), pos=(0, -88 - i * 66), size=(460, 62))
        text(row, "Caption", caption, font=22, color=WHITE, align="MiddleLeft", amin=(0, 1), pos=(110, -12),
             size=(220, 30))
        s = meter(row, "Level", 0, 8, amin=(0, 0), pos=(150, 16), size=(300, 14))
        b = button(row, "Upgrade", "", [mmm("GunUpdatesButton", number)], picture="button_round",
                   pressed="button_round_pressed", disabled="button_round_disabled", color=GREEN,
                   amin=(1, 0.5), pos=(-30, 2), size=(52, 52))
        text(b, "Plus", "+", font=34, bold=True, amin=(0, 0), amax=(1, 1), size=(0, 0))
        price = text(row, "Price", "", font=20, color=GOLD, bold=True, align="MiddleRight", amin=(1, 1),
                     pos=(-120, -12), size=(120, 30))
        menu.fields[field] = s.path
        menu.fields[btn] = b.path
        price_labels.append(price.path)
    status = text(card, "Status", "", font=22, color=RED, bold=True, amin=(0.5, 0), pos=(0, 118), size=(460, 40))
    select = button(card, "SelectButton", "Select", [mmm("GunsSelectBtn")], color=ACCENT, font=34,
                    amin=(0.5, 0), pos=(0, 56), size=(320, 78))
    focus_start(p, select)
    purchase = node(p, "Purchase", active=False, size=(0, 0))
    purchase.comp("PurchaseUpgrade", obj={"path": CANVAS, "component": MMM})
    menu.fields.update(m_Zoom=zoom.path, textforscope=scope_text.path, ZBtn=zbtn.path,
                       GunNames=GUN_NAMES, GunNameText=gun_name.path,
                       GunsUpgradesPriceText=price_labels, GunStatus=status.path,
                       GunBtnText=select.find("Label").path,
                       Purchaser={"path": purchase.path, "component": "PurchaseUpgrade"})
    return p


def _rifle_model(index):
    """Rifle `index` as the shop shows it: first child the four scope variants, then the model, both
    moved back so the rifle turns about its middle."""
    art = player.ART[index]
    tall = art["style"] == "Heavy"
    receiver_top = 0.095 if tall else 0.0725
    # From the butt (about 0.42 m behind the grip) to the muzzle, the middle is the turning point.
    centre = -(player.RECEIVER_FRONT + art["barrel"] + player.MUZZLE_LENGTH[art["muzzle"]] - 0.42) * 0.5
    length = 0.42 + player.RECEIVER_FRONT + art["barrel"] + player.MUZZLE_LENGTH[art["muzzle"]]
    shown = round(min(1.0, STAND_LENGTH / length), 3)
    rifle = Obj(f"Rifle{index}", active=False, scale=(shown, shown, shown))
    rifle.comp("Turntable", degreesPerSecond=18.0, swing=32.0, baseYaw=90.0)
    holder = rifle.child("ScopeHolder", pos=(0, 0, centre))
    for s in range(player.SCOPE_VARIANTS):
        o = holder.child(f"Scope{s}", pos=(0, receiver_top + 0.052, 0.08), active=s == 0)
        o.comp("MeshFilter", mesh=f"scope_{s}")
        o.comp("MeshRenderer", color=player.SCOPE_COLOR)
    model = rifle.child("Model", pos=(0, 0, centre))
    for name, mesh, color, pos in (("Stock", f"rifle{index}_stock", art["stock"], None),
                                   ("Metal", f"rifle{index}_metal", art["metal"], None),
                                   ("Bolt", "rifle_bolt", art["metal"], (0, receiver_top - 0.022, 0.02)),
                                   ("Magazine", f"rifle{index}_magazine", art["metal"],
                                    (0, 0.0 if tall else 0.025, 0.13))):
        o = model.child(name, pos=pos)
        o.comp("MeshFilter", mesh=mesh)
        o.comp("MeshRenderer", color=color)
    return rifle


def rifle_stand():
    guns = Obj("GunsObject", pos=GUNS_POS)
    for i in range(player.RIFLE_COUNT):
        guns.add(_rifle_model(i))
    return guns
