"""The home page (panel 2): play, the two other modes and the small buttons."""
from ui import ACCENT, DIM, WHITE, button, image, node, stretch, text, focus_start

from .builder import mmm, icon_button

INDEX = 2
LAYER = 0  # a page


def build(panels, menu):
    """2: the home screen: play, the two other modes and the small buttons."""
    p = stretch(panels, "HomePanel", active=False)
    text(p, "Title", "SNIPER", font=110, color=ACCENT, bold=True, align="MiddleLeft", amin=(0, 0.5),
         pos=(400, 150), size=(640, 130))
    text(p, "Subtitle", "ONE CITY. ONE SHOT. NO SECOND CHANCE.", font=24, color=DIM, bold=True,
         align="MiddleLeft", amin=(0, 0.5), pos=(400, 72), size=(640, 40))
    modes = node(p, "Modes", amin=(1, 0.5), pos=(-250, 10), size=(400, 360))
    play = button(modes, "Play", "PLAY", [mmm("MainPlayBtn")], color=ACCENT, font=44, amin=(0.5, 1), pos=(0, -60),
                  size=(380, 110))
    image(play, "Icon", "icon_play", WHITE, amin=(0, 0.5), pos=(58, 0), size=(50, 50))
    button(modes, "Training", "TRAINING", [mmm("ModeTrainingBtn")], font=30, amin=(0.5, 1), pos=(-97, -190),
           size=(186, 84))
    button(modes, "Endless", "ENDLESS", [mmm("ModeEndlessBtn")], font=30, amin=(0.5, 1), pos=(97, -190),
           size=(186, 84))
    image(p, "BottomShade", "", [0.01, 0.015, 0.03, 0.72], amin=(0, 0), amax=(1, 0), pos=(0, 90), size=(0, 180))
    bottom = node(p, "Buttons", amin=(0.5, 0), pos=(0, 100), size=(1100, 150))
    items = (("Settings", "icon_settings", "SETTINGS", "MainSettingBtn"),
             ("Status", "icon_agent", "RECORD", "MainStatusBtn"),
             ("Store", "icon_cart", "STORE", "MainStoreBtn"),
             ("Achievements", "icon_trophy", "AWARDS", "MainAchievement"),
             ("Leaderboard", "icon_podium", "RANKING", "MainLeaderBoard"),
             ("Rate", "icon_star", "RATE US", "MainRateUsBtn"),
             ("Privacy", "icon_shield", "PRIVACY", "MainPrivacyBtn"),
             ("Quit", "icon_power", "QUIT", "BackButton"))
    for i, (name, icon, caption, method) in enumerate(items):
        icon_button(bottom, name, icon, caption, [mmm(method)], (-455 + i * 130, 16), size=96)
    # The shine on the play button and a slow breath on the home screen's main buttons.
    play.comp("ShiningItem", shiningTime=1.2, width=0.18, Min=-0.2, Max=1.2)
    play.comp("GrowAndShrink", approachSpeed=0.05, growthBound=1.04, shrinkBound=0.98, currentRatio=1.0)
    for name in ("Training", "Endless"):
        modes.find(name).comp("ShiningItem", shiningTime=1.6, width=0.15, Min=-0.2, Max=1.2)
    focus_start(p, play)
    return p
