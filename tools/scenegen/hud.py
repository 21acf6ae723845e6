"""The play scenes' screen: HUD, pause, failed, complete, statement and countdown panels,
wired to CanvasControls and LevelManager."""
import options
from scene import Obj, template_ref
from ui import (ACCENT, BLACK, DIM, PANEL, WHITE, button, canvas, focus_start, image, listener, node, slider, stretch,
                text)

CANVAS = "Canvas"
CC = "CanvasControls"
LM_PATH = "LevelManager"
# The replay of the last kill (KillReplay, a root object of each play scene) and the complete
# panel's button that plays it.
REPLAY_PATH = "KillReplay"
REPLAY_BUTTON_PATH = f"{CANVAS}/Panels/Complete/Frame/Replay"

SCOPE_PICTURES = [f"scope_overlay_{i}" for i in range(8)]
SCOPE_ASPECT = 1024 / 576  # the scope pictures' width over height (game/content/PictureArt.h)

# The captions of the sounds that tell the player something, by clip name (the player's own rifle,
# footsteps and the town's hum go without).
CAPTIONS = [
    ("Panic", "[Screaming]"),
    ("CarEngine", "[Car engine]"),
    ("Explosion", "[Explosion]"),
    ("HeadHit", "[Bullet hit]"),
    ("BodyHit0", "[Bullet hit]"),
    ("BodyHit1", "[Bullet hit]"),
    ("BodyHit2", "[Bullet hit]"),
]


def cc(method, argument=None):
    return listener(CANVAS, CC, method, argument)


def _panel_frame(parent, name, title, title_color=WHITE, size=(760, 560), active=False):
    p = stretch(parent, name, active=active)
    image(p, "Shade", "", [0, 0, 0, 0.55], blocks=True, amin=(0, 0), amax=(1, 1), size=(0, 0))
    frame = image(p, "Frame", "", PANEL, blocks=True, size=size)
    text(frame, "Title", title, font=44, color=title_color, bold=True, amin=(0.5, 1), pos=(0, -50),
         size=(size[0] - 40, 70))
    return p, frame


def _switch(parent, name, label, handler, y):
    row = node(parent, name + "Row", amin=(0.5, 0.5), pos=(0, y), size=(560, 56))
    text(row, "Caption", label, font=26, color=DIM, align="MiddleLeft", amin=(0, 0.5), pos=(140, 0),
         size=(280, 50))
    return button(row, name, "", [cc(handler)], picture="switch_off", pressed="switch_on",
                  disabled="switch_off", amin=(1, 0.5), pos=(-60, 0), size=(110, 50))


