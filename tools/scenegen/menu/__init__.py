"""The menu scene (scene 0): MainMenuManager on the MenuCanvas root, every page by its index in the
manager's m_panels, and the eight rifle models of the shop under GunsObject in front of the camera.

One module per page (name_page, home_page, missions_page, rifle_page, record_page, settings_page,
store_page, quit_page, rewards_page, and top_bar beside them), each with
    INDEX   its index in m_panels (the C++ page of the same index gives its back step and focus),
    LAYER   0 a page, 1 the bar over the pages, 2 an overlay, 3 the topmost overlay: the pages are
            drawn by layer, then by index, back to front,
    build(panels, menu) -> the page's object; it puts the references it owns into menu.fields (the
            MainMenuManager's scene fields).
Every module of this package that defines INDEX is a page: adding a page is adding its module.
builder holds what pages share; beside the objects next to the pages.
"""
import importlib
import pkgutil

import rules
from scene import Obj
from ui import WHITE, canvas, image, stretch

from . import beside, rifle_page
from .builder import CANVAS, MMM, Menu

_NOT_PAGES = ("builder", "beside")


def pages():
    """The page modules, in drawing order."""
    found = []
    for info in pkgutil.iter_modules(__path__):
        if info.name in _NOT_PAGES:
            continue
        module = importlib.import_module(f"{__name__}.{info.name}")
        for name in ("INDEX", "LAYER", "build"):
            if not hasattr(module, name):
                raise SystemExit(f"menu page {info.name}: has no {name}")
        found.append(module)
    indices = [m.INDEX for m in found]
    if len(set(indices)) != len(indices):
        raise SystemExit(f"menu pages: two pages share an index ({sorted(indices)})")
    return sorted(found, key=lambda m: (m.LAYER, m.INDEX))


def build_menu():
    cam = Obj("Main Camera", tag="MainCamera", pos=rifle_page.CAMERA_POS)
    cam.comp("Camera", fieldOfView=30.0, clearFlags="SolidColor", backgroundColor=[0.055, 0.07, 0.095, 1],
             nearClipPlane=0.05, farClipPlane=50.0)
    cam.comp("AudioListener")
    sun = Obj("Light", rot=(40, -30, 0))
    sun.comp("Light", lightType="Directional", intensity=1.25, shadows=False)
    fill = Obj("Fill Light", rot=(-10, 150, 0))
    fill.comp("Light", lightType="Directional", intensity=0.45, color=[0.6, 0.75, 1.0, 1], shadows=False)
    guns = rifle_page.rifle_stand()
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
    for page in pages():
        panels[page.INDEX] = page.build(panels_root, menu)
    fields = dict(
        m_panels=[panels[i].path if i in panels else None for i in range(max(panels) + 1)],
        GunsObject=guns.path,
        GunsPrices=rules.RIFLE_PRICES,
        GunsUpgradesPrice=rules.UPGRADE_BASE_PRICES,
        img1=img1.path,
        img2=img2.path,
    )
    extra = beside.finish(root, menu)
    fields.update(menu.fields)
    root.comp(MMM, **fields)
    return extra + [cam, sun, fill, wall, guns, root]
