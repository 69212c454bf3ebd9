#!/usr/bin/env python3
"""Gives the maps their colliders, navigation, enemy prefabs and pickups, and derives the play
scenes of the mission modes from them. Run from the top of a checkout; it rewrites
assets/scenes/Dry.json, "snow green.json", the three other maps (tools/maps.py: "Building",
"Jungle", "City"), the mode scenes of every map and the pickups' prefabs, and is safe to run again
(it starts from what is there for the two hand-made maps).

  level mode      the map's own scene: "Dry" (DUST), "Building", "Jungle", "City"; "snow green"
                  stands for DUST in the snow family
  hostage rescue  "Hostage Rescue" (DUST), "Hostage Rescue Building", "... Jungle", "... City":
                  hostages held far from the player, a rescue zone on their way to the player, a
                  civilian wandering about
  bomb disposal   "Bomb Disposal" (DUST), "Bomb Disposal Building", "... Jungle", "... City": the
                  mission timer panel, and the bomb sites ("BombSites": 3 or 4 places on the
                  navigation mesh, far from the player's start, where the bombs are put)
  zombies         "Zombies" (snow green): melee enemies only, on the snow ground whatever the map
"""
import copy
import json

import character_assets
import maps

SCENES = "assets/scenes/"
PREFABS = "assets/prefabs/"


def load(name):
    text = open(SCENES + name + ".json").read()
    return json.loads("\n".join(line for line in text.splitlines() if not line.lstrip().startswith("//")))


def save(name, scene, what):
    with open(SCENES + name + ".json", "w") as f:
        f.write("// %s Written by tools/mission_scenes.py (tools/maps.py).\n" % what)
        f.write(maps.dump(scene) + "\n")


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
    # The pickups, after the scenery (they are solid too, so the navigation goes round them).
    scene["objects"] = [o for o in objects if o.get("name") != "Pickups"]
    scene["objects"].insert(scene["objects"].index(find(scene["objects"], "Props")) + 1, copy.deepcopy(maps.DUST_PICKUPS))
    # The level's opening banner says the mission's goal and gives way to the pause panel.
    mission_hud(scene, banner="Range/Briefing/Panel/Label", banners=["Range/Briefing"])
    return scene


LEVEL_KINDS = [("soldier", "Soldier"), ("heavy", "Heavy"), ("scout", "Scout")]

for name, (make, comment) in maps.PREFABS.items():
    with open(PREFABS + name + ".json", "w") as f:
        f.write("// %s Written by tools/maps.py.\n" % comment)
        f.write(maps.dump(make()) + "\n")

dry = prepare_map(load("Dry"), LEVEL_KINDS)
snow = prepare_map(load("snow green"), LEVEL_KINDS)
save("Dry", dry, "DUST: the desert yard, level mode.")
save("snow green", snow, "The desert yard under snow, level mode of the snow family.")
played = {"Dry": dry}
for make in maps.MAPS:
    name, scene = make(dry)
    save(name, scene, "%s, level mode." % name.upper())
    played[name] = scene


def hostage_scene(base, spots):
    # Three hostages held far from the player, a rescue zone half way to the player, and a civilian
    # wandering about; the guards are the level's waves.
    scene = copy.deepcopy(base)
    scene["objects"] += [{"prefab": "hostage", "name": "Hostage%d" % (i + 1), "position": p}
                         for i, p in enumerate(spots["hostages"])]
    scene["objects"] += [{"prefab": "rescue_zone", "name": "RescueZone", "position": spots["rescue"]},
                         {"prefab": "civilian", "name": "Villager", "position": spots["villager"]}]
    mission_hud(scene, goalKind="Rescue", goalText="RESCUE THE HOSTAGES")
    overview(scene)
    return scene