def _hud(panels):
    hud = stretch(panels, "HUD", active=False)
    # The look area lies under every control: a finger that lands on a control is the control's.
    look = stretch(hud, "LookArea")
    look.comp("PointerArea", m_onPointerEnter=[cc("OnPointerEnter")], m_onPointerExit=[cc("OnPointerExit")])

    # Below the advert banner, which takes the top strip of the screen.
    top = node(hud, "TopBar", amin=(0.5, 1), amax=(0.5, 1), pos=(0, -100), size=(700, 64))
    image(top, "Back", "", [0, 0, 0, 0.35], amin=(0, 0), amax=(1, 1), size=(0, 0))
    kills = node(top, "Kills", amin=(0, 0.5), pos=(170, 0), size=(300, 56))
    image(kills, "Icon", "icon_kill", WHITE, amin=(0, 0.5), pos=(30, 0), size=(44, 44))
    kills_text = text(kills, "Value", "0", font=34, bold=True, align="MiddleLeft", amin=(0, 0.5), pos=(170, 0),
                      size=(220, 50))
    score = node(top, "Score", amin=(1, 0.5), pos=(-190, 0), size=(340, 56))
    text(score, "Caption", "Score:", font=28, color=DIM, align="MiddleRight", amin=(0, 0.5), pos=(70, 0),
         size=(140, 50))
    score_text = text(score, "Value", "0", font=34, bold=True, color=ACCENT, align="MiddleLeft",
                      amin=(0, 0.5), pos=(235, 0), size=(170, 50))

    button(hud, "PauseButton", "", [cc("PauseFuntion")], picture="icon_pause", pressed="icon_pause",
           disabled="icon_pause", amin=(0, 1), pos=(60, -60), size=(80, 80))

    layouts = {}
    for side, name in ((1, "Right"), (-1, "Left")):
        lay = stretch(hud, name, active=False)
        ax = 1 if side == 1 else 0
        fire = button(lay, "FireButton", "", [cc("OnShootButtonClick")], picture="button_round",
                      pressed="button_round_pressed", disabled="button_round_disabled", color=[1, 0.45, 0.35, 0.9],
                      amin=(ax, 0), pos=(-side * 150, 150), size=(190, 190))
        image(fire, "Icon", "icon_fire", WHITE, size=(110, 110))
        ammo = node(lay, "Ammo", amin=(ax, 0), pos=(-side * 150, 290), size=(200, 56))
        image(ammo, "Icon", "icon_reload", WHITE, amin=(0, 0.5), pos=(36, 0), size=(40, 40))
        ammo_text = text(ammo, "Value", "0", font=34, bold=True, align="MiddleLeft", amin=(0, 0.5),
                         pos=(120, 0), size=(120, 50))
        # Short enough that its knob stays below the top bar on a wide screen, where the canvas is
        # less than 720 units high.
        zoom = slider(lay, "ZoomSlider", 5, 30, 30, [cc("OnValueChangeinSlider")], vertical=True,
                      amin=(ax, 0.5), pos=(-side * 330 if side == 1 else 330, -20), size=(56, 300))
        text(zoom, "Caption", "ZOOM", font=20, color=DIM, bold=True, amin=(0.5, 0), pos=(0, -24),
             size=(120, 30))
        layouts[name] = (lay, fire, ammo_text, zoom)
    return hud, kills_text, score_text, layouts


def _pause(panels):
    p, frame = _panel_frame(panels, "Pause", "Paused", size=(760, 600))
    rows = node(frame, "Settings", amin=(0.5, 0.5), pos=(0, 20), size=(600, 380))
    for y, label, name, handler, lo, hi in ((150, "Sound", "SoundSlider", "OnSoundValueChnage", 0, 1),
                                            (80, "Sensitivity", "SenstivitySlider", "OnSenstivityValueChnage",
                                             0.05, 1)):
        text(rows, name + "Caption", label, font=26, color=DIM, align="MiddleLeft", amin=(0.5, 0.5),
             pos=(-170, y), size=(240, 50))
        slider(rows, name, lo, hi, 0.5, [cc(handler)], amin=(0.5, 0.5), pos=(130, y), size=(300, 36))
    _switch(rows, "Accelerometer", "Tilt aiming", "OnAccelerometerButn", 10)
    _switch(rows, "Gyro", "Gyroscope aiming", "OnGyroButn", -60)
    _switch(rows, "Gesture", "Pinch zoom", "OnGuestureButn", -130)
    bar = node(frame, "Buttons", amin=(0.5, 0), pos=(0, 70), size=(680, 80))
    _, show_options = options.options_page(p, frame)
    for x, name, call in ((-255, "Resume", cc("PauseFuntion")), (-85, "Restart", cc("RestartButtonFuntion")),
                          (85, "Home", cc("HomeButtonFuntion")), (255, "Options", show_options)):
        b = button(bar, name, name, [call], amin=(0.5, 0.5), pos=(x, 0), size=(160, 70))
        if name == "Resume":
            focus_start(p, b)
    return p


def _failed(panels):
    p, frame = _panel_frame(panels, "Failed", "Mission Failed", title_color=[0.95, 0.3, 0.25, 1],
                            size=(760, 420))
    reason = text(frame, "Reason", "", font=30, color=WHITE, amin=(0.5, 0.5), pos=(0, 20), size=(680, 140))
    bar = node(frame, "Buttons", amin=(0.5, 0), pos=(0, 70), size=(500, 80))
    restart = button(bar, "Restart", "Restart", [cc("RestartButtonFuntion")], amin=(0.5, 0.5), pos=(-120, 0),
                     size=(200, 70))
    button(bar, "Home", "Home", [cc("HomeButtonFuntion")], amin=(0.5, 0.5), pos=(120, 0), size=(200, 70))
    focus_start(p, restart)
    return p, reason


