"""The quit question (panel 8)."""
from ui import ACCENT, DIM, button, image, stretch, text

from .builder import RED, mmm, titled_frame

INDEX = 8
LAYER = 3  # the topmost overlay


def build(panels, menu):
    """8: asks before quitting."""
    p = stretch(panels, "QuitPanel", active=False)
    image(p, "Shade", "", [0, 0, 0, 0.6], blocks=True, amin=(0, 0), amax=(1, 1), size=(0, 0))
    frame = titled_frame(p, "QUIT GAME?", size=(620, 330))
    text(frame, "Question", "Are you sure you want to leave?", font=28, color=DIM, pos=(0, 20), size=(560, 50))
    button(frame, "Yes", "YES", [mmm("QuitYesBtn")], color=RED, font=30, amin=(0.5, 0), pos=(-130, 65),
           size=(220, 76))
    button(frame, "No", "NO", [mmm("QuitNoBtn")], color=ACCENT, font=30, amin=(0.5, 0), pos=(130, 65),
           size=(220, 76))
    return p
