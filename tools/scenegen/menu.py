"""The menu scene (scene 0): MainMenuManager on the MenuCanvas root, every panel by its index, and the
eight rifle models of the shop under GunsObject in front of the menu camera.

Each panel has one builder function, PANEL_BUILDERS[index](panels, menu) -> panel object; a builder
puts the references it owns into menu.fields (the MainMenuManager's scene fields). A module that
fills a panel replaces its builder: `menu.PANEL_BUILDERS[5] = my_status_panel`.
"""
import level
import options
import player
import rules
from scene import Obj
from ui import (ACCENT, DIM, PANEL, WHITE, button, canvas, image, listener, node, slider, stretch, text)

CANVAS = "MenuCanvas"
MMM = "MainMenuManager"
PANEL_COUNT = 11  # 0-8 and 10; 9 is not used

GOLD = [1.0, 0.78, 0.25, 1]
GEM = [0.45, 0.88, 1.0, 1]
GREEN = [0.3, 0.78, 0.42, 1]
RED = [0.9, 0.3, 0.25, 1]
CARD = [0.07, 0.09, 0.12, 0.92]
ROW = [1, 1, 1, 0.05]

# Prices: rifles 0-5 in cash and 6-7 in gems, rising with the rifle's power; the scope's base price,
# then the base prices of stability, magazine, kick back and reload time.
GUN_NAMES = ["RANGER", "WARDEN", "SHADE", "MARSH HAWK", "VECTOR", "LONGBOW", "TITAN", "GOLIATH"]

# The rifle stand: the menu camera looks along +z at the rifles, which stand left of the middle so
# the shop's card on the right leaves them in view.
CAMERA_POS = (0, 0.02, -3.0)
GUNS_POS = (-0.5, 0.04, 0.0)


def mmm(method, argument=None):
    return listener(CANVAS, MMM, method, argument)


class Menu:
    """What the panel builders share: the manager's fields being gathered."""

    def __init__(self, root):
        self.root = root
        self.fields = {}


# --- shared pieces -----------------------------------------------------------------------------------

def _frame(panel, title, size=(820, 520), pos=(0, -20)):
    """A centred card with a title strip; returns the card."""
    frame = image(panel, "Frame", "", CARD, blocks=True, pos=pos, size=size)
    image(frame, "TitleStrip", "", [ACCENT[0], ACCENT[1], ACCENT[2], 0.9], amin=(0.5, 1), pos=(0, -3),
          size=(size[0], 6))
    text(frame, "Title", title, font=40, color=WHITE, bold=True, amin=(0.5, 1), pos=(0, -48),
         size=(size[0] - 60, 60))
    return frame


def _back(panel, y=-112):
    """The back arrow under the top bar, on the left."""
    b = button(panel, "Back", "", [mmm("BackButton")], picture="icon_back", pressed="icon_back",
               disabled="icon_back", amin=(0, 1), pos=(64, y), size=(76, 76))
    return b


def _icon_button(parent, name, icon, caption, on_click, pos, size=118, color=WHITE):
    b = button(parent, name, "", on_click, picture="button_round", pressed="button_round_pressed",
               disabled="button_round_disabled", color=[0.16, 0.2, 0.26, 0.95], amin=(0.5, 0.5), pos=pos,
               size=(size, size))
    image(b, "Icon", icon, color, size=(size * 0.52, size * 0.52), pos=(0, 4))
    text(parent, name + "Caption", caption, font=20, color=DIM, bold=True, amin=(0.5, 0.5),
         pos=(pos[0], pos[1] - size * 0.5 - 18), size=(170, 30))
    return b


def _meter(parent, name, lo, hi, **r):
    """A slider that only shows a value (levels, the scope on show): a slim handle, no finger."""
    s = slider(parent, name, lo, hi, lo, whole=True, **r)
    s.components[-1]["m_interactable"] = False
    handle = s.find("Handle Slide Area").find("Handle")
    handle.components[0]["m_sizeDelta"] = [14, 28]
    handle.components[1]["m_picture"] = ""
    handle.components[1]["m_color"] = [1, 1, 1, 0.95]
    return s


