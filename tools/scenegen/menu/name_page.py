"""The name entry of the first start (panel 0)."""
from ui import ACCENT, WHITE, button, image, node, stretch, text, focus_start

from .builder import CARD, mmm

INDEX = 0
LAYER = 0  # a page


def build(panels, menu):
    """0: the first start asks for the player's name."""
    p = stretch(panels, "NamePanel", active=False)
    image(p, "Logo", "icon_scope_logo", WHITE, amin=(0.5, 0.5), pos=(0, 185), size=(100, 100))
    text(p, "Title", "SNIPER", font=84, color=ACCENT, bold=True, amin=(0.5, 0.5), pos=(0, 90), size=(900, 100))
    frame = image(p, "Frame", "", CARD, blocks=True, amin=(0.5, 0.5), pos=(0, -95), size=(640, 260))
    text(frame, "Prompt", "Enter your name, agent", font=30, color=WHITE, bold=True, amin=(0.5, 1), pos=(0, -40),
         size=(560, 50))
    box = image(frame, "NameBox", "", [0.93, 0.94, 0.96, 1], blocks=True, amin=(0.5, 0.5), pos=(0, 10),
                size=(480, 66))
    field = node(box, "NameField", amin=(0, 0), amax=(1, 1), size=(-40, 0))
    field.comp("InputField", m_placeholder="Your name", m_characterLimit=16, m_fontSize=30,
               m_textColor=[0.1, 0.12, 0.16, 1])
    go = button(frame, "Continue", "CONTINUE", [mmm("SaveData")], color=ACCENT, font=30, amin=(0.5, 0), pos=(0, 55),
           size=(300, 74))
    focus_start(p, go)
    menu.fields["Name"] = field.path
    return p
