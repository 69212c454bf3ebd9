#!/usr/bin/env python3
"""Gives the two maps their colliders, navigation and enemy prefabs, and derives the play scenes of
the mission modes from them. Run from the top of a checkout; it rewrites assets/scenes/Dry.json,
"snow green.json" and the mode scenes, and is safe to run again (it starts from what is there).

  hostage rescue  "Hostage Rescue"  (Dry): hostages held by the house, a rescue zone on their way to the player
  bomb disposal   "Bomb Disposal"   (Dry): the mission timer panel and the bombs to defuse
  zombies         "Zombies"         (snow green): melee enemies only
"""
import copy
import json

import character_assets

SCENES = "assets/scenes/"


def load(name):
    return json.load(open(SCENES + name + ".json"))


def save(name, scene):
    open(SCENES + name + ".json", "w").write(json.dumps(scene, indent=2) + "\n")


def find(objects, name):
    return next(o for o in objects if o.get("name") == name)


def has(o, kind):
    return any(c["type"] == kind for c in o.get("components", []))


def solid(o):
    # Scenery that blocks movement and sight, and that the navigation mesh goes round.
    if any(c["type"] == "MeshRenderer" for c in o.get("components", [])) and not any(
            c["type"].endswith("Collider") for c in o.get("components", [])):
        o["components"].insert(0, {"type": "BoxCollider"})
    for child in o.get("children", []):
        if child["name"] not in ("Crown", "Roof"):  # tree tops and roofs are overhead
            solid(child)


def mission_hud(scene, **fields):
    # The HUD's mission line and banner (level/MissionHud.h), on the play canvas's placement.
    canvas = next(o for o in scene["objects"] if o.get("prefab") == "play_canvas")
    canvas.setdefault("overrides", {}).setdefault("HUD", {}).setdefault("MissionHud", {}).update(fields)


def prepare_map(scene, kinds):
    objects = scene["objects"]
    ground = find(objects, "Ground")
    if not has(ground, "BoxCollider"):
        ground["components"].insert(0, {"type": "BoxCollider"})
    solid(find(objects, "Props"))
    scene.setdefault("settings", {})["navigation"] = {"cellSize": 0.25, "agentRadius": 0.4, "maxAgents": 512}
    scene["templates"] = [{"prefab": prefab, "name": name} for prefab, name in kinds]
    find(objects, "Spawner")["components"][0]["enemies"] = ["template:" + name for _, name in kinds]
    # The level's opening banner says the mission's goal and gives way to the pause panel.
    mission_hud(scene, banner="Range/Briefing/Panel/Label", banners=["Range/Briefing"])
    return scene


LEVEL_KINDS = [("soldier", "Soldier"), ("heavy", "Heavy"), ("scout", "Scout")]

dry = prepare_map(load("Dry"), LEVEL_KINDS)
snow = prepare_map(load("snow green"), LEVEL_KINDS)
save("Dry", dry)
save("snow green", snow)

# Hostage rescue: three hostages held behind the house, a rescue zone half way to the player, and
# guards (a Cautious marksman and two soldiers) round the house besides the waves.
hostage = copy.deepcopy(dry)
hostage["objects"] += [
    {"prefab": "hostage", "name": "Hostage1", "position": [-9, 0, 35]},
    {"prefab": "hostage", "name": "Hostage2", "position": [-6, 0, 35.5]},
    {"prefab": "hostage", "name": "Hostage3", "position": [-3, 0, 35]},
    {"prefab": "rescue_zone", "name": "RescueZone", "position": [-4, 0, 12]},
    {"prefab": "civilian", "name": "Villager", "position": [12, 0, 26]},
]
mission_hud(hostage, goalKind="Rescue", goalText="RESCUE THE HOSTAGES")
# The village from above: a camera 48 m up and a little behind the player that slides along with it at that
# distance and in that direction (ConstantDistance) and never turns with the view; MAP (or M) shows it, and
# a cyan disc marks the player on it.
player = find(hostage["objects"], "Player")
at = player.get("position", [0, 0, 0])
looks = player.get("overrides", {}).get("Main Camera", {}).get("Camera", {})
hostage["objects"].append({"name": "Overview", "position": [at[0], at[1] + 48, at[2] - 8.5], "rotation": [80, 0, 0],
                           "components": [
    dict({"type": "Camera", "depth": 10}, **{k: v for k, v in looks.items() if k in ("clearColor", "fogColor")},
         fogStart=80, fogEnd=220),
    {"type": "ConstantDistance", "Target": "Player", "Distance": 48.75},
    {"type": "OverviewCamera", "view": "Overview", "label": "Canvas/Map/Label"}]})
