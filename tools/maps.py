#!/usr/bin/env python3
"""The four maps of the map screen, as level-mode play scenes, and the pickups that lie on them.

  DUST      "Dry" (and its snow twin "snow green"): the desert yard, made by hand; it gets its
            pickups here
  BUILDING  "Building": a walled compound; a two-room-deep block with a corridor, doors and
            windows, its flat roof reached by an outside stair; a garage, a guard hut, containers
  JUNGLE    "Jungle": dense trees and undergrowth under a dim green light, a river across the map
            (waded, or crossed by a footbridge), a ruined temple to the north, cliffs all round
  CITY      "City": a central square with a fountain, streets between blocks of buildings, cars
            to hide behind, roadblocks where the streets leave the map

Every map keeps what a play scene of the game needs from "Dry" (the player, the level controller,
the spawner, the level props, the canvas and the ad controller), so the modes made from the maps
(tools/mission_scenes.py) work on each alike. The player starts at the origin looking along +z on
every map; its colliders (layer 8) are what the navigation mesh is baked from. Run through
tools/mission_scenes.py, which writes the scenes.
"""
import copy
import json
import math
import random

import character_assets

dump = character_assets.dump

# ------------------------------------------------------------------------------ building blocks


def mat(name):
    return {"material": name}


def col(r, g, b):
    return {"color": [r, g, b, 1]}


def renderer(mesh, look):
    return dict({"type": "MeshRenderer", "mesh": mesh}, **look)


def block(name, pos, size, look, rotation=None, collider=True, mesh="Box"):
    """A box of scenery (or another primitive scaled to `size`), solid unless told otherwise."""
    o = {"name": name, "position": [round(v, 3) for v in pos], "scale": [round(v, 3) for v in size],
         "layer": 8, "components": ([{"type": "BoxCollider"}] if collider else []) + [renderer(mesh, look)]}
    if rotation:
        o["rotation"] = [round(v, 3) for v in rotation]
    return o


def decor(name, pos, size, look, rotation=None, mesh="Box"):
    return block(name, pos, size, look, rotation, collider=False, mesh=mesh)


def column(name, pos, radius, height, look, collider=True):
    """An upright cylinder standing on `pos`: a trunk, a post, a pillar (a capsule collider)."""
    o = {"name": name, "position": [round(pos[0], 3), round(pos[1] + height / 2, 3), round(pos[2], 3)],
         "scale": [round(2 * radius, 3), round(height / 2, 3), round(2 * radius, 3)], "layer": 8,
         "components": ([{"type": "CapsuleCollider"}] if collider else []) + [renderer("Cylinder", look)]}
    return o


def group(name, pos, children, rotation=None):
    o = {"name": name, "position": [round(v, 3) for v in pos], "children": children}
    if rotation:
        o["rotation"] = rotation
    return o


def wall(name, axis, at, start, end, height, thick, look, openings=(), base=0.0):
    """A straight wall from `start` to `end` along x (axis "x", standing at z = at) or along z,
    with openings (from, to, bottom, top): doors from the floor, windows with a sill. Whole
    pieces between the openings, a sill below and a lintel above each."""
    parts = []

    def piece(suffix, a0, a1, y0, y1):
        if a1 - a0 < 0.01 or y1 - y0 < 0.01:
            return
        mid, length = (a0 + a1) / 2, a1 - a0
        pos = [mid, base + (y0 + y1) / 2, at] if axis == "x" else [at, base + (y0 + y1) / 2, mid]
        size = [length, y1 - y0, thick] if axis == "x" else [thick, y1 - y0, length]
        parts.append(block(name + suffix, pos, size, look))

    cursor = start
    for i, (o0, o1, bottom, top) in enumerate(sorted(openings)):
        piece("_%d" % i, cursor, o0, 0, height)
        piece("_%dSill" % i, o0, o1, 0, bottom)
        piece("_%dLintel" % i, o0, o1, top, height)
        cursor = o1
    piece("_%d" % len(openings), cursor, end, 0, height)
    return parts


def slope(name, x0, x1, z0, y0, z1, y1, look, thick=0.4):
    """A ramp along z whose top runs from (z0, y0) to (z1, y1), `x0`..`x1` wide."""
    run, rise = z1 - z0, y1 - y0
    length = math.hypot(run, rise)
    angle = -math.degrees(math.atan2(rise, run))  # a positive turn about x tips +z down
    up = (math.sin(math.radians(angle)), math.cos(math.radians(angle)))  # (z, y) of the top's normal
    mid_z, mid_y = (z0 + z1) / 2 - up[0] * thick / 2, (y0 + y1) / 2 - up[1] * thick / 2
    return block(name, [(x0 + x1) / 2, mid_y, mid_z], [x1 - x0, thick, length + 0.02], look, [angle, 0, 0])


def ramp(name, start, end, width, thick=0.6):
    """The walking surface of a flight of steps: an unseen box whose top runs from `start` to
    `end` (along x or along z). The steps are drawn without colliders over it, so feet and the
    navigation mesh meet one even slope (the bake takes short treads between risers for ledges)."""
    (x0, y0, z0), (x1, y1, z1) = start, end
    along_x = abs(x1 - x0) > abs(z1 - z0)
    run = (x1 - x0) if along_x else (z1 - z0)
    rise = y1 - y0
    length = math.hypot(run, rise)
    tilt = math.degrees(math.atan2(rise, run))
    # The top's normal, (across-run, up), after the turn; the middle sits half a thickness below.
    n_run, n_up = -math.sin(math.radians(tilt)), math.cos(math.radians(tilt))
    mid = [(x0 + x1) / 2, (y0 + y1) / 2 - n_up * thick / 2, (z0 + z1) / 2]
    if along_x:
        mid[0] -= n_run * thick / 2
        size, rotation = [length, thick, width], [0, 0, tilt]
    else:
        mid[2] -= n_run * thick / 2
        size, rotation = [width, thick, length], [-tilt, 0, 0]
    return {"name": name, "position": [round(v, 3) for v in mid], "scale": [round(v, 3) for v in size],
            "rotation": [round(v, 3) for v in rotation], "layer": 8, "components": [{"type": "BoxCollider"}]}


def spawn_points(points):
    return {"name": "SpawnPoints", "children": [{"name": "Point%d" % i, "position": p} for i, p in enumerate(points)]}


# ------------------------------------------------------------------------------ pickups

WEAPON_LOOKS = {}  # the view models of the player's weapons, by name, read from the player prefab


def weapon_model(name):
    if not WEAPON_LOOKS:
        player = json.load(open("assets/prefabs/player.json"))
        weapons = next(c for c in player["children"][0]["children"] if c["name"] == "Weapons")
        for w in weapons["children"]:
            model = next((c for c in w.get("children", []) if c["name"] == "Model"), None)
            if model:
                WEAPON_LOOKS[w["name"]] = [c for c in model["children"] if c["name"] != "Muzzle"]
    return copy.deepcopy(WEAPON_LOOKS[name])