def _setting_slider(rows, name, caption, lo, hi, value, handler, y, whole=False, ends=None):
    row = image(rows, name + "Row", "", ROW, amin=(0.5, 1), pos=(0, y), size=(700, 58))
    text(row, "Caption", caption, font=26, color=WHITE, align="MiddleLeft", amin=(0, 0.5), pos=(130, 0),
         size=(220, 50))
    # The handle overhangs the track's ends by its half width: the end labels stand clear of it.
    s = slider(row, name, lo, hi, value, [mmm(handler)], whole=whole, amin=(1, 0.5), pos=(-240, 0),
               size=(280, 28))
    if ends:
        text(row, "Low", ends[0], font=18, color=DIM, align="MiddleRight", amin=(1, 0.5), pos=(-440, 0),
             size=(64, 30))
        text(row, "High", ends[1], font=18, color=DIM, align="MiddleLeft", amin=(1, 0.5), pos=(-70, 0),
             size=(64, 30), pivot=(0, 0.5))
    return s


def _switch_row(rows, name, caption, picture, handler, y):
    row = image(rows, name + "Row", "", ROW, amin=(0.5, 1), pos=(0, y), size=(700, 58))
    image(row, "Picture", picture, DIM, amin=(0, 0.5), pos=(40, 0), size=(44, 44))
    text(row, "Caption", caption, font=26, color=WHITE, align="MiddleLeft", amin=(0, 0.5), pos=(220, 0),
         size=(300, 50))
    return button(row, name, "", [mmm(handler)], picture="switch_off", pressed="switch_on", disabled="switch_off",
                  amin=(1, 0.5), pos=(-80, 0), size=(112, 56))


# --- panels --------------------------------------------------------------------------------------------

def name_panel(panels, menu):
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
    button(frame, "Continue", "CONTINUE", [mmm("SaveData")], color=ACCENT, font=30, amin=(0.5, 0), pos=(0, 55),
           size=(300, 74))
    menu.fields["Name"] = field.path
    return p


def companion_panel(panels, menu):
    """1: always on beside the open panel: the player's name and the two balances."""
    p = stretch(panels, "TopBar", active=False)
    bar = image(p, "Bar", "", [0.02, 0.03, 0.05, 0.7], amin=(0, 1), amax=(1, 1), pos=(0, -36), size=(0, 72))
    who = node(bar, "Player", amin=(0, 0.5), pos=(290, 0), size=(440, 60))
    image(who, "Avatar", "icon_agent", WHITE, amin=(0, 0.5), pos=(150, 0), size=(48, 48))
    name = text(who, "Name", "", font=28, bold=True, align="MiddleLeft", amin=(0, 0.5), pos=(390, 0),
                size=(440, 50))
    fields = {}
    for i, (key, icon, color) in enumerate((("TotalCash", "icon_cash", GOLD), ("TotalJems", "icon_gem", GEM))):
        pill = image(bar, key + "Pill", "", [1, 1, 1, 0.08], amin=(1, 0.5), pos=(-370 + i * 210, 0),
                     size=(190, 50))
        image(pill, "Icon", icon, WHITE, amin=(0, 0.5), pos=(26, 0), size=(40, 40))
        fields[key] = text(pill, "Value", "0", font=28, color=color, bold=True, align="MiddleRight",
                           amin=(1, 0.5), pos=(-74, 0), size=(130, 44))
    menu.fields.update(PlayerNameText=name.path, TotalCash=fields["TotalCash"].path,
                       TotalJems=fields["TotalJems"].path)
    return p


def home_panel(panels, menu):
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
        _icon_button(bottom, name, icon, caption, [mmm(method)], (-455 + i * 130, 16), size=96)
    return p


