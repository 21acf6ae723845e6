"""The referee of a play scene (LevelManager with one record per mission index), the target
marker factory and its marker template."""
import missions as _story
import rules
from scene import Obj, template_ref
from ui import WHITE, canvas, image, node

MISSIONS = rules.MISSION_COUNT

# Missions of the town: (statement, targets, target based, countdown seconds or 0), from the one
# table of the missions (tools/scenegen/missions.py) that the scene and the menu both read.
MISSION_PLAN = [(m["statement"], m["count"], m.get("target_based", True), m["clock"]) for m in _story.MISSIONS]
# The menu card's picture of each mission: the view from its vantage point, drawn by
# tools/missioncards.py into assets/pictures (loaded by name at start).
MISSION_PICTURES = [f"mission_card_{n}" for n in range(1, MISSIONS + 1)]


def mission_records(missions_root_path=None):
    """One record per mission index 0-19. With a missions root (the mission scene), each record
    names its own player position and people groups; elsewhere the records only carry rules."""
    records = []
    for i, (statement, targets, target_based, seconds) in enumerate(MISSION_PLAN):
        r = {"IsTargetBased": target_based, "NumberofTargets": targets, "IsTimmer": seconds > 0,
             "TimmerNumber": seconds, "MissionStatement": statement}
        if missions_root_path:
            base = f"{missions_root_path}/Mission {i + 1}"
            r.update(PlayerPos=f"{base}/PlayerPos", PedestrainsObj=f"{base}/Pedestrians",
                     TargetsObj=f"{base}/Targets")
        records.append(r)
    return records


def training_records():
    """Training is won by five kills whatever the record says; no countdown."""
    return [{"IsTargetBased": False, "NumberofTargets": 5, "IsTimmer": False, "TimmerNumber": 0,
             "MissionStatement": "Kill Total 5 Target in order to Complete Training"} for _ in range(MISSIONS)]


def endless_records():
    return [{"IsTargetBased": False, "NumberofTargets": 0, "IsTimmer": False, "TimmerNumber": 0,
             "MissionStatement": "Endless Mode"} for _ in range(MISSIONS)]


def level_manager(records, canvas_path, player_path, loadout_path, action_camera_path, action_cam=False):
    lm = Obj("LevelManager")
    fields = dict(m_levels=records, m_CanvasObj=canvas_path, m_Player=player_path, IsActionCam=action_cam,
                  ActionCamera=action_camera_path)
    if loadout_path:
        fields["m_GunObj"] = loadout_path
    lm.comp("LevelManager", **fields)
    return lm


def target_system(holder_path, pos=(0, 0, 0)):
    ts = Obj("Target_System", pos=pos)
    ts.comp("Target_System", MarkerTemplate=template_ref("templates/target_marker.json"), Holder=holder_path)
    return ts


def marker_template():
    root = Obj("TargetMarker", layer=5)
    root.comp("RectTransform", m_anchorMin=[0, 0], m_anchorMax=[0, 0], m_sizeDelta=[48, 48],
              m_pivot=[0.5, 0.5], m_anchoredPosition=[0, 0])
    root.comp("Image", m_picture="target_marker", m_color=[1, 0.25, 0.2, 0.95])
    root.comp("TargetMarker")
    return root