def ammo_crate():
    """An ammunition crate: an olive box with a yellow band under its lid; taken, the lid stands
    open against its back. It fills up again after 45 seconds."""
    return {
        "name": "AmmoCrate", "tag": "Usable", "layer": 8,
        "components": [
            {"type": "BoxCollider", "size": [1.1, 0.8, 0.7], "center": [0, 0.4, 0]},
            {"type": "AudioSource", "clip": "reload"},
            {"type": "Pickup", "kind": "Ammo", "refillTime": 45, "full": "./Lid", "spent": "./OpenLid",
             "message": "AMMO REFILLED", "audio": "./"}],
        "children": [
            decor("Box", [0, 0.36, 0], [1.1, 0.72, 0.7], mat("AmmoBox")),
            decor("Band", [0, 0.5, 0], [1.12, 0.1, 0.72], mat("Hazard")),
            decor("Stencil", [0, 0.3, -0.356], [0.5, 0.16, 0.01], col(0.92, 0.9, 0.78)),
            decor("Lid", [0, 0.76, 0], [1.14, 0.08, 0.74], mat("AmmoLid")),
            dict(decor("OpenLid", [0, 0.98, 0.4], [1.14, 0.74, 0.08], mat("AmmoLid"), [-12, 0, 0]), active=False),
            decor("Rounds", [0, 0.73, 0], [0.96, 0.02, 0.56], mat("Brass"))]}


def weapon_stand(weapon):
    """A rack holding one of the player's weapons at chest height, turning slowly (RotationGun);
    taken, the rack stands empty."""
    model = weapon_model(weapon)
    return {
        "name": "WeaponStand", "tag": "Usable", "layer": 8,
        "components": [
            {"type": "BoxCollider", "size": [1.2, 1.75, 0.7], "center": [0, 0.875, 0]},
            {"type": "AudioSource", "clip": "reload"},
            {"type": "Pickup", "kind": "Weapon", "weapon": weapon, "full": "./Weapon",
             "message": weapon.upper() + " TAKEN", "audio": "./"}],
        "children": [
            decor("Base", [0, 0.06, 0], [1.2, 0.12, 0.7], mat("Gunmetal")),
            decor("PostL", [-0.5, 0.8, 0], [0.08, 1.5, 0.08], mat("Gunmetal")),
            decor("PostR", [0.5, 0.8, 0], [0.08, 1.5, 0.08], mat("Gunmetal")),
            decor("Bar", [0, 1.1, 0], [1.08, 0.06, 0.1], mat("Gunmetal")),
            decor("Sign", [0, 1.62, 0], [1.1, 0.22, 0.04], mat("Hazard")),
            {"name": "Weapon", "position": [0, 1.32, 0],
             "components": [{"type": "RotationGun", "rotation_speed": 40}],
             "children": [{"name": "Model", "scale": [2.2, 2.2, 2.2], "rotation": [0, 90, 0], "children": model}]}]}


def pickups(crates, stands):
    """The "Pickups" of a map: crates at [x, y, z] (optionally a turn about y), stands as
    (weapon, [x, y, z], turn)."""
    children = []
    for i, c in enumerate(crates):
        pos, turn = (c[:3], c[3]) if len(c) > 3 else (c, 0)
        children.append({"prefab": "ammo_crate", "name": "AmmoCrate%d" % i, "position": pos, "rotation": [0, turn, 0]})
    for i, (weapon, pos, turn) in enumerate(stands):
        children.append({"prefab": "stand_" + weapon.lower(), "name": "%sStand" % weapon, "position": pos,
                         "rotation": [0, turn, 0]})
    return {"name": "Pickups", "children": children}


PREFABS = {
    "ammo_crate": (ammo_crate, "An ammunition crate the player takes from (Pickup): it fills every firearm's spare ammunition."),
    "stand_shotgun": (lambda: weapon_stand("Shotgun"), "A weapon stand with the shotgun, which the player takes into the inventory (Pickup)."),
    "stand_sniper": (lambda: weapon_stand("Sniper"), "A weapon stand with the sniper rifle, which the player takes into the inventory (Pickup)."),
}

# Where each map's pickups lie: a crate near the start, more on the way, a weapon on a stand.
DUST_PICKUPS = pickups([[5, 0, -1, 15], [-13, 0, 25, -30], [22, 0, 20, 90]], [("Shotgun", [-6, 0, 0], 90)])


# ------------------------------------------------------------------------------ the frame


def frame(dry, name, sky, fog, fog_range, light, ground, props, points, picks, range_at):
    """A play scene on the frame of "Dry": its player (the camera's sky and fog this map's), level
    controller, spawner, level props (placed at `range_at`), canvas and ad controller, with this
    map's light, ground, scenery, spawn points and pickups."""
    def kept(n):
        return copy.deepcopy(next(o for o in dry["objects"] if o.get("name") == n or o.get("prefab") == n))
    player = kept("Player")
    player["overrides"]["Main Camera"]["Camera"].update(
        {"clearColor": sky + [1], "fogColor": fog + [1], "fogStart": fog_range[0], "fogEnd": fog_range[1]})
    rotation, intensity, colour, ambient = light
    objects = [
        kept("adds"),
        {"name": "Directional Light", "rotation": rotation,
         "components": [{"type": "Light", "intensity": intensity, "color": colour + [1], "ambient": ambient + [1]}]},
        ground,
        {"name": "Props", "children": props},
        picks,
        dict(kept("level_props"), position=range_at),
        player,
        kept("LevelController"),
        kept("Spawner"),
        spawn_points(points),
        kept("play_canvas"),
    ]
    scene = {"objects": objects, "templates": copy.deepcopy(dry["templates"]),
             "settings": copy.deepcopy(dry["settings"])}
    return name, scene


# ------------------------------------------------------------------------------ BUILDING


