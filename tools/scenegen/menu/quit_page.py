"""The quit question (panel 8)."""
from ui import ACCENT, DIM, button, text, focus_start

from .builder import RED, mmm, titled_frame, overlay_page

INDEX = 8
LAYER = 3  # the topmost overlay


def build(panels, menu):
    """8: asks before quitting."""
    p = overlay_page(panels, "QuitPanel", shade=0.6)
    frame = titled_frame(p, "QUIT GAME?", size=(620, 330))
    text(frame, "Question", "Are you sure you want to leave?", font=28, color=DIM, pos=(0, 20), size=(560, 50))
    button(frame, "Yes", "YES", [mmm("QuitYesBtn")], color=RED, font=30, amin=(0.5, 0), pos=(-130, 65),
           size=(220, 76))
    no = button(frame, "No", "NO", [mmm("QuitNoBtn")], color=ACCENT, font=30, amin=(0.5, 0), pos=(130, 65),
                size=(220, 76))
    focus_start(p, no)
    return p
