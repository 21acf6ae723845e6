"""What sits beside the pages of the menu: the timed rewards' component, the share sheet's object, the
privacy dialog over everything and the online services' object that survives scene loads."""
import rules
from scene import Obj
from ui import ACCENT, DIM, button, image, listener, node, stretch, text, focus_start

from .builder import PRIVACY, titled_frame


def privacy_dialog(root):
    """The privacy notice, over every panel until the player accepts it."""
    d = stretch(root, "PrivacyDialog")
    d.comp("PrivacyPolicyDailog")
    image(d, "Shade", "", [0, 0, 0, 0.72], blocks=True, amin=(0, 0), amax=(1, 1), size=(0, 0))
    frame = titled_frame(d, "YOUR PRIVACY", size=(760, 440), pos=(0, 0))
    text(frame, "Body", "This game shows adverts and keeps your progress on this device. Adverts may use an "
         "identifier of your device. Please read our privacy policy and accept it to play.", font=24,
         color=DIM, amin=(0.5, 1), pos=(0, -170), size=(660, 150))
    dialog = lambda method: [listener(PRIVACY, "PrivacyPolicyDailog", method)]  # noqa: E731
    button(frame, "Policy", "PRIVACY POLICY", dialog("PrivacyPolicyBtn"), font=22, amin=(0.5, 0), pos=(-170, 120),
           size=(280, 56))
    button(frame, "Terms", "TERMS", dialog("TermAndConditionBtn"), font=22, amin=(0.5, 0), pos=(170, 120),
           size=(280, 56))
    accept = button(frame, "Accept", "ACCEPT", dialog("PrivacyAcceptedButton"), color=ACCENT, font=30,
                    amin=(0.5, 0), pos=(0, 40), size=(320, 66))
    focus_start(d, accept)
    return d


def finish(root, m):
    """Adds what sits beside the panels; returns the scene's extra root objects (placed first, so the
    online services are up before the menu starts)."""
    reward = node(root, "TimeReward")
    reward.comp("TimeRewardTest", rewardPanel=m.reward_panel.path, rewardIcon=m.reward_icons,
                totalCashText=m.fields.get("TotalCash"), CoinsttoGiveOnclick=rules.TIMED_REWARD_CASH[0])
    share = node(root, "Share")
    share.comp("NativeShareScript")
    privacy_dialog(root)
    services = Obj("GameServices")
    services.comp("PlayGamesCode")
    return [services]
