"""The menu's record, rewards, consent, sharing, effects and online services: the status panel (5)
with its record rows, badge shelf and rank line; the timed-reward panel (10) with its seven icons and
the TimeRewardTest beside the panels; the store's offers (rewarded video, gem exchange, daily rewards);
the privacy dialog over everything; the online services' object that survives scene loads; the shine
and pulse effects on the main buttons and the reward icons.

menu.py calls install() before it builds the panels and finish() once they are built.
"""
import menu
import rules
from scene import Obj
from ui import ACCENT, DIM, WHITE, button, image, listener, node, stretch, text

TIME_REWARD = "MenuCanvas/TimeReward"
PRIVACY = "MenuCanvas/PrivacyDialog"
SHARE = "MenuCanvas/Share"
BADGE_NAMES = ["TRAINEE", "BEGINNER", "PROFESSIONAL", "EXPERT", "MASTER"]
BADGE_RULES = ["Training done"] + [f"{b['missions']} missions" for b in rules.BADGES[1:]]


def _row(parent, name, caption, y, icon):
    row = image(parent, name + "Row", "", menu.ROW, amin=(0.5, 1), pos=(0, y), size=(420, 50))
    image(row, "Icon", icon, DIM, amin=(0, 0.5), pos=(30, 0), size=(32, 32))
    text(row, "Caption", caption, font=24, color=DIM, align="MiddleLeft", amin=(0, 0.5), pos=(175, 0),
         size=(240, 44))
    return text(row, "Value", "0", font=28, color=WHITE, bold=True, align="MiddleRight", amin=(1, 0.5),
                pos=(-90, 0), size=(160, 44))