def building(dry):
    props = []
    # The compound: 64 x 64 of yard inside walls too high to jump, a gate drawn on the south one.
    for n, pos, size in [("WallNorth", [0, 2.25, 46.5], [66, 4.5, 1]), ("WallSouth", [0, 2.25, -18.5], [66, 4.5, 1]),
                         ("WallWest", [-32.5, 2.25, 14], [1, 4.5, 64]), ("WallEast", [32.5, 2.25, 14], [1, 4.5, 64])]:
        props.append(block(n, pos, size, mat("Concrete")))
        props.append(decor(n + "Cap", [pos[0], 4.6, pos[2]], [size[0] + 0.2, 0.2, size[2] + 0.2], mat("ConcreteDark")))
    props.append(decor("Gate", [0, 2, -17.95], [7, 4, 0.1], mat("MetalGreen")))
    props.append(decor("GateBar", [0, 2, -17.88], [0.2, 4, 0.05], mat("Gunmetal")))

    # The main block: 28 x 14, rooms south and north of an east-west corridor; 3.2 high under a
    # flat roof (its top at 3.5) walled by a parapet. Openings: (from, to, bottom, top).
    H, T = 3.2, 0.3
    door = lambda a, b: (a, b, 0, 2.3)
    window = lambda a, b: (a, b, 1.0, 2.2)
    walls = []
    walls += wall("South", "x", 22, -14, 14, H, T, mat("Plaster"), [window(-11, -8), door(-1.2, 1.2), window(8, 11)])
    walls += wall("North", "x", 36, -14, 14, H, T, mat("Plaster"), [window(-12, -10), door(-8, -6.4), window(-4, -2.4), window(11, 12.6)])
    walls += wall("West", "z", -14, 22.15, 35.85, H, T, mat("Plaster"), [window(24, 26), door(28.2, 29.8), window(32, 34)])
    walls += wall("East", "z", 14, 22.15, 35.85, H, T, mat("Plaster"), [window(24, 26), door(28.2, 29.8), window(32, 34)])
    walls += wall("CorridorS", "x", 27.5, -13.85, 13.85, H, T, mat("PlasterInside"), [door(-10.2, -8.6), (-3, 3, 0, 2.6), door(8.6, 10.2)])
    walls += wall("CorridorN", "x", 30.5, -13.85, 13.85, H, T, mat("PlasterInside"), [door(-8, -6.4), door(6.4, 8)])
    walls += wall("RoomWSW", "z", -5, 22.15, 27.35, H, T, mat("PlasterInside"))
    walls += wall("RoomESE", "z", 5, 22.15, 27.35, H, T, mat("PlasterInside"))
    walls += wall("RoomsN", "z", 0, 30.65, 35.85, H, T, mat("PlasterInside"), [door(32.4, 34)])
    roof = [block("Roof", [0, 3.35, 29], [28.6, 0.3, 14.6], mat("ConcreteDark")),
            decor("Floor", [0, 0.01, 29], [27.6, 0.02, 13.6], mat("Tiles"))]
    # The parapet, open on the north side where the stair's landing meets the roof.
    P = 4.0
    roof += [block("ParapetS", [0, P, 21.85], [28.6, 1.0, 0.3], mat("Plaster")),
             block("ParapetW", [-14.15, P, 29], [0.3, 1.0, 14.6], mat("Plaster")),
             block("ParapetE", [14.15, P, 29], [0.3, 1.0, 14.6], mat("Plaster")),
             block("ParapetN0", [-3.9, P, 36.15], [20.8, 1.0, 0.3], mat("Plaster")),
             block("ParapetN1", [12.1, P, 36.15], [4.4, 1.0, 0.3], mat("Plaster"))]
    # Open door leaves against the jambs, and what furnishes the rooms (cover indoors).
    leaves = [decor("DoorMain", [-1.9, 1.15, 22.9], [1.2, 2.3, 0.06], mat("Door"), [0, 90, 0]),
              decor("DoorBack", [-8.6, 1.15, 35.3], [1.6, 2.3, 0.06], mat("Door"), [0, 70, 0]),
              decor("DoorWest", [-13.3, 1.15, 27.6], [1.6, 2.3, 0.06], mat("Door"), [0, 20, 0]),
              decor("DoorEast", [13.3, 1.15, 27.6], [1.6, 2.3, 0.06], mat("Door"), [0, -20, 0])]
    lights = [decor("CeilingLamp%d" % i, [x, 3.17, z], [1.2, 0.05, 0.3], col(1, 0.97, 0.85))
              for i, (x, z) in enumerate([(-10, 29), (-3, 29), (4, 29), (11, 29), (-9.5, 24.8), (0, 24.8), (9.5, 24.8),
                                          (-7, 33.2), (7, 33.2)])]
    lights.append(decor("Sign", [0, 2.75, 21.8], [3.2, 0.5, 0.06], col(0.15, 0.22, 0.16)))
    lights.append(decor("SignText", [0, 2.75, 21.76], [2.6, 0.16, 0.02], col(0.9, 0.85, 0.6)))
    furniture = lights + [block("DeskSW", [-11, 0.4, 25.5], [2.4, 0.8, 1.0], mat("Wood")),
                 block("CabinetSW", [-13.3, 1.0, 23.5], [0.8, 2.0, 2.0], mat("MetalGreen")),
                 block("CounterHall", [2.5, 0.55, 24.2], [3.0, 1.1, 0.8], mat("Wood")),
                 block("BunkNW", [-12.6, 0.5, 33.5], [1.6, 1.0, 3.0], mat("MetalGreen")),
                 block("TableNE", [8, 0.4, 33], [2.0, 0.8, 1.4], mat("Wood")),
                 block("LockersSE", [13.3, 1.0, 25], [0.8, 2.0, 3.0], mat("Gunmetal")),
                 block("CratesSE", [7.5, 0.5, 23.6], [1.0, 1.0, 1.0], mat("Crate"))]
    # The stair up the north face to a landing at the roof's height: 14 steps of 0.25 over an even
    # slope, 3 wide, walled on the yard's side.
    stair = []
    run, z0, z1 = 6.0, 36.3, 39.3
    for i in range(14):
        x0 = 0.5 + i * run / 14
        top = 0.25 * (i + 1)
        stair.append(decor("Step%d" % i, [x0 + run / 28, top / 2, (z0 + z1) / 2], [run / 14, top, z1 - z0], mat("ConcreteDark")))
        stair.append(block("StairWall%d" % i, [x0 + run / 28, (top + 1.0) / 2, z1 + 0.1], [run / 14, top + 1.0, 0.2], mat("Plaster")))
    stair.append(ramp("StairSlope", [0.5, 0, (z0 + z1) / 2], [0.5 + run, 3.5, (z0 + z1) / 2], z1 - z0))
    stair.append(block("Landing", [8.0, 1.75, (z0 + z1) / 2], [3.0, 3.5, z1 - z0], mat("ConcreteDark")))
    stair.append(block("LandingWall", [8.0, 2.25, z1 + 0.1], [3.0, 4.5, 0.2], mat("Plaster")))
    stair.append(block("LandingEnd", [9.6, 2.25, (z0 + z1) / 2], [0.2, 4.5, z1 - z0 + 0.4], mat("Plaster")))
    # On the roof: air units and a water tank to hide behind.
    roofs = [block("AirUnit0", [-9, 4.1, 25], [1.6, 1.2, 1.2], mat("Metal")),
             block("AirUnit1", [-3, 4.1, 33], [1.6, 1.2, 1.2], mat("Metal")),
             block("AirUnit2", [9, 4.1, 26], [1.2, 1.2, 2.2], mat("Metal")),
             column("Tank", [4, 3.5, 30.5], 1.0, 2.0, mat("MetalGreen")),
             decor("Dish", [-12, 4.3, 35], [1.2, 1.2, 0.2], mat("Metal"), [30, 20, 0], mesh="Cylinder")]
    props.append(group("Block", [0, 0, 0], walls + roof + leaves + furniture + stair + roofs))

    # The yard: a garage open to the east with a truck in it, a guard hut, containers, sandbags
    # and barriers between the gate and the block.
    garage = wall("GarageN", "x", 8, -30, -20, 3.6, 0.3, mat("Brick")) + \
        wall("GarageS", "x", -4, -30, -20, 3.6, 0.3, mat("Brick")) + \
        wall("GarageW", "z", -30, -4, 8, 3.6, 0.3, mat("Brick")) + \
        [decor("GarageRoof", [-25, 3.75, 2], [10.6, 0.3, 12.6], mat("Roof")),
         block("TruckBed", [-25.5, 0.9, 3.5], [2.4, 1.8, 5.0], mat("MetalGreen")),
         block("TruckCab", [-25.5, 1.1, -0.6], [2.3, 2.2, 2.0], mat("MetalGreen")),
         decor("TruckGlass", [-25.5, 1.65, -1.62], [2.0, 0.8, 0.04], mat("Glass"))]
    props.append(group("Garage", [0, 0, 0], garage))
    hut = wall("HutN", "x", 5, 21, 27, 3.0, 0.25, mat("Brick")) + \
        wall("HutS", "x", -1, 21, 27, 3.0, 0.25, mat("Brick"), [window(23, 25)]) + \
        wall("HutW", "z", 21, -0.875, 4.875, 3.0, 0.25, mat("Brick"), [door(1, 2.6)]) + \
        wall("HutE", "z", 27, -0.875, 4.875, 3.0, 0.25, mat("Brick")) + \
        [block("HutRoof", [24, 3.15, 2], [6.6, 0.3, 6.6], mat("Roof")),
         block("HutDesk", [25.6, 0.4, 2], [0.8, 0.8, 2.0], mat("Wood"))]
    props.append(group("GuardHut", [0, 0, 0], hut))
    yard = [block("Container0", [16, 1.3, 13], [6.0, 2.6, 2.4], mat("ContainerRed")),
            block("Container1", [-15, 1.3, 15], [2.4, 2.6, 6.0], mat("ContainerBlue")),
            block("Container2", [25, 1.3, 30], [6.0, 2.6, 2.4], mat("ContainerBlue")),
            decor("Container3", [25, 3.9, 30.3], [6.0, 2.6, 2.4], mat("ContainerRed"), [0, 8, 0]),
            block("Container4", [-24, 1.3, 28], [2.4, 2.6, 6.0], mat("ContainerGreen")),
            block("SandbagsW", [-4.5, 0.5, 7], [3.2, 1.0, 0.9], mat("Sandbag")),
            block("SandbagsE", [4.5, 0.5, 7], [3.2, 1.0, 0.9], mat("Sandbag")),
            block("SandbagsW2", [-6.2, 0.5, 8.2], [0.9, 1.0, 2.0], mat("Sandbag")),
            block("SandbagsE2", [6.2, 0.5, 8.2], [0.9, 1.0, 2.0], mat("Sandbag")),
            block("Barrier0", [-2, 0.45, 15], [3.0, 0.9, 0.6], mat("Concrete")),
            block("Barrier1", [9, 0.45, 19], [3.0, 0.9, 0.6], mat("Concrete"), [0, 30, 0]),
            block("Barrier2", [-9, 0.45, 19.5], [3.0, 0.9, 0.6], mat("Concrete"), [0, -25, 0]),
            block("Crate0", [-10, 0.6, 3], [1.2, 1.2, 1.2], mat("Crate")),
            block("Crate1", [-10.8, 0.5, 4.4], [1.0, 1.0, 1.0], mat("Crate")),
            block("Crate2", [12, 0.7, 4], [1.4, 1.4, 1.4], mat("Crate")),
            block("Crate3", [19, 0.6, 22], [1.2, 1.2, 1.2], mat("Crate")),
            block("Crate4", [-19, 0.6, 40], [1.2, 1.2, 1.2], mat("Crate")),
            block("Crate5", [18, 0.6, 42], [1.2, 1.2, 1.2], mat("Crate")),
            block("Generator", [-6, 0.7, 41], [2.4, 1.4, 1.4], mat("MetalGreen"))]
    # The water tower in the north-west corner and a flag by the gate.
    yard += [column("TowerLeg%d" % i, [-27 + dx, 0, 40 + dz], 0.15, 7.0, mat("Gunmetal"))
             for i, (dx, dz) in enumerate([(-1.2, -1.2), (1.2, -1.2), (-1.2, 1.2), (1.2, 1.2)])]
    yard += [column("TowerTank", [-27, 7, 40], 1.8, 2.6, mat("MetalGreen"), collider=False),
             decor("TowerCap", [-27, 9.8, 40], [3.8, 0.5, 3.8], mat("Gunmetal"), mesh="Cylinder"),
             column("FlagPole", [6, 0, -14], 0.08, 8.0, mat("Gunmetal")),
             decor("Flag", [6.9, 7.3, -14], [1.8, 1.1, 0.04], col(0.75, 0.15, 0.12))]
    yard += [{"prefab": "explosive_barrel", "name": "Barrel%d" % i, "position": p}
             for i, p in enumerate([[-12, 0.6, 14], [13, 0.6, 10], [-20, 0.6, 22], [20, 0.6, 38]])]
    props += [group("Yard", [0, 0, 0], yard)]

    ground = block("Ground", [0, -0.5, 14], [64, 1, 64], mat("Gravel"))
    points = [[-22, 0, 34], [22, 0, 34], [-9.5, 0, 33.3], [9.5, 0, 24.6], [-22, 0, 3], [6, 3.5, 31]]
    picks = pickups([[5, 0, -1, 15], [-12.4, 0, 31.8, 90], [-11, 3.5, 24, 0]],
                    [("Shotgun", [-6, 0, 0], 90), ("Sniper", [0, 3.5, 34.5], 180)])
    return frame(dry, "Building", [0.58, 0.64, 0.72], [0.6, 0.63, 0.67], (25, 110),
                 ([55, -35, 0], 0.9, [0.96, 0.96, 1.0], [0.42, 0.44, 0.48]), ground, props, points, picks,
                 [0, 0, -10])