player.setdefault("children", []).append(
    {"name": "Marker", "position": [0, -0.88, 0], "scale": [2, 0.02, 2],
     "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "material": "PlayerMarker"}]})
canvas = next(o for o in hostage["objects"] if o.get("prefab") == "play_canvas")
canvas.setdefault("children", []).append({"prefab": "menu_button", "name": "Map", "overrides": {
    "": {"RectTransform": {"anchorMin": "UpperLeft", "anchorMax": "UpperLeft", "pivot": "UpperLeft",
                           "anchoredPosition": [24, -100], "sizeDelta": [76, 48]},
         "Button": {"onClick": [{"target": "Overview", "call": "OverviewCamera.Toggle"}]}},
    "Label": {"Text": {"text": "MAP", "fontSize": 20}}}})
save("Hostage Rescue", hostage)

# Bomb disposal: the mission timer panel with its two promotion buttons.
bomb = copy.deepcopy(dry)
# The play canvas is a prefab; the panel goes in as a child of its placement.
canvas = next(o for o in bomb["objects"] if o.get("prefab") == "play_canvas")
canvas.setdefault("children", []).insert(0, {
    "name": "TimerPanel",
    "components": [
        {"type": "RectTransform", "anchorMin": "LowerCenter", "anchorMax": "LowerCenter", "pivot": "LowerCenter",
         "anchoredPosition": [0, 24], "sizeDelta": [300, 70]},
        {"type": "Image", "color": [0, 0, 0, 0.45]},
        {"type": "DisplayTimer", "timer": "Canvas/TimerPanel/Time",
         "ashgrove_link": "https://play.google.com/store/apps/details?id=com.ashgrove.siege",
         "velmora_link": "https://play.google.com/store/apps/details?id=com.velmora.racing"}],
    "children": [
        {"name": "Time", "components": [{"type": "RectTransform", "sizeDelta": [200, 60]},
                                         {"type": "Text", "text": "DEFUSE", "fontSize": 36}]},
        {"name": "Ashgrove", "components": [
            {"type": "RectTransform", "anchoredPosition": [-230, 0], "sizeDelta": [130, 56]},
            {"type": "Image", "color": [0.2, 0.35, 0.6, 0.9]},
            {"type": "Button", "onClick": [{"target": "Canvas/TimerPanel", "call": "DisplayTimer.Ashgrove"}]}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [130, 56]},
                                                        {"type": "Text", "text": "ASHGROVE", "fontSize": 18}]}]},
        {"name": "Velmora", "components": [
            {"type": "RectTransform", "anchoredPosition": [230, 0], "sizeDelta": [130, 56]},
            {"type": "Image", "color": [0.55, 0.25, 0.5, 0.9]},
            {"type": "Button", "onClick": [{"target": "Canvas/TimerPanel", "call": "DisplayTimer.Velmora"}]}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [130, 56]},
                                                        {"type": "Text", "text": "VELMORA", "fontSize": 18}]}]},
    ]})
# The bombs: a template, the spots they may stand at (a map that has its own "BombSites" keeps
# them) and the mission that places them each level (level/BombDisposal.h), with its DEFUSE
# control and progress ring under the crosshair.
bomb["templates"].append({"prefab": "bomb", "name": "Bomb"})
if not any(o.get("name") == "BombSites" for o in bomb["objects"]):
    bomb["objects"].append({"name": "BombSites", "children": [
        {"name": "Site%d" % (i + 1), "position": p} for i, p in enumerate(
            [[-16, 0, 25], [17, 0, 25], [-22, 0, -10], [22, 0, -8]])]})
bomb["objects"].append({"name": "BombMission", "components": [{
    "type": "BombDisposal", "sites": "BombSites", "bomb": "template:Bomb", "timer": "Canvas/TimerPanel",
    "controller": "LevelController", "defuseControl": "Canvas/Defuse", "progress": "Canvas/Defuse"}]})
canvas["children"].append({"prefab": "defuse_control", "name": "Defuse"})
mission_hud(bomb, goalKind="Defuse", goalText="DEFUSE THE BOMB", bombs="BombMission", dimmed=["Canvas/TimerPanel"])
save("Bomb Disposal", bomb)

# Zombies: the snow map with shamblers only, fought hand to hand by the character the player chose
# on the character screen (tools/character_assets.py: its templates, its start, the follow camera
# and the touch controls).
zombies = copy.deepcopy(snow)
zombies["templates"] = [{"prefab": "zombie", "name": "Zombie"}]
find(zombies["objects"], "Spawner")["components"][0]["enemies"] = ["template:Zombie"]
character_assets.melee_player(zombies)
mission_hud(zombies, goalText="KILL EVERY ZOMBIE")
save("Zombies", zombies)

