"""What every page of the menu shares: the menu's root and the MainMenuManager's fields being gathered,
the listener of a manager method, the colours, and the pieces pages are made of (a titled frame, the
back arrow, icon buttons, meters, setting rows and switches)."""
from ui import ACCENT, DIM, WHITE, button, image, listener, slider, stretch, text

CANVAS = "MenuCanvas"
MMM = "MainMenuManager"
# The objects beside the pages that page controls call.
TIME_REWARD = "MenuCanvas/TimeReward"
PRIVACY = "MenuCanvas/PrivacyDialog"
SHARE = "MenuCanvas/Share"

GOLD = [1.0, 0.78, 0.25, 1]
GEM = [0.45, 0.88, 1.0, 1]
GREEN = [0.3, 0.78, 0.42, 1]
RED = [0.9, 0.3, 0.25, 1]
CARD = [0.07, 0.09, 0.12, 0.92]
ROW = [1, 1, 1, 0.05]


def mmm(method, argument=None):
    return listener(CANVAS, MMM, method, argument)


class Menu:
    """What the page builders share: the manager's fields being gathered, and what a page leaves
    for the objects beside the pages (the timed rewards' icons and panel)."""

    def __init__(self, root):
        self.root = root
        self.fields = {}
        self.reward_icons = []
        self.reward_panel = None


def titled_frame(panel, title, size=(820, 520), pos=(0, -20)):
    """A centred card with a title strip; returns the card."""
    frame = image(panel, "Frame", "", CARD, blocks=True, pos=pos, size=size)
    image(frame, "TitleStrip", "", [ACCENT[0], ACCENT[1], ACCENT[2], 0.9], amin=(0.5, 1), pos=(0, -3),
          size=(size[0], 6))
    text(frame, "Title", title, font=40, color=WHITE, bold=True, amin=(0.5, 1), pos=(0, -48),
         size=(size[0] - 60, 60))
    return frame


def back_arrow(panel, y=-112):
    """The back arrow under the top bar, on the left."""
    b = button(panel, "Back", "", [mmm("BackButton")], picture="icon_back", pressed="icon_back",
               disabled="icon_back", amin=(0, 1), pos=(64, y), size=(76, 76))
    return b


def icon_button(parent, name, icon, caption, on_click, pos, size=118, color=WHITE):
    b = button(parent, name, "", on_click, picture="button_round", pressed="button_round_pressed",
               disabled="button_round_disabled", color=[0.16, 0.2, 0.26, 0.95], amin=(0.5, 0.5), pos=pos,
               size=(size, size))
    image(b, "Icon", icon, color, size=(size * 0.52, size * 0.52), pos=(0, 4))
    text(parent, name + "Caption", caption, font=20, color=DIM, bold=True, amin=(0.5, 0.5),
         pos=(pos[0], pos[1] - size * 0.5 - 18), size=(170, 30))
    return b


def meter(parent, name, lo, hi, **r):
    """A slider that only shows a value (levels, the scope on show): a slim handle, no finger."""
    s = slider(parent, name, lo, hi, lo, whole=True, **r)
    s.components[-1]["m_interactable"] = False
    handle = s.find("Handle Slide Area").find("Handle")
    handle.components[0]["m_sizeDelta"] = [14, 28]
    handle.components[1]["m_picture"] = ""
    handle.components[1]["m_color"] = [1, 1, 1, 0.95]
    return s


def setting_slider(rows, name, caption, lo, hi, value, handler, y, whole=False, ends=None):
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


def switch_row(rows, name, caption, picture, handler, y):
    row = image(rows, name + "Row", "", ROW, amin=(0.5, 1), pos=(0, y), size=(700, 58))
    image(row, "Picture", picture, DIM, amin=(0, 0.5), pos=(40, 0), size=(44, 44))
    text(row, "Caption", caption, font=26, color=WHITE, align="MiddleLeft", amin=(0, 0.5), pos=(220, 0),
         size=(300, 50))
    return button(row, name, "", [mmm(handler)], picture="switch_off", pressed="switch_on", disabled="switch_off",
                  amin=(1, 0.5), pos=(-80, 0), size=(112, 56))


def overlay_page(panels, name, shade=0.55):
    """An overlay page: hidden at first, its shade over the page under it blocking that page's controls."""
    p = stretch(panels, name, active=False)
    image(p, "Shade", "", [0, 0, 0, shade], blocks=True, amin=(0, 0), amax=(1, 1), size=(0, 0))
    return p


def close_button(frame):
    """The cross in a frame's top right corner: the back step."""
    return button(frame, "Close", "", [mmm("BackButton")], picture="icon_close", pressed="icon_close",
                  disabled="icon_close", amin=(1, 1), pos=(-40, -46), size=(56, 56))
