"""The options page shared by the menu's settings panel and the level's pause panel.

Each row shows one of the player's options (game/state/GameOptions): its caption and its chosen entry,
and two arrows that step through the entries. The captions and entry labels come from the game's
options table when the row is shown; the rows here only name the saved keys, in the table's order.
A panel that hosts the page carries OptionsPages, which switches between the panel's own page and
this one.
"""
from ui import ACCENT, DIM, PANEL, WHITE, button, image, listener, node, text

# The saved keys of the options, in the order of the game's table (a content test checks both agree).
OPTION_KEYS = ["OptKillCam", "OptReadout", "OptZoomSensitivity", "OptInvertLook", "OptMarkerPalette",
               "OptReduceFlashes", "OptTextSize", "OptSubtitles", "OptFrameCap", "OptRenderScale"]

ROW = [1, 1, 1, 0.05]
# Below the middle, clear of the countdown box in the top right corner on every screen shape.
SIZE = (1120, 520)


def _row(parent, key, x, y):
    row = image(parent, key, "", ROW, pos=(x, y), size=(530, 64))
    caption = text(row, "Caption", "", font=24, color=WHITE, align="MiddleLeft", amin=(0, 0.5), pos=(137, 0),
                   size=(250, 50))
    value = text(row, "Value", "", font=22, color=ACCENT, bold=True, amin=(1, 0.5), pos=(-130, 0), size=(150, 50))
    button(row, "Previous", "", [listener(row.path, "OptionRow", "Previous")], picture="icon_arrow_left",
           pressed="icon_arrow_left", disabled="icon_arrow_left", amin=(1, 0.5), pos=(-230, 0), size=(48, 48))
    button(row, "Next", "", [listener(row.path, "OptionRow", "Next")], picture="icon_arrow_right",
           pressed="icon_arrow_right", disabled="icon_arrow_right", amin=(1, 0.5), pos=(-30, 0), size=(48, 48))
    row.comp("OptionRow", m_Key=key, m_Caption=caption.path, m_Value=value.path)
    return row


def options_page(panel, main_page, frame_color=PANEL, title_font=40):
    """Adds the options page to `panel` beside its own page `main_page`; returns (page, the Options
    control's listener) for the main page's button that opens it."""
    page = image(panel, "Options", "", frame_color, blocks=True, active=False, pos=(0, -40), size=SIZE)
    image(page, "TitleStrip", "", [ACCENT[0], ACCENT[1], ACCENT[2], 0.9], amin=(0.5, 1), pos=(0, -3),
          size=(SIZE[0], 6))
    text(page, "Title", "OPTIONS", font=title_font, color=WHITE, bold=True, amin=(0.5, 1), pos=(0, -48),
         size=(600, 60))
    button(page, "Back", "", [listener(panel.path, "OptionsPages", "ShowMain")], picture="icon_back",
           pressed="icon_back", disabled="icon_back", amin=(0, 1), pos=(48, -46), size=(60, 60))
    rows = node(page, "Rows", amin=(0.5, 1), pos=(0, -300), size=(1080, 420))
    half = (len(OPTION_KEYS) + 1) // 2
    for i, key in enumerate(OPTION_KEYS):
        column, line = divmod(i, half)
        _row(rows, key, -272 + column * 544, 170 - line * 80)
    panel.comp("OptionsPages", m_Main=main_page.path, m_Options=page.path)
    return page, listener(panel.path, "OptionsPages", "ShowOptions")
