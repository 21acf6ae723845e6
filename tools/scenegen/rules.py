"""The game's rules table (game/rules/Rules.h), as rules_export writes it to assets/rules.json: the
numbers the scenes show (prices, rewards, the mission count) come from here, never from a copy."""
import json
import os

_PATH = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "rules.json")

with open(_PATH, encoding="utf-8") as _f:
    TABLE = json.load(_f)

MISSION_COUNT = TABLE["missionCount"]
KILL_SCORE = TABLE["killScore"]
BADGES = TABLE["badges"]
TIMED_REWARD_CASH = TABLE["timedRewardCash"]
VIDEO_CASH = TABLE["videoCash"]
EXCHANGE = TABLE["exchange"]
RIFLE_PRICES = TABLE["riflePrices"]
UPGRADE_BASE_PRICES = TABLE["upgradeBasePrices"]