def _complete(panels):
    p, frame = _panel_frame(panels, "Complete", "Mission Complete", title_color=ACCENT, size=(760, 660))
    # The rows sit in the frame itself, and the time row is its second child (after the title):
    # a level without a countdown hides "the second child of the panel's second child". On screen
    # the time row comes last, so hiding it leaves no gap between the others.
    values = {}
    rows = (("Time", "Time", "icon_clock", 4), ("HeadShots", "Head shots", "icon_kill", 0),
            ("Score", "Score", "icon_kill", 1), ("Cash", "Cash", "icon_cash", 2), ("Jems", "Gems", "icon_gem", 3))
    for name, caption, icon, line in rows:
        row = node(frame, name + "Row", amin=(0.5, 0.5), pos=(0, 172 - line * 62), size=(600, 60))
        text(row, "Caption", caption, font=28, color=DIM, align="MiddleLeft", amin=(0, 0.5), pos=(150, 0),
             size=(260, 50))
        v = text(row, "Value", "0", font=30, bold=True, align="MiddleRight", amin=(1, 0.5), pos=(-150, 0),
                 size=(280, 50))
        image(v, "Icon", icon, WHITE, amin=(1, 0.5), pos=(30, 0), size=(36, 36))
        values[name] = v
    # Under the title, shown only when the result could not be saved (after the rows: the time row
    # stays the frame's second child).
    status = text(frame, "SaveStatus", "", font=20, color=[1.0, 0.45, 0.35, 1], bold=True, active=False,
                  amin=(0.5, 1), pos=(0, -105), size=(720, 44))
    bar = node(frame, "Buttons", amin=(0.5, 0), pos=(0, 70), size=(680, 80))
    button(bar, "Home", "Home", [cc("HomeButtonFuntion")], amin=(0.5, 0.5), pos=(-230, 0), size=(200, 70))
    button(bar, "Restart", "Restart", [cc("RestartButtonFuntion")], amin=(0.5, 0.5), pos=(0, 0), size=(200, 70))
    nxt = button(bar, "Next", "Next", [cc("NextFuntion")], color=ACCENT, amin=(0.5, 0.5), pos=(230, 0),
                 size=(200, 70))
    # Between the results and the bar; shown only once a kill has been recorded.
    replay = button(frame, "Replay", "Replay the kill", [listener(REPLAY_PATH, "KillReplay", "Play")],
                    active=False, amin=(0.5, 0.5), pos=(0, -148), size=(300, 56))
    assert replay.path == REPLAY_BUTTON_PATH
    values["SaveStatus"] = status
    focus_start(p, nxt)
    return p, values, nxt


def _statement(panels):
    p, frame = _panel_frame(panels, "Statement", "Mission", size=(820, 420))
    body = text(frame, "Text", "", font=32, amin=(0.5, 0.5), pos=(0, 20), size=(740, 180))
    go = button(frame, "Close", "Go", [listener(LM_PATH, "LevelManager", "CrossMissionStatementPanel"),
                                       listener(p.path, "ActiveSwitch", "Deactivate")],
                color=ACCENT, amin=(0.5, 0), pos=(0, 70), size=(220, 76))
    p.comp("ActiveSwitch")
    focus_start(p, go)
    return p, body


def _countdown(panels):
    p = stretch(panels, "Countdown", active=False)
    # Top right, clear of the top bar, the advert banner and the result panels' frames.
    box = image(p, "Box", "", [0, 0, 0, 0.45], amin=(1, 1), pos=(-135, -60), size=(240, 64))
    image(box, "Icon", "icon_clock", WHITE, amin=(0, 0.5), pos=(32, 0), size=(40, 40))
    minutes = text(box, "Minutes", "0 : ", font=34, bold=True, align="MiddleRight", amin=(0.5, 0.5),
                   pos=(-10, 0), size=(110, 50))
    seconds = text(box, "Seconds", "0", font=34, bold=True, align="MiddleLeft", amin=(0.5, 0.5), pos=(80, 0),
                   size=(70, 50))
    return p, minutes, seconds