def mission_panel(panels, menu):
    """3: the mission list, a ring of the training entry and the twenty missions, shown as one card."""
    p = stretch(panels, "MissionPanel", active=False)
    _back(p)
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

    plan = level.MISSION_PLAN
    pictures = getattr(level, "MISSION_PICTURES", None) or [f"mission_{i}" for i in range(level.MISSIONS)]
    menu.fields.update(MissionText=kind.path, MissionNumber=number.path, MissionStatement=statement.path,
                       MissionReward=reward.path, MissionPlayBtn=play.path, MissionImageObject=picture.path,
                       MissionLocked=locked.path, MissionUnlocked=unlocked.path,
                       MissionImages=list(pictures),
                       AllMissionStatements=[m[0] for m in plan],
                       AllMissionRewards=[rules.KILL_SCORE * m[1] for m in plan])
    return p


def shop_panel(panels, menu):
    """4: the rifle on its stand (the 3D model shows through on the left), its properties, the scope
    choice, the upgrades and the buy/select button."""
    p = stretch(panels, "ShopPanel", active=False)
    _back(p)
    text(p, "Heading", "CHOOSE YOUR RIFLE", font=34, color=WHITE, bold=True, align="MiddleLeft", amin=(0, 1),
         pos=(400, -112), size=(560, 56))
    gun_name = text(p, "GunName", GUN_NAMES[0], font=30, color=ACCENT, bold=True, amin=(0.5, 0.5),
                    pos=(-325, 150), size=(420, 44))
    button(p, "PreviousGun", "", [mmm("GunsPreBtn")], picture="icon_arrow_left", pressed="icon_arrow_left",
           disabled="icon_arrow_left", amin=(0.5, 0.5), pos=(-575, 40), size=(80, 80))
    button(p, "NextGun", "", [mmm("GunsNextBtn")], picture="icon_arrow_right", pressed="icon_arrow_right",
           disabled="icon_arrow_right", amin=(0.5, 0.5), pos=(-75, 40), size=(80, 80))
    # The scope choice under the rifle.
    scope = image(p, "Scope", "", [0.02, 0.03, 0.05, 0.7], amin=(0.5, 0), pos=(-325, 130), size=(500, 120))
    button(scope, "PreviousScope", "", [mmm("ScopePreBtn")], picture="icon_arrow_left", pressed="icon_arrow_left",
           disabled="icon_arrow_left", amin=(0, 0.5), pos=(40, 14), size=(56, 56))
    button(scope, "NextScope", "", [mmm("ScopeNextBtn")], picture="icon_arrow_right", pressed="icon_arrow_right",
           disabled="icon_arrow_right", amin=(1, 0.5), pos=(-40, 14), size=(56, 56))
    text(scope, "Caption", "SCOPE", font=22, color=DIM, bold=True, amin=(0.5, 1), pos=(0, -22), size=(200, 30))
    zoom = _meter(scope, "ZoomSlider", 0, 3, amin=(0.5, 0.5), pos=(0, 4), size=(300, 18))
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
        s = _meter(row, "Level", 0, 8, amin=(0, 0), pos=(150, 16), size=(300, 14))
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
    purchase = node(p, "Purchase", active=False, size=(0, 0))
    purchase.comp("PurchaseUpgrade", obj={"path": CANVAS, "component": MMM})
    menu.fields.update(m_Zoom=zoom.path, textforscope=scope_text.path, ZBtn=zbtn.path,
                       GunNames=GUN_NAMES, GunNameText=gun_name.path,
                       GunsUpgradesPriceText=price_labels, GunStatus=status.path,
                       GunBtnText=select.find("Label").path,
                       Purchaser={"path": purchase.path, "component": "PurchaseUpgrade"})
    return p


def status_panel(panels, menu):
    """5: the player's record; its contents come with the record and badges."""
    p = stretch(panels, "StatusPanel", active=False)
    _back(p)
    _frame(p, "RECORD", size=(900, 520))
    return p