def status_panel(panels, m):
    """5: the record rows on the left, the current badge, the rank line and the share button on the
    right, the five badges along the bottom."""
    p = stretch(panels, "StatusPanel", active=False)
    menu._back(p)
    # 540 high: it fits under the top bar on a wide phone too, where the canvas is 644 units high.
    frame = menu._frame(p, "RECORD", size=(960, 540), pos=(0, -36))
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
    rank = text(side, "Rank", "", font=28, color=menu.GOLD, bold=True, amin=(0.5, 0), pos=(0, 18),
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


def reward_panel(panels, m):
    """10: seven reward cards in a row, day 1 to day 7; each card's button collects its reward."""
    p = stretch(panels, "RewardPanel", active=False)
    image(p, "Shade", "", [0, 0, 0, 0.55], blocks=True, amin=(0, 0), amax=(1, 1), size=(0, 0))
    frame = menu._frame(p, "DAILY REWARDS", size=(1060, 460))
    text(frame, "Hint", "Come back every day: each reward opens a day after the one before.", font=22,
         color=DIM, amin=(0.5, 1), pos=(0, -100), size=(900, 36))
    button(frame, "Close", "", [menu.mmm("BackButton")], picture="icon_close", pressed="icon_close",
           disabled="icon_close", amin=(1, 1), pos=(-40, -46), size=(56, 56))
    icons = node(frame, "Icons", amin=(0.5, 0), pos=(0, 160), size=(1000, 230))
    paths = []
    for i, cash in enumerate(rules.TIMED_REWARD_CASH):
        icon = node(icons, f"Reward{i}", amin=(0.5, 0.5), pos=(-426 + i * 142, 0), size=(128, 210))
        icon.comp("Image", m_picture="button_rect", m_color=[0.95, 0.62, 0.12, 1], m_raycastTarget=True)
        icon.comp("Button", m_interactable=False, m_normalPicture="button_rect",
                  m_pressedPicture="button_rect_pressed", m_disabledPicture="button_rect_disabled",
                  m_onClick=[listener(TIME_REWARD, "TimeRewardTest", "OnclickButnReward", i)])
        icon.comp("ShiningItem", shiningTime=1.4, width=0.25, Min=-0.3, Max=1.3)
        # The first child is the label the rewards write "Collect" or "Collected" into.
        text(icon, "Label", "Locked", font=20, color=WHITE, bold=True, amin=(0.5, 0), pos=(0, 24), size=(120, 32))
        text(icon, "Day", f"DAY {i + 1}", font=22, color=WHITE, bold=True, amin=(0.5, 1), pos=(0, -24),
             size=(120, 32))
        coin = image(icon, "Cash", "icon_cash", WHITE, amin=(0.5, 0.5), pos=(0, 22), size=(56, 56))
        coin.comp("GrowAndShrink", approachSpeed=0.25, growthBound=1.12, shrinkBound=0.92, currentRatio=1.0)
        text(icon, "Amount", str(cash), font=28, color=WHITE, bold=True, amin=(0.5, 0.5), pos=(0, -30),
             size=(120, 36))
        paths.append(icon.path)
    m.reward_icons = paths
    m.reward_panel = p
    return p


def store_panel(panels, m):
    """7: free cash for a video, gems for cash, and the daily rewards."""
    p = stretch(panels, "StorePanel", active=False)
    image(p, "Shade", "", [0, 0, 0, 0.55], blocks=True, amin=(0, 0), amax=(1, 1), size=(0, 0))
    frame = menu._frame(p, "STORE", size=(900, 460))
    button(frame, "Close", "", [menu.mmm("BackButton")], picture="icon_close", pressed="icon_close",
           disabled="icon_close", amin=(1, 1), pos=(-40, -46), size=(56, 56))
    offers = node(frame, "Offers", amin=(0.5, 0.5), pos=(0, -30), size=(840, 280))
    for i, (name, icon, title, detail, method, argument) in enumerate((
            ("Video", "icon_play", "FREE CASH", f"Watch a video: +{rules.VIDEO_CASH}", "WatchAds", None),
            ("Exchange", "icon_gem", "EXCHANGE", f"{rules.EXCHANGE['gems']} gems for {rules.EXCHANGE['cash']} cash", "jemsExchangeOffer", None),
            ("Daily", "icon_clock", "DAILY", "Seven days of rewards", "OpenSpecificPanel", 10))):
        card = image(offers, name, "", menu.ROW, amin=(0.5, 0.5), pos=(-280 + i * 280, 0), size=(250, 270))
        image(card, "Icon", icon, WHITE, amin=(0.5, 1), pos=(0, -62), size=(76, 76))
        text(card, "Title", title, font=28, color=WHITE, bold=True, amin=(0.5, 0.5), pos=(0, 0), size=(230, 40))
        text(card, "Detail", detail, font=19, color=DIM, amin=(0.5, 0.5), pos=(0, -36), size=(236, 30))
        button(card, "Button", "GET" if i < 2 else "OPEN", [menu.mmm(method, argument)], color=ACCENT, font=24,
               amin=(0.5, 0), pos=(0, 44), size=(170, 58))
    return p


def privacy_dialog(root):
    """The privacy notice, over every panel until the player accepts it."""
    d = stretch(root, "PrivacyDialog")
    d.comp("PrivacyPolicyDailog")
    image(d, "Shade", "", [0, 0, 0, 0.72], blocks=True, amin=(0, 0), amax=(1, 1), size=(0, 0))
    frame = menu._frame(d, "YOUR PRIVACY", size=(760, 440), pos=(0, 0))
    text(frame, "Body", "This game shows adverts and keeps your progress on this device. Adverts may use an "
         "identifier of your device. Please read our privacy policy and accept it to play.", font=24,
         color=DIM, amin=(0.5, 1), pos=(0, -170), size=(660, 150))
    dialog = lambda method: [listener(PRIVACY, "PrivacyPolicyDailog", method)]  # noqa: E731
    button(frame, "Policy", "PRIVACY POLICY", dialog("PrivacyPolicyBtn"), font=22, amin=(0.5, 0), pos=(-170, 120),
           size=(280, 56))
    button(frame, "Terms", "TERMS", dialog("TermAndConditionBtn"), font=22, amin=(0.5, 0), pos=(170, 120),
           size=(280, 56))
    button(frame, "Accept", "ACCEPT", dialog("PrivacyAcceptedButton"), color=ACCENT, font=30, amin=(0.5, 0),
           pos=(0, 40), size=(320, 66))
    return d


def install():
    menu.PANEL_BUILDERS[5] = status_panel
    menu.PANEL_BUILDERS[7] = store_panel
    menu.PANEL_BUILDERS[10] = reward_panel


def finish(root, m, panels):
    """Adds what sits beside the panels; returns the scene's extra root objects (placed first, so the
    online services are up before the menu starts)."""
    reward = node(root, "TimeReward")
    reward.comp("TimeRewardTest", rewardPanel=m.reward_panel.path, rewardIcon=m.reward_icons,
                totalCashText=m.fields.get("TotalCash"), CoinsttoGiveOnclick=300)
    share = node(root, "Share")
    share.comp("NativeShareScript")
    privacy_dialog(root)
    # The shine on the play button and a slow breath on the home screen's main buttons.
    home = panels[2]
    play = home.find("Modes").find("Play")
    play.comp("ShiningItem", shiningTime=1.2, width=0.18, Min=-0.2, Max=1.2)
    play.comp("GrowAndShrink", approachSpeed=0.05, growthBound=1.04, shrinkBound=0.98, currentRatio=1.0)
    for name in ("Training", "Endless"):
        home.find("Modes").find(name).comp("ShiningItem", shiningTime=1.6, width=0.15, Min=-0.2, Max=1.2)
    services = Obj("GameServices")
    services.comp("PlayGamesCode")
    return [services]
