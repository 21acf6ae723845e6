"""The menu scene. Until the menu's own components exist it offers the three play modes and sets
the saved mission index through a small launcher."""
from scene import Obj
from ui import ACCENT, DIM, WHITE, button, canvas, image, listener, node, text


def build_menu():
    cam = Obj("Main Camera", tag="MainCamera", pos=(0, 1.6, -6))
    cam.comp("Camera", fieldOfView=50.0, clearFlags="Skybox")
    cam.comp("AudioListener")
    root = canvas("MenuCanvas")
    launcher = root.comp("SceneLauncher")
    del launcher
    image(root, "Backdrop", "", [0.05, 0.07, 0.1, 0.55], amin=(0, 0), amax=(1, 1), size=(0, 0))
    text(root, "Title", "SNIPER", font=96, color=ACCENT, bold=True, amin=(0.5, 1), pos=(0, -130), size=(900, 130))
    text(root, "Subtitle", "Pick the right target. One shot.", font=30, color=DIM, amin=(0.5, 1), pos=(0, -220),
         size=(900, 50))
    col = node(root, "Modes", amin=(0.5, 0.5), pos=(0, -60), size=(420, 330))
    for i, (label, method) in enumerate((("Training", "PlayTraining"), ("Missions", "PlayMissions"),
                                         ("Endless", "PlayEndless"))):
        button(col, label, label, [listener("MenuCanvas", "SceneLauncher", method)], font=34,
               color=ACCENT if i == 1 else WHITE, amin=(0.5, 1), pos=(0, -55 - i * 110), size=(380, 90))
    return [cam, root]
