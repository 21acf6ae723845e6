"""The top bar, always on beside the open page (panel 1): the player's name and the two balances."""
from ui import WHITE, image, node, stretch, text

from .builder import GOLD, GEM

INDEX = 1
LAYER = 1  # the bar over the pages


def build(panels, menu):
    """1: always on beside the open panel: the player's name and the two balances."""
    p = stretch(panels, "TopBar", active=False)
    bar = image(p, "Bar", "", [0.02, 0.03, 0.05, 0.7], amin=(0, 1), amax=(1, 1), pos=(0, -36), size=(0, 72))
    who = node(bar, "Player", amin=(0, 0.5), pos=(290, 0), size=(440, 60))
    image(who, "Avatar", "icon_agent", WHITE, amin=(0, 0.5), pos=(150, 0), size=(48, 48))
    name = text(who, "Name", "", font=28, bold=True, align="MiddleLeft", amin=(0, 0.5), pos=(390, 0),
                size=(440, 50))
    fields = {}
    for i, (key, icon, color) in enumerate((("TotalCash", "icon_cash", GOLD), ("TotalJems", "icon_gem", GEM))):
        # Wide enough for the largest balance the store holds (10 digits) beside the icon.
        pill = image(bar, key + "Pill", "", [1, 1, 1, 0.08], amin=(1, 0.5), pos=(-410 + i * 250, 0),
                     size=(230, 50))
        image(pill, "Icon", icon, WHITE, amin=(0, 0.5), pos=(26, 0), size=(40, 40))
        fields[key] = text(pill, "Value", "0", font=28, color=color, bold=True, align="MiddleRight",
                           amin=(1, 0.5), pos=(-94, 0), size=(168, 44))
    menu.fields.update(PlayerNameText=name.path, TotalCash=fields["TotalCash"].path,
                       TotalJems=fields["TotalJems"].path)
    return p
