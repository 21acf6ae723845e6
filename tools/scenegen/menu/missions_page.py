"""The mission list (panel 3): the training entry and the missions, one card at a time."""
import level
import rules
from ui import ACCENT, DIM, WHITE, button, image, node, stretch, text, focus_start

from .builder import GOLD, GREEN, CARD, mmm, back_arrow

INDEX = 3
LAYER = 0  # a page


def build(panels, menu):
    """3: the mission list, a ring of the training entry and the twenty missions, shown as one card."""
    p = stretch(panels, "MissionPanel", active=False)
    back_arrow(p)
    button(p, "Settings", "", [mmm("MainSettingBtn")], picture="icon_settings", pressed="icon_settings",
           disabled="icon_settings", amin=(1, 1), pos=(-64, -112), size=(64, 64))
    text(p, "Heading", "SELECT MISSION", font=38, color=WHITE, bold=True, amin=(0.5, 1), pos=(0, -112),
         size=(700, 60))
    card = image(p, "Card", "", CARD, blocks=True, amin=(0.5, 0.5), pos=(0, -40), size=(860, 430))
    picture = image(card, "Picture", "mission_0", WHITE, amin=(0, 0.5), pos=(205, 20), size=(350, 290))
    image(picture, "Frame", "frame_corners", ACCENT, amin=(0, 0), amax=(1, 1), size=(0, 0))
    info = node(card, "Info", amin=(1, 0.5), pos=(-230, 20), size=(420, 340))
    kind = text(info, "Kind", "MISSION", font=26, color=ACCENT, bold=True, align="MiddleLeft", amin=(0, 1),
                pos=(110, -26), size=(220, 40))
    number = text(info, "Number", "1", font=72, bold=True, align="MiddleRight", amin=(1, 1), pos=(-70, -44),
                  size=(140, 84))
    statement = text(info, "Statement", "", font=26, color=WHITE, align="UpperLeft", amin=(0.5, 1),
                     pos=(0, -150), size=(400, 110))
    reward_row = node(info, "Reward", amin=(0, 0), pos=(210, 100), size=(420, 50))
    text(reward_row, "Caption", "REWARD", font=22, color=DIM, bold=True, align="MiddleLeft", amin=(0, 0.5),
         pos=(60, 0), size=(120, 40))
    image(reward_row, "Icon", "icon_cash", WHITE, amin=(0, 0.5), pos=(150, 0), size=(38, 38))
    reward = text(reward_row, "Value", "", font=30, color=GOLD, bold=True, align="MiddleLeft", amin=(0, 0.5),
                  pos=(260, 0), size=(180, 44))
    locked = node(card, "Locked", active=False, amin=(0, 0.5), pos=(205, 20), size=(350, 290))
    image(locked, "Shade", "", [0, 0, 0, 0.62], amin=(0, 0), amax=(1, 1), size=(0, 0))
    image(locked, "Icon", "icon_lock", WHITE, pos=(0, 24), size=(96, 96))
    text(locked, "Text", "LOCKED", font=30, bold=True, pos=(0, -58), size=(300, 44))
    text(locked, "Hint", "Complete the mission before", font=20, color=DIM, pos=(0, -92), size=(320, 30))
    unlocked = node(card, "Unlocked", amin=(0, 1), pos=(70, -60), size=(120, 40))
    image(unlocked, "Back", "", [GREEN[0], GREEN[1], GREEN[2], 0.9], amin=(0, 0), amax=(1, 1), size=(0, 0))
    text(unlocked, "Text", "OPEN", font=20, bold=True, amin=(0, 0), amax=(1, 1), size=(0, 0))
    play = button(card, "PlayButton", "PLAY", [mmm("MissionPlayBtnFun")], color=ACCENT, font=34, amin=(1, 0),
                  pos=(-230, 70), size=(300, 84))
    button(p, "Previous", "", [mmm("MissionPreBtn")], picture="icon_arrow_left", pressed="icon_arrow_left",
           disabled="icon_arrow_left", amin=(0.5, 0.5), pos=(-520, -40), size=(96, 96))
    button(p, "Next", "", [mmm("MissionNextBtn")], picture="icon_arrow_right", pressed="icon_arrow_right",
           disabled="icon_arrow_right", amin=(0.5, 0.5), pos=(520, -40), size=(96, 96))

    focus_start(p, play)
    plan = level.MISSION_PLAN
    pictures = getattr(level, "MISSION_PICTURES", None) or [f"mission_{i}" for i in range(level.MISSIONS)]
    menu.fields.update(MissionText=kind.path, MissionNumber=number.path, MissionStatement=statement.path,
                       MissionReward=reward.path, MissionPlayBtn=play.path, MissionImageObject=picture.path,
                       MissionLocked=locked.path, MissionUnlocked=unlocked.path,
                       MissionImages=list(pictures),
                       AllMissionStatements=[m[0] for m in plan],
                       AllMissionRewards=[rules.KILL_SCORE * m[1] for m in plan])
    return p