def overview(scene):
    # The map from above: a camera 48 m up and a little behind the player that slides along with it
    # at that distance and in that direction (ConstantDistance) and never turns with the view; MAP
    # (or M) shows it, and a cyan disc marks the player on it.
    player = find(scene["objects"], "Player")
    at = player.get("position", [0, 0, 0])
    looks = player.get("overrides", {}).get("Main Camera", {}).get("Camera", {})
    scene["objects"].append({"name": "Overview", "position": [at[0], at[1] + 48, at[2] - 8.5], "rotation": [80, 0, 0],
                             "components": [
        dict({"type": "Camera", "depth": 10}, **{k: v for k, v in looks.items() if k in ("clearColor", "fogColor")},
             fogStart=80, fogEnd=220),
        {"type": "ConstantDistance", "Target": "Player", "Distance": 48.75},
        {"type": "OverviewCamera", "view": "Overview", "label": "Canvas/Map/Label"}]})
    player.setdefault("children", []).append(
        {"name": "Marker", "position": [0, -0.88, 0], "scale": [2, 0.02, 2],
         "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "material": "PlayerMarker"}]})
    canvas = next(o for o in scene["objects"] if o.get("prefab") == "play_canvas")
    canvas.setdefault("children", []).append({"prefab": "menu_button", "name": "Map", "overrides": {
        "": {"RectTransform": {"anchorMin": "UpperLeft", "anchorMax": "UpperLeft", "pivot": "UpperLeft",
                               "anchoredPosition": [24, -100], "sizeDelta": [76, 48]},
             "Button": {"onClick": [{"target": "Overview", "call": "OverviewCamera.Toggle"}]}},
        "Label": {"Text": {"text": "MAP", "fontSize": 20}}}})


def bomb_scene(base, spots):
    # The mission timer panel with its two promotion buttons, and where the bombs go.
    scene = copy.deepcopy(base)
    # The play canvas is a prefab; the panel goes in as a child of its placement.
    canvas = next(o for o in scene["objects"] if o.get("prefab") == "play_canvas")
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
    scene["objects"].append({"name": "BombSites", "children": [
        {"name": "Site%d" % i, "position": p} for i, p in enumerate(spots["bombs"])]})
    # The bombs: a template, and the mission that places them at the bomb sites each level
    # (level/BombDisposal.h), with its DEFUSE control and progress ring under the crosshair.
    scene["templates"].append({"prefab": "bomb", "name": "Bomb"})
    scene["objects"].append({"name": "BombMission", "components": [{
        "type": "BombDisposal", "sites": "BombSites", "bomb": "template:Bomb", "timer": "Canvas/TimerPanel",
        "controller": "LevelController", "defuseControl": "Canvas/Defuse", "progress": "Canvas/Defuse"}]})
    canvas["children"].append({"prefab": "defuse_control", "name": "Defuse"})
    mission_hud(scene, goalKind="Defuse", goalText="DEFUSE THE BOMB", bombs="BombMission", dimmed=["Canvas/TimerPanel"])
    return scene


# The mode scenes of each map; DUST's keep the names (and build indices) they always had.
for name, scene in played.items():
    spots = maps.MODES[name]
    suffix = "" if name == "Dry" else " " + name
    label = "DUST" if name == "Dry" else name.upper()
    save("Hostage Rescue" + suffix, hostage_scene(scene, spots), "%s, hostage rescue." % label)
    save("Bomb Disposal" + suffix, bomb_scene(scene, spots), "%s, bomb disposal." % label)

# Zombies: the snow map with shamblers only, fought hand to hand by the character the player chose
# on the character screen (tools/character_assets.py: its templates, its start, the follow camera
# and the touch controls).
zombies = copy.deepcopy(snow)
zombies["templates"] = [{"prefab": "zombie", "name": "Zombie"}]
find(zombies["objects"], "Spawner")["components"][0]["enemies"] = ["template:Zombie"]
zombies["objects"] = [o for o in zombies["objects"] if o.get("name") != "Pickups"]  # no hands to take them
character_assets.melee_player(zombies)
mission_hud(zombies, goalText="KILL EVERY ZOMBIE")
save("Zombies", zombies, "Zombies on the snow ground.")
