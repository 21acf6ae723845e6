"""The store (panel 7): free cash for a video, the gem exchange and the daily rewards."""
import rules
from ui import ACCENT, DIM, WHITE, button, image, node, text

from . import rewards_page
from .builder import ROW, mmm, titled_frame, overlay_page, close_button

INDEX = 7
LAYER = 2  # an overlay


def build(panels, m):
    """7: free cash for a video, gems for cash, and the daily rewards."""
    p = overlay_page(panels, "StorePanel")
    frame = titled_frame(p, "STORE", size=(900, 460))
    close_button(frame)
    offers = node(frame, "Offers", amin=(0.5, 0.5), pos=(0, -30), size=(840, 280))
    for i, (name, icon, title, detail, method, argument) in enumerate((
            ("Video", "icon_play", "FREE CASH", f"Watch a video: +{rules.VIDEO_CASH}", "WatchAds", None),
            ("Exchange", "icon_gem", "EXCHANGE", f"{rules.EXCHANGE['gems']} gems for {rules.EXCHANGE['cash']} cash", "jemsExchangeOffer", None),
            ("Daily", "icon_clock", "DAILY", "Seven days of rewards", "OpenSpecificPanel", rewards_page.INDEX))):
        card = image(offers, name, "", ROW, amin=(0.5, 0.5), pos=(-280 + i * 280, 0), size=(250, 270))
        image(card, "Icon", icon, WHITE, amin=(0.5, 1), pos=(0, -62), size=(76, 76))
        text(card, "Title", title, font=28, color=WHITE, bold=True, amin=(0.5, 0.5), pos=(0, 0), size=(230, 40))
        text(card, "Detail", detail, font=19, color=DIM, amin=(0.5, 0.5), pos=(0, -36), size=(236, 30))
        button(card, "Button", "GET" if i < 2 else "OPEN", [mmm(method, argument)], color=ACCENT, font=24,
               amin=(0.5, 0), pos=(0, 44), size=(170, 58))
    return p