def _readout(scope, player_path):
    """The ballistic readout through the scope (the player's option): range and wind boxes below the
    crosshair, clear of both hands' controls, and the hold-over marks the readout moves."""
    r = stretch(scope, "Readout")
    hold = image(r, "HoldMark", "readout_hold", ACCENT, active=False, size=(30, 30))
    drop = image(r, "DropMark", "", ACCENT, active=False, size=(24, 3))
    drift = image(r, "DriftMark", "", ACCENT, active=False, size=(3, 24))
    # Low in the lens, under the zoom slider's caption on either hand and between the fire buttons.
    panel = node(r, "Panel", active=False, amin=(0.5, 0), pos=(0, 100), size=(410, 64))
    boxes = {}
    for name, caption, ax, x in (("Range", "RANGE", 0, 90), ("Wind", "WIND", 1, -90)):
        box = image(panel, name, "", [0, 0, 0, 0.5], amin=(ax, 0.5), pos=(x, 0), size=(180, 64))
        text(box, "Caption", caption, font=16, color=DIM, bold=True, amin=(0.5, 1), pos=(0, -13), size=(160, 22))
        boxes[name] = box
    range_text = text(boxes["Range"], "Value", "---", font=28, bold=True, amin=(0.5, 0), pos=(0, 22),
                      size=(160, 36))
    arrow = image(boxes["Wind"], "Arrow", "readout_wind_arrow", WHITE, amin=(0, 0), pos=(22, 22), size=(28, 28))
    wind_text = text(boxes["Wind"], "Value", "", font=24, bold=True, align="MiddleLeft", amin=(0, 0),
                     pos=(102, 22), size=(124, 36))
    r.comp("BallisticReadout", m_Player=player_path, Panel=panel.path, RangeText=range_text.path,
           WindText=wind_text.path, WindArrow=arrow.path, HoldMark=hold.path, DropMark=drop.path,
           DriftMark=drift.path)
    return r


def _subtitles(root, readout_panel):
    """The captions line at the bottom of the screen, over the view and clear of the controls."""
    # The box grows up from its bottom edge by a line per caption; the holder is room for two at
    # the largest text. While the scope's readout shows, the box moves up above its panel (and
    # still ends left of the right hand's zoom caption, and right of the left hand's).
    holder = node(root, "Subtitles", amin=(0.5, 0), pos=(0, 76), size=(500, 120))
    box = image(holder, "Box", "", [0, 0, 0, 0.6], active=False, amin=(0, 0), amax=(1, 0), pivot=(0.5, 0),
                size=(0, 64))
    label = text(box, "Text", "", font=28, color=WHITE, amin=(0, 0), amax=(1, 1), size=(-24, -12))
    holder.comp("Subtitles", Box=box.path, Label=label.path, Clips=[c for c, _ in CAPTIONS],
                Captions=[t for _, t in CAPTIONS], MinGain=0.03, LineHeight=32, Padding=16,
                Avoid=readout_panel, AvoidRaise=124)
    return holder