BUILDING_MODES = {
    "hostages": [[4, 0, 33.4], [7, 0, 34], [10, 0, 33.4]], "rescue": [0, 0, 12], "villager": [-18, 0, 10],
    "bombs": [[-9.5, 0, 24.6], [4, 3.5, 33.5], [24, 0, 36], [-22, 0, -1]],
}


# ------------------------------------------------------------------------------ JUNGLE

RIVER = (16.5, 24.5)  # the banks' edges: z of the south bank's top edge and of the north bank's


def jungle(dry):
    rng = random.Random(7)
    props = []
    south, north = RIVER
    bed = -0.7
    # The banks, the river bed between them and the slopes down to it; the water over the bed.
    props += [block("BankNorth", [0, -0.5, (north + 51) / 2], [72, 1, 51 - north], mat("JungleFloor")),
              block("RiverBed", [0, bed - 0.5, (south + north) / 2], [72, 1, north - south + 2], mat("Mud")),
              slope("SlopeSouth", -36, 36, south, 0, south + 1.2, bed, mat("Mud")),
              slope("SlopeNorth", -36, 36, north - 1.2, bed, north, 0, mat("Mud")),
              decor("Water", [0, -0.28, (south + north) / 2], [7.2, 1, (north - south - 0.9) / 10], mat("Water"), mesh="Plane")]
    # The footbridge, railed, its ends on the banks.
    bx = -12
    props.append(group("Footbridge", [0, 0, 0], [
        block("Deck", [bx, 0.12, 20.5], [2.6, 0.24, 11.5], mat("Planks")),
        block("RailL", [bx - 1.25, 0.75, 20.5], [0.1, 1.0, 11.5], mat("Bark")),
        block("RailR", [bx + 1.25, 0.75, 20.5], [0.1, 1.0, 11.5], mat("Bark"))] +
        [decor("Post%d" % i, [bx + s * 1.25, 0.6, 15.5 + 2.5 * (i // 2)], [0.2, 1.3, 0.2], mat("Bark"))
         for i, s in enumerate([-1, 1] * 5)]))
    # Cliffs all round, too high to climb, their foot below the river bed where it meets them.
    cliffs = []
    for i in range(12):
        x = -33 + i * 6
        for side, z in (("N", 53), ("S", -23)):
            h = 6.5 + rng.uniform(0, 3)
            cliffs.append(block("Cliff%s%d" % (side, i), [x, h / 2 - 1.5, z + rng.uniform(-0.6, 0.6)],
                                [6.8, h + 1.5, 4 + rng.uniform(0, 1.5)], mat("Rock"), [0, rng.uniform(-8, 8), 0]))
    for i in range(13):
        z = -20 + i * 6
        for side, x in (("W", -38), ("E", 38)):
            h = 6.5 + rng.uniform(0, 3)
            cliffs.append(block("Cliff%s%d" % (side, i), [x + rng.uniform(-0.6, 0.6), h / 2 - 1.5, z],
                                [4 + rng.uniform(0, 1.5), h + 1.5, 6.8], mat("Rock"), [0, rng.uniform(-8, 8), 0]))
    props.append(group("Cliffs", [0, 0, 0], cliffs))
    # The ruined temple to the north: two tiers with steps up their south faces, pillars, a
    # fallen one.
    temple = [block("Tier1", [0, 0.5, 44], [16, 1.0, 10], mat("MossStone")),
              block("Tier2", [0, 1.5, 45], [9, 1.0, 6], mat("MossStone"))]
    # Steps 0.25 high and 0.45 deep up each tier's face, over an even slope.
    for i in range(4):
        top, front = 0.25 * (i + 1), 0.45 * (4 - i)
        temple.append(decor("StepA%d" % i, [0, top / 2, 39 - front / 2], [5, top, front], mat("MossStone")))
        temple.append(decor("StepB%d" % i, [0, 1.0 + top / 2, 42 - front / 2], [4, top, front], mat("MossStone")))
    temple += [ramp("SlopeA", [0, 0, 37.2], [0, 1.0, 39.0], 5), ramp("SlopeB", [0, 1.0, 40.2], [0, 2.0, 42.0], 4)]
    for i, (x, z) in enumerate([(-7, 40), (7, 40), (-7, 48), (7, 48)]):
        h = 3.5 if i != 3 else 1.4
        temple.append(block("Pillar%d" % i, [x, 1.0 + h / 2, z], [0.9, h, 0.9], mat("MossStone")))
    temple.append(block("FallenPillar", [10.5, 0.45, 46], [3.5, 0.9, 0.9], mat("MossStone"), [0, 25, 0]))
    temple.append(block("Altar", [0, 2.45, 46.5], [2.2, 0.9, 1.2], mat("MossStone")))
    props.append(group("Temple", [0, 0, 0], temple))

    # Where trees may not stand: the trail from the start to the bridge and on to the temple, the
    # start, the spawn points, the pickups and the level props.
    trail = [(0, 0), (-6, 8), (-12, 14), (-12, 27), (-6, 34), (0, 38)]
    points = [[-22, 0, 36], [22, 0, 38], [0, 2.0, 45], [-28, 0, 2], [28, 0, 6], [8, 0, 31]]
    picks_at = [(4, -2), (-22, 30), (3, 44), (-6, 0)]
    keep_clear = [(0, 0, 6), (8, -5, 3), (-9, -5, 3.5), (-9, -7.4, 2)] + [(p[0], p[2], 2.5) for p in points] + \
        [(x, z, 2.0) for x, z in picks_at]

    def clear(x, z, r):
        if not (-33 < x < 33 and -19 < z < 49):
            return False
        if south - 0.8 < z < north + 0.8:  # the river and its slopes
            return False
        if 36 < z < 50 and -9 < x < 9:  # the temple
            return False
        for cx, cz, cr in keep_clear:
            if math.hypot(x - cx, z - cz) < cr + r:
                return False
        for (ax, az), (bx_, bz) in zip(trail, trail[1:]):
            dx, dz = bx_ - ax, bz - az
            t = max(0, min(1, ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz)))
            if math.hypot(x - ax - t * dx, z - az - t * dz) < 2.4 + r:
                return False
        return True

    trees, stands = [], []
    tries = 0
    while len(trees) < 64 and tries < 5000:
        tries += 1
        x, z = rng.uniform(-33, 33), rng.uniform(-19, 49)
        if not clear(x, z, 0.6) or any(math.hypot(x - a, z - b) < 3.2 for a, b in stands):
            continue
        stands.append((x, z))
        kind = rng.choice(["kapok", "broad", "broad", "palm"])
        n = "Tree%d" % len(trees)
        if kind == "kapok":
            r, h = rng.uniform(0.45, 0.6), rng.uniform(9, 12)
            parts = [column("Trunk", [0, 0, 0], r, h, mat("Bark"))]
            parts += [decor("Root%d" % k, [math.sin(a) * r * 1.3, 0.5, math.cos(a) * r * 1.3], [0.18, 1.0, r * 1.6],
                            mat("Bark"), [0, math.degrees(a), 0]) for k, a in enumerate([0.4, 2.5, 4.4])]
            parts += [decor("Crown%d" % k, [dx, h - 0.5 + dy, dz], [s, s * 0.55, s], mat(m), mesh="Sphere")
                      for k, (dx, dy, dz, s, m) in enumerate([(0, 0.6, 0, 7.5, "Foliage"), (2.2, -0.6, 1.0, 5.0, "FoliageDark"),
                                                              (-1.8, -0.3, -1.6, 5.5, "FoliageLight")])]
        elif kind == "broad":
            r, h = rng.uniform(0.28, 0.38), rng.uniform(3.8, 5.0)
            parts = [column("Trunk", [0, 0, 0], r, h, mat("Bark"))]
            parts += [decor("Crown%d" % k, [dx, h + dy, dz], [s, s * 0.7, s], mat(m), mesh="Sphere")
                      for k, (dx, dy, dz, s, m) in enumerate([(0, 0.4, 0, 4.2, "FoliageDark"), (0.9, -0.3, 0.7, 3.0, "Foliage")])]
        else:
            r, h = 0.2, rng.uniform(5.5, 7.0)
            lean = rng.uniform(-6, 6)
            parts = [dict(column("Trunk", [0, 0, 0], r, h, mat("PalmBark")), rotation=[lean, 0, 0])]
            parts += [decor("Frond%d" % k, [math.sin(a) * 1.2, h - 0.1, math.cos(a) * 1.2], [0.7, 0.06, 2.8], mat("FoliageLight"),
                            [22, math.degrees(a), 0]) for k, a in enumerate([0.0, 1.25, 2.5, 3.75, 5.0])]
        trees.append(group(n, [round(x, 2), 0, round(z, 2)], parts, [0, round(rng.uniform(0, 360)), 0]))
    props.append(group("Trees", [0, 0, 0], trees))

    # Undergrowth: big bushes that stop sight and feet alike (a collider inside the leaves), ferns
    # that the player walks through, boulders and fallen logs for cover.
    under = []
    for i in range(90):
        for _ in range(50):
            x, z = rng.uniform(-33, 33), rng.uniform(-19, 49)
            if clear(x, z, 0.8):
                break
        else:
            continue
        s = rng.uniform(1.0, 2.4)
        if s > 1.7:
            b = decor("Bush%d" % i, [x, s * 0.3, z], [s, s * 0.75, s * 1.1], mat(rng.choice(["Foliage", "FoliageDark"])),
                      [0, rng.uniform(0, 360), 0], mesh="Sphere")
            b["components"].insert(0, {"type": "BoxCollider", "size": [0.6, 0.8, 0.6]})
            under.append(b)
        else:
            under.append(decor("Fern%d" % i, [x, 0.15, z], [s, 0.3, s * 0.6], mat("FoliageLight"),
                               [0, rng.uniform(0, 180), 0], mesh="Sphere"))
    for i in range(12):
        for _ in range(50):
            x, z = rng.uniform(-32, 32), rng.uniform(-18, 48)
            if clear(x, z, 1.2):
                break
        else:
            continue
        s = rng.uniform(1.2, 2.2)
        under.append(block("Boulder%d" % i, [x, s * 0.35, z], [s * 1.3, s * 0.9, s], mat("MossStone"),
                           [rng.uniform(-8, 8), rng.uniform(0, 360), rng.uniform(-8, 8)]))
    for i, (x, z, turn) in enumerate([(6, 9, 20), (-20, 8, -35), (18, 30, 60), (-4, 28, 80), (24, -8, 10)]):
        under.append(block("Log%d" % i, [x, 0.4, z], [0.8, 2.6, 0.8], mat("Bark"), [0, turn, 90], mesh="Cylinder"))
    # Two logs lying in the river, cover for whoever wades.
    under += [block("RiverLog0", [10, bed + 0.35, 20.5], [0.9, 3.0, 0.9], mat("Bark"), [0, 75, 90], mesh="Cylinder"),
              block("RiverLog1", [-26, bed + 0.35, 19.5], [0.9, 2.5, 0.9], mat("Bark"), [0, -60, 90], mesh="Cylinder")]
    props.append(group("Undergrowth", [0, 0, 0], under))

    ground = block("Ground", [0, -0.5, (-21 + south) / 2], [72, 1, south + 21], mat("JungleFloor"))  # the south bank
    picks = pickups([[4, 0, -2, -20], [-22, 0, 30, 40], [3, 2.0, 44, 0]], [("Shotgun", [-6, 0, 0], 90)])
    return frame(dry, "Jungle", [0.2, 0.27, 0.21], [0.22, 0.3, 0.23], (5, 46),
                 ([62, -40, 0], 0.55, [0.82, 0.95, 0.72], [0.2, 0.27, 0.2]), ground, props, points, picks,
                 [0, 0, -10])


JUNGLE_MODES = {
    "hostages": [[-3, 0, 35], [0, 0, 35.6], [3, 0, 35]], "rescue": [0, 0, 10], "villager": [18, 0, 8],
    "bombs": [[0, 2.0, 44.2], [-24, 0, 40], [25, 0, 31], [-26, 0, -12]],
}


# ------------------------------------------------------------------------------ CITY

# Blocks 22 x 22 in three columns and three rows, streets 10 wide between them; the middle block
# is the square.
COLUMNS = [(-43, -21), (-11, 11), (21, 43)]
ROWS = [(-27, -5), (5, 27), (37, 59)]
KERB = 0.15
FACADES = ["FacadeSand", "FacadeBrick", "FacadeSlate", "FacadeWhite", "FacadeOchre"]


def car(name, pos, turn, paint):
    """A car as cover: one collider round body and cabin, wheels and glass for looks."""
    parts = [decor("Body", [0, 0.72, 0], [1.8, 0.72, 4.2], paint),
             decor("Cabin", [0, 1.38, -0.2], [1.6, 0.62, 2.2], paint),
             decor("Glass", [0, 1.38, -0.2], [1.64, 0.46, 2.0], mat("Glass")),
             decor("Bumper", [0, 0.5, 2.12], [1.84, 0.2, 0.1], mat("Gunmetal")),
             decor("LightL", [-0.6, 0.8, 2.11], [0.3, 0.14, 0.04], col(1, 0.95, 0.7)),
             decor("LightR", [0.6, 0.8, 2.11], [0.3, 0.14, 0.04], col(1, 0.95, 0.7))]
    parts += [decor("Wheel%d" % i, [x, 0.34, z], [0.68, 0.12, 0.68], mat("Tyre"), [0, 0, 90], mesh="Cylinder")
              for i, (x, z) in enumerate([(-0.86, 1.35), (0.86, 1.35), (-0.86, -1.35), (0.86, -1.35)])]
    return {"name": name, "position": pos, "rotation": [0, turn, 0], "layer": 8,
            "components": [{"type": "BoxCollider", "size": [1.84, 1.6, 4.24], "center": [0, 0.88, 0]}],
            "children": parts}


def bus(name, pos, turn):
    parts = [decor("Body", [0, 1.6, 0], [2.5, 2.8, 11], mat("BusPaint")),
             decor("Windows", [0, 2.1, 0.3], [2.54, 0.9, 9.6], mat("Glass")),
             decor("Front", [0, 2.0, 5.51], [2.2, 1.2, 0.04], mat("Glass"))]
    parts += [decor("Wheel%d" % i, [x, 0.5, z], [1.0, 0.15, 1.0], mat("Tyre"), [0, 0, 90], mesh="Cylinder")
              for i, (x, z) in enumerate([(-1.2, 3.8), (1.2, 3.8), (-1.2, -3.8), (1.2, -3.8)])]
    return {"name": name, "position": pos, "rotation": [0, turn, 0], "layer": 8,
            "components": [{"type": "BoxCollider", "size": [2.5, 3.0, 11], "center": [0, 1.6, 0]}],
            "children": parts}


def tower(name, x0, x1, z0, z1, height, facade, streets, rng):
    """A building of `height` on the footprint, window bands floor by floor and a shop front on
    each side that faces a street (`streets`: which of "N", "S", "W", "E")."""
    cx, cz, w, d = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    parts = [block("Body", [cx, KERB + height / 2, cz], [w, height, d], mat(facade)),
             decor("Cornice", [cx, KERB + height + 0.2, cz], [w + 0.4, 0.4, d + 0.4], mat("ConcreteDark"))]
    floors = int((height - 3.4) // 3.2)
    awning = rng.choice([col(0.7, 0.15, 0.15), col(0.15, 0.4, 0.6), col(0.2, 0.5, 0.25), col(0.8, 0.55, 0.1)])
    for side in streets:
        horizontal = side in "NS"
        length = (w if horizontal else d) - 1.2
        off = {"N": (0, d / 2), "S": (0, -d / 2), "W": (-w / 2, 0), "E": (w / 2, 0)}[side]
        px, pz = cx + off[0] * 1.0, cz + off[1] * 1.0
        out = {"N": (0, 0.06), "S": (0, -0.06), "W": (-0.06, 0), "E": (0.06, 0)}[side]

        def band(n, y, h, look, proud=1.0):
            size = [length, h, 0.12] if horizontal else [0.12, h, length]
            return decor(n, [px + out[0] * proud, KERB + y, pz + out[1] * proud], size, look)

        parts.append(band("Shop" + side, 1.6, 2.6, mat("Glass")))
        aw = band("Awning" + side, 3.3, 0.25, awning, proud=12)
        aw["scale"][2 if horizontal else 0] = 1.4
        parts.append(aw)
        for f in range(floors):
            parts.append(band("Windows%s%d" % (side, f), 4.9 + 3.2 * f, 1.5, mat("Glass")))
    for i in range(rng.randint(1, 2)):
        parts.append(decor("RoofUnit%d" % i, [cx + rng.uniform(-w / 4, w / 4), KERB + height + 0.6, cz + rng.uniform(-d / 4, d / 4)],
                           [2.0, 1.2, 1.6], mat("Metal")))
    return group(name, [0, 0, 0], parts)


def city(dry):
    rng = random.Random(11)
    props = []
    # Sidewalks: a kerb-high slab under each block; the square's paved.
    for i, (x0, x1) in enumerate(COLUMNS):
        for j, (z0, z1) in enumerate(ROWS):
            square = i == 1 and j == 1
            props.append(block("Pavement%d%d" % (i, j), [(x0 + x1) / 2, KERB / 2, (z0 + z1) / 2], [x1 - x0, KERB, z1 - z0],
                               mat("Paving" if square else "Sidewalk")))
    # The buildings: each block but the square cut into two or three, heights from 9 to 26; the
    # outer ones reach the map's edge, where no street runs.
    buildings = []
    for i, (x0, x1) in enumerate(COLUMNS):
        for j, (z0, z1) in enumerate(ROWS):
            if i == 1 and j == 1:
                continue
            # Inset 2.5 from every street side; flush with the edge of the map.
            bx0 = x0 if i == 0 else x0 + 2.5
            bx1 = x1 if i == 2 else x1 - 2.5
            bz0 = z0 if j == 0 else z0 + 2.5
            bz1 = z1 if j == 2 else z1 - 2.5
            streets = [s for s, on in (("W", i > 0), ("E", i < 2), ("S", j > 0), ("N", j < 2)) if on]
            along_x = (bx1 - bx0) >= (bz1 - bz0)
            cuts = rng.choice([2, 3])
            edges = [0, rng.uniform(0.35, 0.65), 1] if cuts == 2 else [0, rng.uniform(0.25, 0.4), rng.uniform(0.6, 0.75), 1]
            for k in range(len(edges) - 1):
                if along_x:
                    fx0, fx1, fz0, fz1 = bx0 + (bx1 - bx0) * edges[k], bx0 + (bx1 - bx0) * edges[k + 1], bz0, bz1
                    sides = [s for s in streets if s in "NS" or (s == "W" and k == 0) or (s == "E" and k == len(edges) - 2)]
                else:
                    fx0, fx1, fz0, fz1 = bx0, bx1, bz0 + (bz1 - bz0) * edges[k], bz0 + (bz1 - bz0) * edges[k + 1]
                    sides = [s for s in streets if s in "WE" or (s == "S" and k == 0) or (s == "N" and k == len(edges) - 2)]
                buildings.append(tower("Building%d%d%d" % (i, j, k), fx0, fx1, fz0, fz1, rng.choice([9.8, 13, 16.2, 19.4, 22.6, 25.8]),
                                       rng.choice(FACADES), sides, rng))
    props.append(group("Buildings", [0, 0, 0], buildings))
    # The map's edge behind the outer buildings, and hoardings where the streets leave it.
    edge = [block("EdgeN", [0, 6, 59.5], [88, 12, 1], mat("ConcreteDark")),
            block("EdgeS", [0, 6, -27.5], [88, 12, 1], mat("ConcreteDark")),
            block("EdgeW", [-43.5, 6, 16], [1, 12, 88], mat("ConcreteDark")),
            block("EdgeE", [43.5, 6, 16], [1, 12, 88], mat("ConcreteDark"))]
    for n, x, z, along_x in [("HoardN0", -16, 58.9, True), ("HoardN1", 16, 58.9, True), ("HoardS0", -16, -26.9, True),
                             ("HoardS1", 16, -26.9, True), ("HoardW0", -42.9, 0, False), ("HoardW1", -42.9, 32, False),
                             ("HoardE0", 42.9, 0, False), ("HoardE1", 42.9, 32, False)]:
        edge.append(decor(n, [x, 2, z], [10, 4, 0.1] if along_x else [0.1, 4, 10], mat("Hoarding")))
    # Roadblocks: a bus across each of two street ends, concrete blocks at the others.
    edge += [bus("BusN", [-16, KERB * 0, 56.5], 90), bus("BusE", [40.5, 0, 32], 0)]
    for n, x, z, turn in [("BlocksN1", 16, 57.5, 0), ("BlocksS0", -16, -25.5, 0), ("BlocksS1", 16, -25.5, 0),
                          ("BlocksW0", -41.5, 0, 90), ("BlocksW1", -41.5, 32, 90), ("BlocksE0", 41.5, 0, 90)]:
        edge.append(group(n, [x, 0, z], [block("Block%d" % k, [-3.6 + 2.4 * k, 0.55, 0], [2.0, 1.1, 0.9], mat("Concrete"),
                                               [0, rng.uniform(-12, 12), 0]) for k in range(4)], [0, turn, 0]))
    props.append(group("Edge", [0, 0, 0], edge))

    # The square: a fountain in the middle, planted trees at the corners, benches, a kiosk.
    sq = [block("Basin", [0, KERB + 0.4, 16], [7, 0.4, 7], mat("Concrete"), mesh="Cylinder"),
          decor("Pool", [0, KERB + 0.78, 16], [6.4, 0.02, 6.4], mat("Water"), mesh="Cylinder"),
          column("Spout", [0, KERB + 0.8, 16], 0.45, 2.2, mat("Concrete")),
          decor("Bowl", [0, KERB + 3.0, 16], [2.4, 0.15, 2.4], mat("Concrete"), mesh="Cylinder"),
          decor("Jet", [0, KERB + 3.5, 16], [0.5, 0.5, 0.5], mat("Water"), mesh="Sphere")]
    for k, (x, z) in enumerate([(-8, 8), (8, 8), (-8, 24), (8, 24)]):
        sq += [block("Planter%d" % k, [x, KERB + 0.35, z], [2.2, 0.7, 2.2], mat("Concrete")),
               column("PlaneTree%d" % k, [x, KERB + 0.7, z], 0.2, 3.2, mat("Bark"), collider=False),
               decor("PlaneCrown%d" % k, [x, KERB + 4.6, z], [3.4, 2.6, 3.4], mat("Foliage"), mesh="Sphere")]
    for k, (x, z, turn) in enumerate([(-4.5, 11, 0), (4.5, 11, 0), (-4.5, 21, 180), (4.5, 21, 180), (-9, 16, 90), (9, 16, -90)]):
        sq.append(block("Bench%d" % k, [x, KERB + 0.25, z], [2.0, 0.5, 0.6], mat("Wood"), [0, turn, 0]))
    sq += [block("Kiosk", [-6, KERB + 1.3, 20], [2.6, 2.6, 2.2], mat("KioskPaint")),
           decor("KioskAwning", [-6, KERB + 2.75, 20], [3.0, 0.2, 2.6], col(0.85, 0.2, 0.15)),
           block("Monument", [7, KERB + 1.2, 20], [1.2, 2.4, 1.2], mat("Concrete")),
           decor("MonumentTop", [7, KERB + 3.0, 20], [0.7, 1.2, 0.7], mat("Brass"), mesh="Sphere")]
    props.append(group("Square", [0, 0, 0], sq))

    # The streets: a centre line down each, zebra crossings round the square, lamps along the
    # sidewalks, cars as cover (some parked by the kerb, some left across the road).
    street = [decor("LineNS0", [-16, 0.01, 16], [0.2, 0.02, 86], mat("RoadPaint")),
              decor("LineNS1", [16, 0.01, 16], [0.2, 0.02, 86], mat("RoadPaint")),
              decor("LineEW0", [0, 0.01, 0], [86, 0.02, 0.2], mat("RoadPaint")),
              decor("LineEW1", [0, 0.01, 32], [86, 0.02, 0.2], mat("RoadPaint"))]
    for k in range(6):
        street += [decor("ZebraS%d" % k, [-3.75 + 1.5 * k, 0.01, 2.2], [0.7, 0.02, 3.5], mat("RoadPaint")),
                   decor("ZebraN%d" % k, [-3.75 + 1.5 * k, 0.01, 29.8], [0.7, 0.02, 3.5], mat("RoadPaint")),
                   decor("ZebraW%d" % k, [-13.2, 0.01, 12.25 + 1.5 * k], [3.5, 0.02, 0.7], mat("RoadPaint")),
                   decor("ZebraE%d" % k, [13.2, 0.01, 12.25 + 1.5 * k], [3.5, 0.02, 0.7], mat("RoadPaint"))]
    lamps = []
    # On the kerbs of the streets, never in the roadway.
    for k, (x, z) in enumerate([(-28, -5.7), (4, -5.7), (28, 5.7), (-4, 5.7), (-28, 26.3), (4, 26.3), (28, 37.7),
                                (-4, 37.7), (-21.7, -16), (-10.3, 16), (-21.7, 48), (21.7, -16), (10.3, 16),
                                (21.7, 48)]):
        lamps += [column("Lamp%d" % k, [x, KERB, z], 0.09, 5.0, mat("Gunmetal")),
                  decor("LampHead%d" % k, [x, KERB + 5.1, z], [0.5, 0.25, 0.5], col(1, 0.95, 0.75), mesh="Sphere")]
    street.append(group("Lamps", [0, 0, 0], lamps))
    paints = [col(0.75, 0.12, 0.1), col(0.12, 0.25, 0.6), col(0.9, 0.9, 0.88), col(0.95, 0.75, 0.1), col(0.2, 0.22, 0.24),
              col(0.3, 0.5, 0.35)]
    cars = [(-19, -2, 0), (-13, 10, 180), (-19, 22, 0), (-13, 44, 175), (19, -8, 0), (13, 14, 190), (19, 26, 0),
            (14.5, 48, 160), (-6, -3.5, 90), (7, 3.4, -90), (-30, -3, 90), (31, 2, -70), (-28, 34, 100), (27, 29.5, 85),
            (3, 34, 60), (-16, 38.5, 20), (16, -18, 30)]
    street += [car("Car%d" % k, [x, 0, z], turn, paints[k % len(paints)]) for k, (x, z, turn) in enumerate(cars)]
    street += [block("BusStop", [-4, KERB + 1.2, -6.2], [4.0, 2.4, 0.12], mat("Glass")),
               decor("BusStopRoof", [-4, KERB + 2.45, -5.7], [4.2, 0.1, 1.4], mat("Gunmetal")),
               block("Dumpster", [28, 0.7, -6.5], [2.0, 1.4, 1.2], mat("MetalGreen")),
               block("Dumpster2", [-27, 0.7, 38.6], [2.0, 1.4, 1.2], mat("ContainerBlue"))]
    street += [{"prefab": "explosive_barrel", "name": "Barrel%d" % i, "position": p}
               for i, p in enumerate([[-20, 0.6, 5], [12.5, 0.6, 30], [30, 0.6, 4], [-31, 0.6, 28]])]
    props.append(group("Streets", [0, 0, 0], street))

    ground = block("Ground", [0, -0.5, 16], [88, 1, 88], mat("Asphalt"))
    points = [[-16, 0, 30], [16, 0, 34], [0, 0, 34], [-31, 0, 1], [31, 0, -2], [-16, 0, 50]]
    picks = pickups([[4, 0, -2, 15], [-3, KERB, 25.5, 0], [26, KERB, 28, 90]], [("Sniper", [-6, 0, 1], 90)])
    return frame(dry, "City", [0.55, 0.69, 0.88], [0.72, 0.76, 0.82], (40, 170),
                 ([42, 32, 0], 1.1, [1.0, 0.93, 0.82], [0.42, 0.44, 0.5]), ground, props, points, picks,
                 [0, 0, -8])


CITY_MODES = {
    "hostages": [[-31, 0, 30.5], [-31, 0, 32.5], [-31, 0, 34.5]], "rescue": [-14, 0, 15.5], "villager": [24, 0, 16],
    "bombs": [[0, KERB, 24.5], [-32, 0, 32], [33, 0, 34], [16, 0, 52]],
}

# Where the modes made from each map put their hostages, rescue zone, bystander and bomb sites.
DUST_MODES = {
    "hostages": [[-9, 0, 35], [-6, 0, 35.5], [-3, 0, 35]], "rescue": [-1.8, 0, 12], "villager": [12, 0, 26],
    "bombs": [[-6, 0, 24], [20, 0, 28], [-22, 0, 10], [10, 0, 33]],
}

MAPS = [building, jungle, city]
MODES = {"Dry": DUST_MODES, "Building": BUILDING_MODES, "Jungle": JUNGLE_MODES, "City": CITY_MODES}
