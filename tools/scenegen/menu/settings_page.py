"""The settings page (panel 6) and its options page."""
import options
from ui import button, node

from .builder import CARD, titled_frame, setting_slider, switch_row, overlay_page, close_button

INDEX = 6
LAYER = 2  # an overlay


def build(panels, menu):
    """6: sound, sensitivity, graphics quality, the layout and the three control-scheme switches; its
    Options control opens the options page in its place."""
    p = overlay_page(panels, "SettingsPanel")
    frame = titled_frame(p, "SETTINGS", size=(780, 560), pos=(0, -30))
    rows = node(frame, "Rows", amin=(0.5, 1), pos=(0, -290), size=(700, 450))
    sound = setting_slider(rows, "Sound", "Sound", 0, 1, 1, "OnSoundValueChnage", -30)
    sens = setting_slider(rows, "Senstivity", "Sensitivity", 0.05, 1, 0.3, "OnSenstivityValueChnage", -94)
    graphics = setting_slider(rows, "Graphics", "Graphics", 0, 2, 2, "OnGraphicsValueChnage", -158, whole=True,
                               ends=("Low", "High"))
    controls = setting_slider(rows, "Controls", "Fire button", 0, 1, 1, "OnControlValueChnage", -222,
                               whole=True, ends=("Left", "Right"))
    acc = switch_row(rows, "Accelerometer", "Tilt aiming", "icon_tilt", "OnAccelerometerButn", -286)
    gyro = switch_row(rows, "Gyro", "Gyroscope aiming", "icon_gyro", "OnGyroButn", -350)
    gesture = switch_row(rows, "Gesture", "Pinch zoom", "icon_pinch", "OnGuestureButn", -414)
    close_button(frame)
    _, show_options = options.options_page(p, frame, frame_color=CARD)
    button(frame, "Options", "OPTIONS", [show_options], font=20, amin=(0, 1), pos=(96, -46), size=(150, 52))
    menu.fields.update(m_Sound=sound.path, m_Senstivity=sens.path, m_Graphics=graphics.path,
                       m_Controls=controls.path, m_Accelerometer=acc.path, m_GyroControl=gyro.path,
                       m_GestureControl=gesture.path)
    return p