def build_hud(player_path):
    """The Canvas root with CanvasControls wired; returns (canvas, marker holder path)."""
    root = canvas(CANVAS)
    scope = image(root, "ScopeOverlay", SCOPE_PICTURES[0], WHITE, active=False, amin=(0, 0), amax=(1, 1),
                  size=(0, 0))
    # The scope keeps its picture's shape on every screen: a round field of view, black beside it.
    scope.components[-1].update(m_aspect=SCOPE_ASPECT, m_borderColor=[0, 0, 0, 1])
    readout = _readout(scope, player_path)
    # The target markers follow their people over the view, under the panels: a paused game or a
    # result panel covers them like the rest of the world.
    markers = stretch(root, "Markers")
    panels = stretch(root, "Panels")
    hud, kills, score, layouts = _hud(panels)
    pause = _pause(panels)
    failed, reason = _failed(panels)
    complete, values, nxt = _complete(panels)
    statement, statement_text = _statement(panels)
    countdown, minutes, seconds = _countdown(panels)
    _subtitles(root, readout.find("Panel").path)
    fade = image(root, "Fade", "", [0, 0, 0, 1], active=False, amin=(0, 0), amax=(1, 1), size=(0, 0))

    rows = pause.find("Frame").find("Settings")
    r_lay, _, r_ammo, r_zoom = layouts["Right"]
    l_lay, _, l_ammo, l_zoom = layouts["Left"]
    root.comp(CC,
              BadgeCanvas=template_ref("templates/badge_popup.json"),
              m_Player=player_path,
              m_ZoomSlider=r_zoom.path, m_ZoomSlider2=l_zoom.path,
              m_shootButton=r_lay.find("FireButton").path,
              m_CrossImage=scope.path,
              m_Panels=[hud.path, pause.path, failed.path, complete.path, statement.path, countdown.path],
              m_FailedReason=reason.path,
              SpecialImageforFading=fade.path,
              m_ScoreText=score.path, m_BulletText=r_ammo.path, m_BulletText2=l_ammo.path,
              m_KillsText=kills.path, MissionStatement=statement_text.path,
              m_Minutes=minutes.path, m_Seconds=seconds.path,
              m_HeadShots=values["HeadShots"].path, m_Scores=values["Score"].path, m_Time=values["Time"].path,
              m_Cash=values["Cash"].path, m_Jems=values["Jems"].path, m_SaveStatus=values["SaveStatus"].path,
              m_Left=l_lay.path, m_Right=r_lay.path,
              Scopes=SCOPE_PICTURES,
              m_SoundSlider=rows.find("SoundSlider").path, m_SenstivitySlider=rows.find("SenstivitySlider").path,
              m_Accelerometer=rows.find("AccelerometerRow").find("Accelerometer").path,
              m_GyroControl=rows.find("GyroRow").find("Gyro").path,
              m_GestureControl=rows.find("GestureRow").find("Gesture").path,
              m_nextCompletepanel=nxt.path)
    root.comp("AppliedOptions")
    return root, markers.path


def badge_popup():
    """The badge popup template: a canvas over everything with the badge, its message and rewards."""
    root = canvas("BadgeCanvas", order=50)
    shade = image(root, "Shade", "", [0, 0, 0, 0.6], blocks=True, amin=(0, 0), amax=(1, 1), size=(0, 0))
    frame = image(shade, "Frame", "", PANEL, blocks=True, size=(700, 520))
    text(frame, "Title", "New Badge!", font=44, color=ACCENT, bold=True, amin=(0.5, 1), pos=(0, -50),
         size=(600, 70))
    badge = image(frame, "Badge", "badge_0", WHITE, amin=(0.5, 0.5), pos=(0, 70), size=(170, 170))
    status = text(frame, "Status", "", font=26, amin=(0.5, 0.5), pos=(0, -60), size=(620, 80))
    coins = text(frame, "Coins", "0", font=32, bold=True, align="MiddleLeft", amin=(0.5, 0.5), pos=(-60, -125),
                 size=(160, 50))
    image(coins, "Icon", "icon_cash", WHITE, amin=(0, 0.5), pos=(-30, 0), size=(40, 40))
    jems = text(frame, "Jems", "0", font=32, bold=True, align="MiddleLeft", amin=(0.5, 0.5), pos=(140, -125),
                size=(120, 50))
    image(jems, "Icon", "icon_gem", WHITE, amin=(0, 0.5), pos=(-30, 0), size=(40, 40))
    reward = root.comp("BadgeReward", Badge=badge.path, badgesImages=[f"badge_{i}" for i in range(5)],
                       Status=status.path, Coins=coins.path, Jems=jems.path,
                       BadgesName=["Rookie Marksman Badge", "Sharpshooter Badge", "Eagle Eye Badge",
                                   "Ghost Sniper Badge", "Legend Badge"])
    button(frame, "Collect", "Collect", [{"target": {"path": "BadgeCanvas", "component": "BadgeReward"},
                                          "method": "DestroyObject", "argument": "Object",
                                          "objectArgument": "BadgeCanvas"}],
           color=ACCENT, amin=(0.5, 0), pos=(0, 60), size=(240, 76))
    del reward
    return root
