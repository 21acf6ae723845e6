"""UI widget builders on top of scene.Obj: every widget has a RectTransform.

Positions and sizes are canvas units of the 1280x720 reference layout. Colours are [r, g, b, a].
"""
from scene import Obj

UI_LAYER = 5

WHITE = [1, 1, 1, 1]
BLACK = [0, 0, 0, 1]
PANEL = [0.06, 0.08, 0.1, 0.86]
ACCENT = [0.95, 0.62, 0.12, 1]
DIM = [0.75, 0.8, 0.85, 1]


def rect(o, amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    amax = amin if amax is None else amax
    o.comp("RectTransform", m_anchorMin=list(amin), m_anchorMax=list(amax), m_anchoredPosition=list(pos),
           m_sizeDelta=list(size), m_pivot=list(pivot))
    return o


def node(parent, name, active=True, **r):
    o = parent.add(Obj(name, layer=UI_LAYER, active=active))
    rect(o, **r)
    return o


def stretch(parent, name, active=True, margin=0):
    return node(parent, name, active, amin=(0, 0), amax=(1, 1), size=(-2 * margin, -2 * margin))


def canvas(name, order=0):
    c = Obj(name, layer=UI_LAYER)
    c.comp("Canvas", m_referenceResolution=[1280, 720], m_matchWidthOrHeight=0.5, m_sortingOrder=order)
    rect(c, amin=(0, 0), amax=(1, 1), size=(0, 0))
    return c


def text(parent, name, txt, font=28, color=WHITE, align="MiddleCenter", bold=False, active=True, **r):
    o = node(parent, name, active, **r)
    o.comp("Text", m_text=txt, m_fontSize=font, m_color=color, m_alignment=align, m_bold=bold)
    return o


def image(parent, name, picture="", color=WHITE, blocks=False, active=True, **r):
    o = node(parent, name, active, **r)
    o.comp("Image", m_picture=picture, m_color=color, m_raycastTarget=blocks)
    return o


def listener(target_path, component, method, argument=None):
    """A persistent call made by a control: component `component` on the object at `target_path`."""
    l = {"target": {"path": target_path, "component": component}, "method": method}
    if argument is None:
        return l
    if isinstance(argument, bool):
        l.update(argument="Bool", boolArgument=argument)
    elif isinstance(argument, int):
        l.update(argument="Int", intArgument=argument)
    elif isinstance(argument, float):
        l.update(argument="Float", floatArgument=argument)
    else:
        l.update(argument="Text", textArgument=str(argument))
    return l


def button(parent, name, label="", on_click=(), picture="button_rect", pressed="button_rect_pressed",
           disabled="button_rect_disabled", color=WHITE, font=26, label_color=None, active=True, **r):
    o = node(parent, name, active, **r)
    o.comp("Image", m_picture=picture, m_color=color, m_raycastTarget=True)
    o.comp("Button", m_normalPicture=picture, m_pressedPicture=pressed, m_disabledPicture=disabled,
           m_onClick=list(on_click))
    if label:
        # Dark lettering on the light default button, white on coloured ones.
        if label_color is None:
            label_color = [0.13, 0.16, 0.2, 1] if color == WHITE else WHITE
        text(o, "Label", label, font=font, color=label_color, bold=True, amin=(0, 0), amax=(1, 1), size=(0, 0))
    return o


def slider(parent, name, lo, hi, value, on_change=(), whole=False, vertical=False, active=True, **r):
    o = node(parent, name, active, **r)
    image(o, "Background", "", [0.1, 0.12, 0.15, 0.8], amin=(0, 0), amax=(1, 1), size=(0, 0))
    area = stretch(o, "Fill Area")
    fill = image(area, "Fill", "", [ACCENT[0], ACCENT[1], ACCENT[2], 0.45], amin=(0, 0), amax=(0, 1) if not vertical else (1, 0), size=(0, 0),
                 pivot=(0, 0))
    handle_area = stretch(o, "Handle Slide Area")
    handle = image(handle_area, "Handle", "button_round", WHITE, size=(44, 44))
    o.comp("Slider", m_minValue=lo, m_maxValue=hi, m_value=value, m_wholeNumbers=whole,
           m_direction="BottomToTop" if vertical else "LeftToRight",
           m_fillRect=fill.path, m_handleRect=handle.path, m_onValueChanged=list(on_change))
    return o


def focus_start(page, control):
    """The control the game controller's focus starts on when `page` (a menu page or a play scene's
    panel) comes up."""
    page.comp("FocusStart", control=control.path)
