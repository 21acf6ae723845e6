"""The record page (panel 5): the record rows, the current badge, the rank line, the share button
and the badge shelf."""
import rules
from ui import ACCENT, DIM, WHITE, button, image, listener, node, stretch, text

from .builder import SHARE, GOLD, ROW, titled_frame, back_arrow

INDEX = 5
LAYER = 0  # a page


BADGE_NAMES = ["TRAINEE", "BEGINNER", "PROFESSIONAL", "EXPERT", "MASTER"]
BADGE_RULES = ["Training done"] + [f"{b['missions']} missions" for b in rules.BADGES[1:]]


def _row(parent, name, caption, y, icon):
    row = image(parent, name + "Row", "", ROW, amin=(0.5, 1), pos=(0, y), size=(420, 50))
    image(row, "Icon", icon, DIM, amin=(0, 0.5), pos=(30, 0), size=(32, 32))
    text(row, "Caption", caption, font=24, color=DIM, align="MiddleLeft", amin=(0, 0.5), pos=(175, 0),
         size=(240, 44))
    return text(row, "Value", "0", font=28, color=WHITE, bold=True, align="MiddleRight", amin=(1, 0.5),
                pos=(-90, 0), size=(160, 44))


def build(panels, m):
    """5: the record rows on the left, the current badge, the rank line and the share button on the
    right, the five badges along the bottom."""
    p = stretch(panels, "StatusPanel", active=False)
    back_arrow(p)
    # 540 high: it fits under the top bar on a wide phone too, where the canvas is 644 units high.
    frame = titled_frame(p, "RECORD", size=(960, 540), pos=(0, -36))
    rows = node(frame, "Rows", amin=(0, 1), pos=(250, -250), size=(420, 360))
    labels = {}
    for i, (key, caption, icon) in enumerate((("PlayerHeadShotText", "Head shots", "icon_kill"),
                                              ("PlayerKillsText", "Kills", "icon_fire"),
                                              ("PlayerScoreText", "Total score", "icon_star"),
                                              ("PlayerTrainingText", "Training", "icon_scope_logo"),
                                              ("PlayerMissionText", "Missions done", "icon_trophy"),
                                              ("PlayerRemainingText", "Missions left", "icon_clock"))):
        labels[key] = _row(rows, key.replace("Player", "").replace("Text", ""), caption, -28 - i * 54, icon).path
    side = node(frame, "Current", amin=(1, 1), pos=(-230, -205), size=(360, 280))
    text(side, "Caption", "CURRENT BADGE", font=22, color=DIM, bold=True, amin=(0.5, 1), pos=(0, -16),
         size=(340, 32))
    current = image(side, "Badge", "badge_0", WHITE, amin=(0.5, 0.5), pos=(0, 10), size=(160, 160))
    rank = text(side, "Rank", "", font=28, color=GOLD, bold=True, amin=(0.5, 0), pos=(0, 18),
                size=(340, 44))
    button(frame, "Share", "SHARE", [listener(SHARE, "NativeShareScript", "ShareBtnPress")], color=ACCENT,
           font=24, amin=(1, 1), pos=(-230, -375), size=(200, 56))
    shelf = node(frame, "Badges", amin=(0.5, 0), pos=(0, 70), size=(880, 120))
    for n in range(5):
        b = node(shelf, f"Badge{n}", amin=(0.5, 0.5), pos=(-340 + n * 170, 8), size=(86, 86))
        b.comp("Image", m_picture=f"badge_{n}", m_color=WHITE, m_raycastTarget=True)
        # The corner marker shows the state: a star once earned, a lock before.
        mark = image(b, "Mark", "icon_star", WHITE, amin=(1, 0), pos=(-4, 4), size=(30, 30))
        b.comp("Button", m_interactable=False, m_targetImage=mark.path, m_normalPicture="icon_star",
               m_pressedPicture="icon_star", m_disabledPicture="icon_lock", m_onClick=[])
        text(b, "Name", BADGE_NAMES[n], font=16, color=WHITE, bold=True, amin=(0.5, 0), pos=(0, -18),
             size=(160, 24))
        text(b, "Rule", BADGE_RULES[n], font=14, color=DIM, amin=(0.5, 0), pos=(0, -38), size=(160, 20))
    m.fields.update(labels)
    m.fields.update(m_Badges=shelf.path, Currentbadge=current.path, PlayerRank=rank.path)
    return p
