"""The timed rewards (panel 10): seven cards, day 1 to day 7, collected through TimeRewardTest."""
import rules
from ui import DIM, WHITE, image, listener, node, text

from .builder import TIME_REWARD, titled_frame, overlay_page, close_button

INDEX = 10
LAYER = 2  # an overlay


def build(panels, m):
    """10: seven reward cards in a row, day 1 to day 7; each card's button collects its reward."""
    p = overlay_page(panels, "RewardPanel")
    frame = titled_frame(p, "DAILY REWARDS", size=(1060, 460))
    text(frame, "Hint", "Each wait is a day longer than the one before: 1 day for the second reward, 2 for the "
         "third, up to 6 for the last. After a long absence, several open one after another.", font=20,
         color=DIM, amin=(0.5, 1), pos=(0, -108), size=(940, 56))
    close_button(frame)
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