def settings_panel(panels, menu):
    """6: sound, sensitivity, graphics quality, the layout and the three control-scheme switches; its
    Options control opens the options page in its place."""
    p = stretch(panels, "SettingsPanel", active=False)
    image(p, "Shade", "", [0, 0, 0, 0.55], blocks=True, amin=(0, 0), amax=(1, 1), size=(0, 0))
    frame = _frame(p, "SETTINGS", size=(780, 560), pos=(0, -30))
    rows = node(frame, "Rows", amin=(0.5, 1), pos=(0, -290), size=(700, 450))
    sound = _setting_slider(rows, "Sound", "Sound", 0, 1, 1, "OnSoundValueChnage", -30)
    sens = _setting_slider(rows, "Senstivity", "Sensitivity", 0.05, 1, 0.3, "OnSenstivityValueChnage", -94)
    graphics = _setting_slider(rows, "Graphics", "Graphics", 0, 2, 2, "OnGraphicsValueChnage", -158, whole=True,
                               ends=("Low", "High"))
    controls = _setting_slider(rows, "Controls", "Fire button", 0, 1, 1, "OnControlValueChnage", -222,
                               whole=True, ends=("Left", "Right"))
    acc = _switch_row(rows, "Accelerometer", "Tilt aiming", "icon_tilt", "OnAccelerometerButn", -286)
    gyro = _switch_row(rows, "Gyro", "Gyroscope aiming", "icon_gyro", "OnGyroButn", -350)
    gesture = _switch_row(rows, "Gesture", "Pinch zoom", "icon_pinch", "OnGuestureButn", -414)
    button(frame, "Close", "", [mmm("BackButton")], picture="icon_close", pressed="icon_close",
           disabled="icon_close", amin=(1, 1), pos=(-40, -46), size=(56, 56))
    _, show_options = options.options_page(p, frame, frame_color=CARD)
    button(frame, "Options", "OPTIONS", [show_options], font=20, amin=(0, 1), pos=(96, -46), size=(150, 52))
    menu.fields.update(m_Sound=sound.path, m_Senstivity=sens.path, m_Graphics=graphics.path,
                       m_Controls=controls.path, m_Accelerometer=acc.path, m_GyroControl=gyro.path,
                       m_GestureControl=gesture.path)
    return p


def store_panel(panels, menu):
    """7: the store; its offers come with the rewards and the exchange."""
    p = stretch(panels, "StorePanel", active=False)
    image(p, "Shade", "", [0, 0, 0, 0.55], blocks=True, amin=(0, 0), amax=(1, 1), size=(0, 0))
    frame = _frame(p, "STORE", size=(860, 520))
    button(frame, "Close", "", [mmm("BackButton")], picture="icon_close", pressed="icon_close",
           disabled="icon_close", amin=(1, 1), pos=(-40, -46), size=(56, 56))
    return p


def quit_panel(panels, menu):
    """8: asks before quitting."""
    p = stretch(panels, "QuitPanel", active=False)
    image(p, "Shade", "", [0, 0, 0, 0.6], blocks=True, amin=(0, 0), amax=(1, 1), size=(0, 0))
    frame = _frame(p, "QUIT GAME?", size=(620, 330))
    text(frame, "Question", "Are you sure you want to leave?", font=28, color=DIM, pos=(0, 20), size=(560, 50))
    button(frame, "Yes", "YES", [mmm("QuitYesBtn")], color=RED, font=30, amin=(0.5, 0), pos=(-130, 65),
           size=(220, 76))
    button(frame, "No", "NO", [mmm("QuitNoBtn")], color=ACCENT, font=30, amin=(0.5, 0), pos=(130, 65),
           size=(220, 76))
    return p


def reward_panel(panels, menu):
    """10: the timed rewards; their contents come with the rewards."""
    p = stretch(panels, "RewardPanel", active=False)
    image(p, "Shade", "", [0, 0, 0, 0.55], blocks=True, amin=(0, 0), amax=(1, 1), size=(0, 0))
    frame = _frame(p, "DAILY REWARDS", size=(900, 520))
    button(frame, "Close", "", [mmm("BackButton")], picture="icon_close", pressed="icon_close",
           disabled="icon_close", amin=(1, 1), pos=(-40, -46), size=(56, 56))
    return p


PANEL_BUILDERS = {0: name_panel, 1: companion_panel, 2: home_panel, 3: mission_panel, 4: shop_panel,
                  5: status_panel, 6: settings_panel, 7: store_panel, 8: quit_panel, 10: reward_panel}
# The order the panels are drawn in, back to front: the top bar over the pages, the overlays last.
DRAW_ORDER = [0, 2, 3, 4, 5, 1, 6, 7, 10, 8]


# --- the rifle stand -------------------------------------------------------------------------------------

def _rifle_model(index):
    """Rifle `index` as the shop shows it: first child the four scope variants, then the model, both
    moved back so the rifle turns about its middle."""
    art = player.ART[index]
    tall = art["style"] == "Heavy"
    receiver_top = 0.095 if tall else 0.0725
    # From the butt (about 0.42 m behind the grip) to the muzzle, the middle is the turning point.
    centre = -(player.RECEIVER_FRONT + art["barrel"] + player.MUZZLE_LENGTH[art["muzzle"]] - 0.42) * 0.5
    rifle = Obj(f"Rifle{index}", active=False)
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


# --- the scene -------------------------------------------------------------------------------------------

def build_menu():
    import menu_record
    menu_record.install()
    cam = Obj("Main Camera", tag="MainCamera", pos=CAMERA_POS)
    cam.comp("Camera", fieldOfView=30.0, clearFlags="SolidColor", backgroundColor=[0.055, 0.07, 0.095, 1],
             nearClipPlane=0.05, farClipPlane=50.0)
    cam.comp("AudioListener")
    sun = Obj("Light", rot=(40, -30, 0))
    sun.comp("Light", lightType="Directional", intensity=1.25, shadows=False)
    fill = Obj("Fill Light", rot=(-10, 150, 0))
    fill.comp("Light", lightType="Directional", intensity=0.45, color=[0.6, 0.75, 1.0, 1], shadows=False)
    guns = rifle_stand()
    # The town behind the rifle stand, lit by nothing but itself.
    wall = Obj("Backdrop Wall", pos=(0, 0.3, 4.0), scale=(10.5, 5.9, 1))
    wall.comp("MeshFilter", mesh="quad")
    wall.comp("MeshRenderer", texture="menu_backdrop", shader="Unlit", color=[0.5, 0.52, 0.58, 1],
              castShadows=False)

    root = canvas(CANVAS)
    root.comp("AppliedOptions")
    menu = Menu(root)
    img2 = image(root, "Backdrop", "menu_backdrop_dim", WHITE, amin=(0, 0), amax=(1, 1), size=(0, 0))
    img1 = image(root, "HomeBackdrop", "menu_backdrop", WHITE, active=False, amin=(0, 0), amax=(1, 1), size=(0, 0))
    panels_root = stretch(root, "Panels")
    panels = {}
    for index in DRAW_ORDER:
        panels[index] = PANEL_BUILDERS[index](panels_root, menu)
    fields = dict(
        m_panels=[panels[i].path if i in panels else None for i in range(PANEL_COUNT)],
        GunsObject=guns.path,
        GunsPrices=rules.RIFLE_PRICES,
        GunsUpgradesPrice=rules.UPGRADE_BASE_PRICES,
        img1=img1.path,
        img2=img2.path,
    )
    extra = menu_record.finish(root, menu, panels)
    fields.update(menu.fields)
    root.comp(MMM, **fields)
    return extra + [cam, sun, fill, wall, guns, root]
