#!/usr/bin/env python3
"""Writes the characters a player chooses, buys and steers, from the table below: for each one a
model prefab (assets/prefabs/char_NAME.json: the figure built from primitives and the shared
materials, with its idle, walk, run, jump, attack and hit clips on one animation player), the
melee character that fights in the zombies levels (melee_NAME.json: the model on a physics body
with the melee controller, its weapon's hit volumes and footsteps), the third-person walker
(tp_NAME.json: the model on a capsule mover with the third-person controller and motor) and the
same walker on the simpler mover of the training yard (simple_NAME.json: NewController).

Run from the top of a checkout; it rewrites those files and is safe to run again.

The figure stands on its feet at the origin facing +z. Parts turn about their joints: Body at the
hips (it carries the torso, head, arms and gear), ArmL / ArmR at the shoulders (the right hand
holds the weapon), LegL / LegR at the hips. Every clip keys every joint, so a cross-fade between
any two blends the whole pose.
"""
import json

PREFABS = "assets/prefabs/"


def part(name, mesh, position, scale, look, rotation=None, children=None):
    o = {"name": name, "position": position, "scale": scale,
         "components": [dict({"type": "MeshRenderer", "mesh": mesh}, **look)]}
    if rotation:
        o["rotation"] = rotation
    if children:
        o["children"] = children
    return o


def joint(name, position, children):
    return {"name": name, "position": position, "children": children}


def mat(name):
    return {"material": name}


def col(r, g, b):
    return {"color": [r, g, b, 1]}


# ---------------------------------------------------------------- what each character wears

def headgear(kind, h, c):
    top = 0.86 * h
    if kind == "cap":  # the recruit's helmet
        return [part("Helmet", "Sphere", [0, top + 0.07, 0], [0.4, 0.26, 0.42], c["gear"]),
                part("Brim", "Box", [0, top + 0.02, 0.17], [0.34, 0.03, 0.12], c["gear"])]
    if kind == "hood":
        return [part("Hood", "Sphere", [0, top + 0.05, -0.09], [0.41, 0.43, 0.38], c["gear"]),
                part("Goggles", "Box", [0, top + 0.12, 0.13], [0.26, 0.06, 0.05], mat("Gunmetal"))]
    if kind == "mask":
        return [part("Wrap", "Sphere", [0, top + 0.02, -0.01], [0.39, 0.39, 0.39], c["gear"]),
                part("Eyes", "Box", [0, top + 0.03, 0.17], [0.24, 0.05, 0.04], col(0.9, 0.85, 0.7)),
                part("Tail", "Box", [0.05, top + 0.02, -0.24], [0.05, 0.04, 0.22], c["accent"], [20, 10, 0])]
    if kind == "bald":
        return [part("Beard", "Box", [0, top - 0.1, 0.12], [0.26, 0.16, 0.14], col(0.3, 0.2, 0.12)),
                part("Band", "Cylinder", [0, top + 0.08, 0], [0.38, 0.025, 0.38], c["accent"])]
    if kind == "helm":
        return [part("Helm", "Cylinder", [0, top + 0.02, 0], [0.42, 0.2, 0.42], mat("Steel")),
                part("Visor", "Box", [0, top + 0.02, 0.2], [0.3, 0.05, 0.03], mat("Gunmetal")),
                part("Plume", "Box", [0, top + 0.28, -0.02], [0.05, 0.16, 0.3], c["accent"])]
    raise ValueError(kind)


def gear(kind, h, w, c):
    if kind == "pack":
        return [part("Pack", "Box", [0, 0.4 * h, -0.24 * w], [0.42 * w, 0.42 * h, 0.18], mat("Gear"))]
    if kind == "quiver":
        return [part("Roll", "Cylinder", [0, 0.62 * h, -0.2 * w], [0.14, 0.22, 0.14], mat("Leather"), [0, 0, 90]),
                part("Satchel", "Box", [0.2 * w, 0.05 * h, 0.12], [0.16, 0.16, 0.1], mat("Leather"))]
    if kind == "sash":
        return [part("Sash", "Box", [0, 0.04 * h, 0], [0.58 * w, 0.08, 0.36 * w], c["accent"]),
                part("Scabbard", "Box", [-0.22 * w, 0.38 * h, -0.2 * w], [0.05, 0.05, 0.8], mat("Gunmetal"), [-50, 0, 30])]
    if kind == "pads":
        return [part("PadL", "Sphere", [-0.36 * w, 0.66 * h, 0], [0.3, 0.22, 0.3], mat("Leather")),
                part("PadR", "Sphere", [0.36 * w, 0.66 * h, 0], [0.3, 0.22, 0.3], mat("Leather")),
                part("Belt", "Cylinder", [0, 0.04 * h, 0], [0.6 * w, 0.05, 0.4 * w], mat("Leather"))]
    if kind == "cape":
        return [part("Cape", "Box", [0, 0.3 * h, -0.22 * w], [0.5 * w, 0.7 * h, 0.03], c["accent"], [-6, 0, 0]),
                part("Tabard", "Box", [0, 0.24 * h, 0.18 * w], [0.34 * w, 0.5 * h, 0.02], c["accent"])]
    raise ValueError(kind)


# A weapon held in the right hand, pointing forward when the arm hangs.
def weapon(kind):
    steel, grip = mat("Steel"), mat("Leather")
    if kind == "knife":
        return [part("Grip", "Box", [0, 0, 0.05], [0.05, 0.05, 0.14], grip),
                part("Blade", "Box", [0, 0, 0.25], [0.025, 0.07, 0.28], steel)]
    if kind == "machete":
        return [part("Grip", "Box", [0, 0, 0.05], [0.05, 0.05, 0.16], grip),
                part("Blade", "Box", [0, 0.02, 0.42], [0.025, 0.11, 0.6], steel)]
    if kind == "katana":
        return [part("Grip", "Box", [0, 0, 0.08], [0.04, 0.04, 0.22], col(0.5, 0.1, 0.1)),
                part("Guard", "Cylinder", [0, 0, 0.2], [0.12, 0.01, 0.12], mat("Gunmetal"), [90, 0, 0]),
                part("Blade", "Box", [0, 0, 0.65], [0.018, 0.05, 0.9], steel)]
    if kind == "hammer":
        return [part("Haft", "Cylinder", [0, 0, 0.35], [0.06, 0.45, 0.06], mat("Bark"), [90, 0, 0]),
                part("Head", "Box", [0, 0, 0.8], [0.34, 0.26, 0.24], mat("Gunmetal"))]
    if kind == "sword":
        return [part("Grip", "Box", [0, 0, 0.05], [0.05, 0.05, 0.16], grip),
                part("Guard", "Box", [0, 0, 0.15], [0.28, 0.04, 0.04], mat("Gunmetal")),
                part("Blade", "Box", [0, 0, 0.55], [0.03, 0.09, 0.75], steel)]
    raise ValueError(kind)


def offhand(kind, c):
    if kind == "shield":
        return [part("Shield", "Cylinder", [-0.1, 0, 0.1], [0.6, 0.04, 0.6], mat("Steel"), [0, 0, 90],
                     [part("Boss", "Sphere", [0, 1.2, 0], [0.3, 0.6, 0.3], c["accent"])])]
    if kind == "torch":
        return [part("Torch", "Cylinder", [0, 0, 0.1], [0.06, 0.12, 0.06], mat("Bark"), [90, 0, 0]),
                part("Lamp", "Sphere", [0, 0, 0.24], [0.1, 0.1, 0.1], col(1.0, 0.85, 0.4))]
    return []


# ---------------------------------------------------------------- the roster

CHARACTERS = [
    {"name": "Recruit", "file": "recruit", "price": 0, "height": 1.0, "width": 1.0, "limb": 1.0,
     "look": {"torso": mat("PlayerUniform"), "legs": mat("Gear"), "arms": mat("PlayerUniform"),
              "skin": mat("Skin"), "gear": mat("Gear"), "accent": col(0.85, 0.7, 0.2)},
     "head": "cap", "gear": "pack", "weapon": "knife", "offhand": None, "tempo": 1.0,
     "attacks": ["slash", "stab"], "damage": [5, 10]},
    {"name": "Ranger", "file": "ranger", "price": 1500, "height": 1.04, "width": 0.9, "limb": 0.9,
     "look": {"torso": mat("ScoutUniform"), "legs": mat("DesertUniform"), "arms": mat("ScoutUniform"),
              "skin": col(0.62, 0.45, 0.32), "gear": mat("ScoutUniform"), "accent": col(0.6, 0.4, 0.2)},
     "head": "hood", "gear": "quiver", "weapon": "machete", "offhand": "torch", "tempo": 0.9,
     "attacks": ["slash", "sweep"], "damage": [7, 12]},
    {"name": "Shadow", "file": "shadow", "price": 2700, "height": 0.97, "width": 0.85, "limb": 0.85,
     "look": {"torso": mat("ShadowCloth"), "legs": mat("ShadowCloth"), "arms": mat("ShadowCloth"),
              "skin": mat("Skin"), "gear": mat("ShadowCloth"), "accent": mat("Crimson")},
     "head": "mask", "gear": "sash", "weapon": "katana", "offhand": None, "tempo": 0.8,
     "attacks": ["slash", "stab", "sweep"], "damage": [8, 13]},
    {"name": "Brute", "file": "brute", "price": 4200, "height": 1.12, "width": 1.45, "limb": 1.5,
     "look": {"torso": mat("HeavyUniform"), "legs": mat("Gunmetal"), "arms": mat("Skin"),
              "skin": mat("Skin"), "gear": mat("Leather"), "accent": mat("Crimson")},
     "head": "bald", "gear": "pads", "weapon": "hammer", "offhand": None, "tempo": 1.25,
     "attacks": ["smash", "sweep"], "damage": [12, 18]},
    {"name": "Warden", "file": "warden", "price": 6000, "height": 1.06, "width": 1.15, "limb": 1.15,
     "look": {"torso": mat("Steel"), "legs": mat("Steel"), "arms": mat("Steel"),
              "skin": mat("Skin"), "gear": mat("Steel"), "accent": col(0.15, 0.3, 0.7)},
     "head": "helm", "gear": "cape", "weapon": "sword", "offhand": "shield", "tempo": 1.1,
     "attacks": ["slash", "bash"], "damage": [9, 15]},
]


def figure(c):
    h, w, t = c["height"], c["width"], c["limb"]
    lk = c["look"]
    weapon_parts = weapon(c["weapon"])
    hand = -0.62 * h
    arm = lambda side, x, extra: joint(side, [x * w, 0.62 * h, 0], [
        part("Upper", "Capsule", [0, -0.3 * h, 0], [0.15 * t, 0.3 * h, 0.15 * t], lk["arms"]),
        part("Hand", "Sphere", [0, hand, 0], [0.13 * t, 0.13 * t, 0.13 * t], lk["skin"]),
    ] + extra)
    body = joint("Body", [0, 0.95 * h, 0], [
        part("Torso", "Capsule", [0, 0.33 * h, 0], [0.56 * w, 0.36 * h, 0.34 * w], lk["torso"]),
        part("Head", "Sphere", [0, 0.86 * h, 0], [0.35, 0.37, 0.35], lk["skin"]),
    ] + headgear(c["head"], h, lk) + gear(c["gear"], h, w, lk) + [
        arm("ArmL", -0.36, [joint("Offhand", [0, hand, 0], offhand(c["offhand"], lk))] if c["offhand"] else []),
        arm("ArmR", 0.36, [joint("Weapon", [0, hand, 0.02], weapon_parts)]),
    ])
    leg = lambda side, x: joint(side, [x * w, 0.95 * h, 0], [
        part("Thigh", "Capsule", [0, -0.44 * h, 0], [0.2 * t, 0.44 * h, 0.2 * t], lk["legs"]),
        part("Boot", "Box", [0, -0.9 * h, 0.06], [0.19 * t, 0.1, 0.3], mat("Gunmetal")),
    ])
    return [body, leg("LegL", -0.14), leg("LegR", 0.14)]


# ---------------------------------------------------------------- the clips

def keys(times, values):
    return [[round(tm, 3)] + v for tm, v in zip(times, values)]


def curve(path, prop, times, values):
    return {"path": path, "property": prop, "keys": keys(times, values)}


def clips(c):
    h, s = c["height"], c["tempo"]
    hip = [0, 0.95 * h, 0]
    up = lambda dy: [0, round(0.95 * h + dy, 3), 0]
    out = []

    def clip(name, length, loop, body_pos, body_rot, arm_l, arm_r, leg_l, leg_r, times):
        out.append({"name": name, "length": round(length, 3), "loop": loop, "curves": [
            curve("Body", "position", times, body_pos),
            curve("Body", "rotation", times, body_rot),
            curve("Body/ArmL", "rotation", times, arm_l),
            curve("Body/ArmR", "rotation", times, arm_r),
            curve("LegL", "rotation", times, leg_l),
            curve("LegR", "rotation", times, leg_r),
        ]})

    def cycle(name, length, stride, swing, bob, lean, hold):
        # A gait: the legs swing opposite, the arms against them; the body rises twice a stride.
        q = [length * i / 4 for i in range(5)]
        clip(name, length, True,
             [up(0), up(bob), up(0), up(bob), up(0)],
             [[lean, 0, 0]] * 5,
             [[-swing, 0, 0], [0, 0, 0], [swing, 0, 0], [0, 0, 0], [-swing, 0, 0]],
             [[hold + swing, 0, 0], [hold, 0, 0], [hold - swing, 0, 0], [hold, 0, 0], [hold + swing, 0, 0]],
             [[stride, 0, 0], [0, 0, 0], [-stride, 0, 0], [0, 0, 0], [stride, 0, 0]],
             [[-stride, 0, 0], [0, 0, 0], [stride, 0, 0], [0, 0, 0], [-stride, 0, 0]], q)

    hold = -20  # the weapon arm is carried a little forward
    n = [0, 1.0 * s, 2.0 * s]
    clip("idle", 2.0 * s, True, [hip, up(0.015), hip], [[0, 0, 0], [2, 0, 0], [0, 0, 0]],
         [[0, 0, -4], [3, 0, -6], [0, 0, -4]], [[hold, 0, 4], [hold - 4, 0, 6], [hold, 0, 4]],
         [[0, 0, 0]] * 3, [[0, 0, 0]] * 3, n)
    cycle("walk", 0.9 * s, 28, 22, 0.035, 4, hold)
    cycle("run", 0.55 * s, 50, 45, 0.07, 14, hold - 25)
    j = [0, 0.15 * s, 0.6 * s]
    clip("falling", 0.6 * s, False, [hip, up(0.05), up(0.03)], [[0, 0, 0], [-8, 0, 0], [-4, 0, 0]],
         [[0, 0, 0], [-150, 0, -20], [-120, 0, -20]], [[hold, 0, 0], [-150, 0, 20], [-120, 0, 20]],
         [[0, 0, 0], [-60, 0, 0], [-45, 0, 0]], [[0, 0, 0], [25, 0, 0], [15, 0, 0]], j)
    # Attacks: a wind-up, the strike, the recovery.
    a = lambda length: [0, 0.3 * length, 0.6 * length, length]
    attacks = {
        "slash": (0.6, [hip, hip, up(-0.04), hip], [[0, 0, 0], [0, -30, 0], [8, 35, 0], [0, 0, 0]],
                  [[0, 0, 0], [-30, 0, -20], [10, 0, -10], [0, 0, 0]],
                  [[hold, 0, 0], [-160, 0, 30], [15, 0, -25], [hold, 0, 0]]),
        "stab": (0.5, [hip, hip, up(-0.03), hip], [[0, 0, 0], [-4, 15, 0], [14, -10, 0], [0, 0, 0]],
                 [[0, 0, 0], [-20, 0, 0], [15, 0, 0], [0, 0, 0]],
                 [[hold, 0, 0], [-40, 0, 0], [-95, 0, 0], [hold, 0, 0]]),
        "sweep": (0.7, [hip, up(-0.05), up(-0.08), hip], [[0, 0, 0], [4, -60, 0], [10, 70, 0], [0, 0, 0]],
                  [[0, 0, 0], [-40, 0, -30], [-20, 0, -60], [0, 0, 0]],
                  [[hold, 0, 0], [-90, 0, 60], [-90, 0, -60], [hold, 0, 0]]),
        "smash": (0.9, [hip, up(0.04), up(-0.12), hip], [[0, 0, 0], [-14, 0, 0], [25, 0, 0], [0, 0, 0]],
                  [[0, 0, 0], [-170, 0, 10], [-40, 0, 10], [0, 0, 0]],
                  [[hold, 0, 0], [-175, 0, -10], [-40, 0, -10], [hold, 0, 0]]),
        "bash": (0.6, [hip, hip, up(-0.03), hip], [[0, 0, 0], [0, 25, 0], [12, -30, 0], [0, 0, 0]],
                 [[0, 0, 0], [-60, 0, -30], [-90, 0, 10], [0, 0, 0]],
                 [[hold, 0, 0], [-30, 0, 0], [-10, 0, 0], [hold, 0, 0]]),
    }
    for name in c["attacks"]:
        length, bp, br, al, ar = attacks[name]
        length *= s
        clip(name, length, False, bp, br, al, ar,
             [[0, 0, 0], [-15, 0, 0], [-30, 0, 0], [0, 0, 0]], [[0, 0, 0], [10, 0, 0], [20, 0, 0], [0, 0, 0]],
             a(length))
    r = [0, 0.15, 0.5]
    clip("hit", 0.5, False, [hip, up(-0.05), hip], [[0, 0, 0], [-22, 10, 0], [0, 0, 0]],
         [[0, 0, 0], [-50, 0, -40], [0, 0, 0]], [[hold, 0, 0], [-50, 0, 40], [hold, 0, 0]],
         [[0, 0, 0], [15, 0, 0], [0, 0, 0]], [[0, 0, 0], [-10, 0, 0], [0, 0, 0]], r)
    return out


def model(c):
    return {"name": c["name"], "components": [{"type": "AnimationPlayer", "clips": clips(c), "playOnStart": "idle"}],
            "children": figure(c)}


def with_hit_volume(tree, c):
    # The melee character's weapon reach: a hit volume in front of it, as deep and wide as its
    # weapon strikes, shown only while an attack plays. It stays put while the weapon swings, so an
    # enemy in reach is entered once per attack.
    reach = {"knife": (1.0, 1.1), "machete": (1.3, 1.3), "katana": (1.6, 1.5), "hammer": (1.5, 1.9),
             "sword": (1.5, 1.5)}[c["weapon"]]
    depth, width = reach
    lo, hi = c["damage"]
    h = c["height"]
    tree["children"].append({"name": "Reach", "components": [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, round(1.0 * h, 3), round(0.25 + depth / 2, 3)],
         "size": [width, round(1.4 * h, 3), depth]},
        {"type": "PlayerAttack", "TargetBehaviour": "Aggressive", "MinDamage": lo, "MaxDamage": hi}]})
    return tree


def with_marker(tree, c):
    # A disc of the player's own colour on the ground under the played character, a colour no
    # enemy wears (the zombies are green, as some of the characters are), so the player is told
    # from them at a glance.
    d = round(1.5 * c["width"], 3)
    tree["children"].append({"name": "Marker", "position": [0, 0.02, 0], "scale": [d, 0.02, d],
                             "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "material": "PlayerMarker"}]})
    return tree


def melee(c):
    h = c["height"]
    radius = round(0.3 + 0.1 * c["width"], 3)
    tree = with_marker(with_hit_volume(model(c), c), c)
    tree["components"][0]["playOnStart"] = ""
    tree.update({"tag": "Player", "layer": 11})
    tree["components"] += [
        {"type": "CapsuleCollider", "radius": radius, "height": round(1.9 * h, 3), "center": [0, round(0.95 * h, 3), 0]},
        {"type": "RigidBody", "mass": round(70 * c["width"], 1)},
        {"type": "AudioSource"},
        {"type": "PlayerHealth", "onDamage": [{"target": "./", "call": "MeleeCharacterController.hittedPlyer"}]},
        {"type": "MeleeCharacterController",
         "attackingObjects": ["./Reach"],
         "AttackAnimations": c["attacks"], "HittedPlayerAnim": "hit",
         "run": "run", "walk": "walk", "idle": "idle", "falling": "falling",
         "walkSpeed": round(6 / c["tempo"] ** 0.5, 2), "runSpeed": round(12 / c["tempo"] ** 0.5, 2),
         "AttackSounds": ["click"], "footStepSound": "footstep",
         "walkFootStepSeconds": round(0.45 * c["tempo"], 3), "runFootStepSeconds": round(0.28 * c["tempo"], 3)}]
    return tree


def third_person(c):
    h = c["height"]
    tree = with_marker(model(c), c)
    tree["components"][0]["playOnStart"] = ""
    tree.update({"tag": "Player", "layer": 11})
    tree["components"] += [
        {"type": "CharacterBody", "radius": round(0.3 + 0.1 * c["width"], 3), "height": round(1.9 * h, 3),
         "center": [0, round(0.95 * h, 3), 0]},
        {"type": "TP_Controller", "run": "run", "left": "walk", "right": "walk", "idle": "idle", "jump": "falling"},
        {"type": "TP_Motor"}]
    return tree


def simple(c):
    # The same figure on the simpler mover (NewController): a body whose velocity the mover sets
    # every physics step from the input turned by the camera, upright however it is pushed.
    h = c["height"]
    tree = with_marker(model(c), c)
    tree["components"][0]["playOnStart"] = "idle"
    tree.update({"tag": "Player", "layer": 11})
    tree["components"] += [
        {"type": "CapsuleCollider", "radius": round(0.3 + 0.1 * c["width"], 3), "height": round(1.9 * h, 3),
         "center": [0, round(0.95 * h, 3), 0]},
        {"type": "RigidBody", "mass": 5, "freezeRotation": True},
        {"type": "NewController"}]
    return tree


def flat(v):
    return not isinstance(v, (dict, list)) or (isinstance(v, list) and all(flat(x) and not isinstance(x, dict) for x in v))


def dump(v, indent=0):
    # Objects one key a line; lists of numbers (and of short lists of numbers, as keys are) on
    # one line, so a clip reads as a table.
    pad = "  " * indent
    if isinstance(v, dict):
        if all(flat(x) for x in v.values()) and len(json.dumps(v)) < 100:
            return json.dumps(v)
        items = [pad + "  " + json.dumps(k) + ": " + dump(x, indent + 1) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if flat(v):
            return json.dumps(v)
        return "[\n" + ",\n".join(pad + "  " + dump(x, indent + 1) for x in v) + "\n" + pad + "]"
    return json.dumps(v)


def save(name, obj, comment):
    with open(PREFABS + name + ".json", "w") as f:
        f.write("// " + comment + " Written by tools/character_assets.py.\n")
        f.write(dump(obj) + "\n")


if __name__ == "__main__":
    for c in CHARACTERS:
        save("char_" + c["file"], model(c), "%s, as the character screens show it." % c["name"])
        save("melee_" + c["file"], melee(c), "%s as the melee character of the zombies levels." % c["name"])
        save("tp_" + c["file"], third_person(c), "%s as the third-person walker." % c["name"])
        save("simple_" + c["file"], simple(c), "%s on the simpler mover of the training yard." % c["name"])


# ---------------------------------------------------------------- the character screen

SCENES = "assets/scenes/"
YARD_INDEX = 13  # "Training Yard" in assets/scenes/build.json


def materials():
    text = open("assets/materials.json").read()
    return json.loads("\n".join(l for l in text.splitlines() if not l.lstrip().startswith("//")))


def colour(look, table):
    return look["color"] if "color" in look else table[look["material"]]["color"]


def rect(pos=(0, 0), size=(100, 30), anchor="MiddleCenter", pivot=None):
    r = {"type": "RectTransform", "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if anchor != "MiddleCenter":
        r["anchorMin"] = r["anchorMax"] = anchor
        r["pivot"] = pivot or anchor
    elif pivot:
        r["pivot"] = pivot
    return r


def stretch():
    return {"type": "RectTransform", "anchorMin": "LowerLeft", "anchorMax": "UpperRight", "sizeDelta": [0, 0]}


def label(name, text, size, pos=(0, 0), box=(300, 40), anchor="MiddleCenter", color=None):
    t = {"type": "Text", "text": text, "fontSize": size}
    if color:
        t["color"] = color
    return {"name": name, "components": [rect(pos, box, anchor), t]}


def button(name, text, pos, size, anchor, calls, font=22, active=True, back=False):
    # back: the screen's way back, pressed by Escape, a phone's back button or a gamepad's B.
    b = {"prefab": "menu_button", "name": name, "overrides": {
        "": {"RectTransform": rect(pos, size, anchor), "Button": {"onClick": calls}},
        "Label": {"Text": {"text": text, "fontSize": font}}}}
    del b["overrides"][""]["RectTransform"]["type"]
    if not active:
        b["active"] = False
    if back:
        b["components"] = [{"type": "BackAction"}]
    return b


def call(target, what, arg=None):
    c = {"target": target, "call": what}
    if arg is not None:
        c["arg"] = arg
    return c


def tile(c, i, x, table):
    # A tile of the flat strip: its image is tinted white when the character is unlocked and
    # black when not; a small figure in the character's colours and its name lie on it, placed by
    # fractions of the tile so they grow with it when it is the chosen one.
    lk = c["look"]
    w = c["width"]

    def box(name, x0, y0, x1, y1, extra):
        return {"name": name, "components": [
            {"type": "RectTransform", "anchorMin": [round(x0, 3), round(y0, 3)], "anchorMax": [round(x1, 3), round(y1, 3)],
             "sizeDelta": [0, 0]}] + extra}

    part_image = lambda name, half, y0, y1, look: box(
        name, 0.5 - half, y0, 0.5 + half, y1, [{"type": "Image", "color": colour(look, table), "raycastTarget": False}])
    return {"name": "Tile%d" % i, "components": [
        rect((x, 0), (90, 110)), {"type": "Image", "raycastTarget": False},
        {"type": "SelectableCharacter", "m_CharacterName": c["name"]}], "children": [
        part_image("Head", 0.11, 0.7, 0.88, lk["skin"]),
        part_image("Torso", 0.17 * w, 0.45, 0.7, lk["torso"]),
        part_image("Legs", 0.12 * w, 0.25, 0.45, lk["legs"]),
        box("Name", 0.0, 0.02, 1.0, 0.22, [{"type": "Text", "text": c["name"].upper(), "fontSize": 16,
                                            "color": [0.55, 0.55, 0.55, 1]}])]}


def selection_scene():
    table = materials()
    names = [c["name"] for c in CHARACTERS]
    stage = "Stage/CharacterSelector"
    flat = "FlatStage/FlatSelector"
    row = lambda scale: [{"prefab": "char_" + c["file"], "rotation": [0, 180, 0], "scale": scale} for c in CHARACTERS]
    shop = "Canvas/Carousel/Selector/Shop"
    objects = [
        {"prefab": "adds"},  # the ad controller the loading screen asks for its interstitial
        {"name": "Main Camera", "tag": "MainCamera", "rotation": [14, 0, 0], "components": [
            {"type": "Camera", "fieldOfView": 45, "clearColor": [0.16, 0.19, 0.26, 1], "fog": False},
            {"type": "AudioSource", "clip": "click"}]},
        {"name": "Directional Light", "rotation": [40, 150, 0], "components": [{"type": "Light", "intensity": 1.1}]},
        {"name": "Loader", "components": [{"type": "LevelLoader", "Loading_Gameobject": "Canvas/Loading",
                                           "sliderBar": "Canvas/Loading/Bar", "loadingText": "Canvas/Loading/Percent"}]},
        {"name": "PlayLoader", "components": [{"type": "ChosenMapLoader"}]},
        {"name": "Clock", "components": [{"type": "MenuClock"}]},  # a paused level's MENU leads here
        # The 3D stage: the carousel, the preview on its plinth while the carousel is closed.
        {"name": "Stage", "children": [
            {"name": "Floor", "position": [0, -0.25, -2], "scale": [40, 0.5, 22],
             "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "Stone"}]},
            {"name": "Backdrop", "position": [0, 4, 9], "scale": [40, 10, 0.5],
             "components": [{"type": "MeshRenderer", "mesh": "Box", "color": [0.22, 0.26, 0.34, 1]}]},
            {"name": "CharacterSelector", "components": [{"type": "CharacterSelectionController",
                "m_CharacterViewCamera": "Main Camera", "m_CameraDistance": -12.5, "m_CameraYPosition": 3.2,
                "m_Characters": [stage + "/" + n for n in names]}],
             "children": row([1, 1, 1])},
            {"name": "Plinth", "position": [0, 0.05, -4], "scale": [1.6, 0.05, 1.6],
             "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "material": "Steel"}]},
            {"name": "Preview", "position": [0, 0.1, -4], "rotation": [0, 180, 0],
             "components": [{"type": "AnimationPlayer"}]},
        ]},
        # The flat roster: the flat carousel of cut-outs before its own camera.
        {"name": "FlatStage", "active": False, "children": [
            {"name": "FlatCamera", "components": [{"type": "Camera", "fieldOfView": 50, "depth": 1,
                                                   "clearColor": [0.3, 0.22, 0.18, 1], "fog": False}]},
            {"name": "Wall", "position": [0, 2, 3], "scale": [40, 12, 0.2],
             "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "Sandstone"}]},
            {"name": "FlatSelector", "components": [{"type": "CharacterSelectionController2D",
                "m_CharacterViewCamera": "FlatStage/FlatCamera", "m_CameraDistance": -14,
                "m_Characters": [flat + "/" + n for n in names]}],
             "children": row([1, 1, 0.05])},
        ]},
        {"name": "Screens", "components": [{"type": "ScreenSwitch", "screens": [
            {"objects": ["Stage", "Canvas/Carousel"]}, {"objects": ["FlatStage", "Canvas/Flat"]}]}]},
        {"name": "PreviewSwitch", "components": [{"type": "ScreenSwitch", "screens": [
            {"objects": ["Stage/Preview", "Stage/Plinth"]}, {"objects": []}]}]},
        {"name": "Opener", "components": [{"type": "ExampleOpenSelector", "m_CharacterSelector": stage,
            "m_SelectedCharacter": "Stage/Preview", "m_SelectionController": stage,
            "m_ToggleText": "Canvas/Carousel/Toggle/Label", "m_SelectButton": "Canvas/Carousel/Selector"}]},
    ]
    open_close = [call("Opener", "ExampleOpenSelector.ToggleView"), call("PreviewSwitch", "ScreenSwitch.Next")]
    play = [call("PlayLoader", "ChosenMapLoader.Play")]
    carousel_ui = {"name": "Carousel", "components": [stretch()], "children": [
        label("Title", "CHOOSE YOUR SOLDIER", 34, (0, -28), (520, 56), "UpperCenter"),
        button("Roster", "ROSTER", (24, -24), (180, 56), "UpperLeft", [call("Screens", "ScreenSwitch.Show", 1)]),
        button("Try", "TRY", (24, -96), (180, 56), "UpperLeft", [call("Loader", "LevelLoader.laod_scen", YARD_INDEX)]),
        button("Toggle", "CLOSE", (-24, -24), (180, 56), "UpperRight", open_close),
        # While the selector is open, back closes it (the toggle would open it again when closed).
        {"name": "Selector", "components": [stretch(), {"type": "BackAction", "button": "Canvas/Carousel/Toggle",
                                                        "dialog": True}], "children": [
            label("MoneyLabel", "MONEY", 20, (-140, -96), (110, 34), "UpperRight"),
            label("Money", "0", 26, (-24, -96), (110, 34), "UpperRight", [1.0, 0.85, 0.3, 1]),
            button("Left", "<", (24, 40), (80, 110), "MiddleLeft", [call(stage, "CharacterSelectionController.ScrollLeft")], 40),
            button("Right", ">", (-24, 40), (80, 110), "MiddleRight", [call(stage, "CharacterSelectionController.ScrollRight")], 40),
            {"name": "Shop", "components": [rect((0, 100), (440, 170), "LowerCenter"),
                {"type": "Image", "color": [0.05, 0.07, 0.1, 0.75]},
                {"type": "ExampleShopController", "m_BuyButton": shop + "/Buy", "m_StartButton": shop + "/Start",
                 "m_MoneyText": "Canvas/Carousel/Selector/Money", "m_CoinPriceText": shop + "/Price", "m_NameText": shop + "/Name",
                 "m_CharacterSelector": stage,
                 "m_ShopItems": [{"keyName": c["name"], "m_Name": c["name"].upper(), "costToUnlock": c["price"]}
                                 for c in CHARACTERS]}],
             "children": [
                label("Name", "", 34, (0, -8), (400, 46), "UpperCenter"),
                label("Price", "", 24, (0, -56), (400, 30), "UpperCenter", [1.0, 0.85, 0.3, 1]),
                button("Buy", "BUY", (-105, 14), (190, 52), "LowerCenter", [call(shop, "ExampleShopController.BuyItem")]),
                button("Start", "START", (105, 14), (190, 52), "LowerCenter",
                       [call(shop, "ExampleShopController.BuyItem")] + play),
             ]},
            button("Select", "SELECT", (0, 32), (220, 60), "LowerCenter",
                   [call("Opener", "ExampleOpenSelector.GetSelectedCharacter"),
                    call(stage, "CharacterSelectionController.SaveSelection")] + open_close),
        ]},
        button("Play", "PLAY", (-32, 32), (260, 64), "LowerRight", play),
        button("Back", "BACK", (32, 32), (220, 64), "LowerLeft", [call("Loader", "LevelLoader.laod_scen", 0)],
               back=True),
    ]}
    spacing = 150
    first = -spacing * (len(CHARACTERS) - 1) / 2
    strip = "Canvas/Flat/Strip"
    flat_ui = {"name": "Flat", "active": False, "components": [stretch()], "children": [
        label("Title", "ROSTER", 40, (0, -28), (400, 56), "UpperCenter"),
        button("Left", "<", (24, 120), (80, 110), "MiddleLeft", [call(flat, "CharacterSelectionController2D.ScrollLeft")], 40),
        button("Right", ">", (-24, 120), (80, 110), "MiddleRight", [call(flat, "CharacterSelectionController2D.ScrollRight")], 40),
        button("Save", "SAVE", (-24, -24), (180, 56), "UpperRight", [call(flat, "CharacterSelectionController2D.SaveSelection")]),
        {"name": "Strip", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
             "anchoredPosition": [0, 96], "sizeDelta": [0, 250]},
            {"type": "Image", "color": [0.05, 0.05, 0.07, 0.8]},
            {"type": "ScrollRect", "content": strip + "/Panel",
             "onBeginDrag": [call(strip, "CharacterSelector_2D_Drag.StartDrag")],
             "onEndDrag": [call(strip, "CharacterSelector_2D_Drag.EndDrag")]},
            {"type": "CharacterSelector_2D_Drag", "m_ScrollPanel": strip + "/Panel",
             "m_Characters": [strip + "/Panel/Tile%d" % i for i in range(len(CHARACTERS))],
             "m_Center": strip + "/Centre", "m_CharacterNameText": "Canvas/Flat/ChosenName"}],
         "children": [
            {"name": "Centre", "components": [rect((0, 0), (4, 4))]},
            {"name": "Panel", "components": [rect((0, 0), (spacing * len(CHARACTERS), 120))],
             "children": [tile(c, i, first + spacing * i, table) for i, c in enumerate(CHARACTERS)]},
        ]},
        label("ChosenName", "", 30, (0, -92), (400, 42), "UpperCenter", [1.0, 0.85, 0.3, 1]),
        button("Unlock", "UNLOCK", (0, 24), (220, 60), "LowerCenter", [call(strip, "CharacterSelector_2D_Drag.SelectCurrentCharacter")]),
        button("Back", "BACK", (32, 24), (220, 60), "LowerLeft", [call("Screens", "ScreenSwitch.Show", 0)],
               back=True),
    ]}
    objects.append({"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
                    "children": [carousel_ui, flat_ui, {"prefab": "loading_panel"}]})
    return {"objects": objects}


if __name__ == "__main__":
    with open(SCENES + "selection charcter.json", "w") as f:
        f.write("// The character screen, written by tools/character_assets.py: the 3D carousel with the character\n"
                "// shop and the open-selector preview, and the flat roster (the flat carousel and the drag strip).\n")
        f.write(dump(selection_scene()) + "\n")


# ---------------------------------------------------------------- the play scenes

def controls(jump_only=False):
    # The touch controls of a third-person character: the stick (lower left) moves, a swipe on the
    # right half turns (as the mouse does), the buttons (lower right) attack, jump and run.
    # The renderer draws the stick and the buttons as the circles a thumb expects, dark inside and
    # edged light and dark, so they read on snow and sand alike; nothing else goes behind them.
    def pad(name, text, pos, size, anchor, touch, font=22):
        return {"name": name, "components": [rect(pos, size, anchor), dict({"type": "TouchButton"}, **touch)],
                "children": [{"name": "Label", "components": [stretch(), {"type": "Text", "text": text, "fontSize": font}]}]}
    children = [
        {"name": "Swipe", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "TouchSwipe"}]},
        {"name": "Stick", "components": [rect((40, 40), (200, 200), "LowerLeft"),
                                         {"type": "TouchJoystick", "radius": 90}]},
        pad("Jump", "JUMP", (-190, 40), (110, 110), "LowerRight", {"button": "Jump"}),
    ]
    if not jump_only:
        children += [pad("Attack", "ATTACK", (-40, 40), (130, 130), "LowerRight", {"mouseButton": 1}),
                     pad("Run", "RUN", (-40, 190), (130, 70), "LowerRight", {"key": "LeftShift"})]
    else:
        children[-1]["components"][0] = rect((-40, 40), (130, 130), "LowerRight")
    return {"name": "Controls", "components": [stretch()], "children": children}


def played_character(kind, camera="Main Camera", prefix="", name="PlayerStart"):
    # The player's start: it places the character picked and bought on the character screen.
    return {"name": name, "components": [{"type": "PlayedCharacter",
        "characters": ["template:" + prefix + c["name"] for c in CHARACTERS],
        "lockKeys": [c["name"] for c in CHARACTERS], "follower": camera}]}


def melee_player(scene):
    """Makes the scene's player the melee character of the player's choice: the stand-in figure
    named Player gives way to the start that places it, the main camera follows it, and the touch
    controls lie under the play canvas."""
    objects = scene["objects"]
    start = next((o for o in objects if o.get("name") == "PlayerStart"), None)
    if start is None:
        # The first-person player (with its own camera and HUD) gives way to the start.
        player = next(o for o in objects if o.get("name") == "Player")
        at = player.get("position", [0, 0, 0])
        start = played_character("melee")
        start["position"] = [at[0], 0, at[2]]
        objects[objects.index(player)] = start
        looks = player.get("overrides", {}).get("Main Camera", {}).get("Camera", {})
        if not any(o.get("name") == "Main Camera" for o in objects):
            objects.insert(objects.index(start), {
                "name": "Main Camera", "tag": "MainCamera", "rotation": [24, 0, 0],
                "components": [dict({"type": "Camera", "fieldOfView": 55}, **looks),
                               {"type": "AudioSource", "clip": "click"}]})
    at = start.get("position", [0, 0, 0])
    camera = next(o for o in objects if o.get("name") == "Main Camera")
    camera["position"] = [at[0], 5, at[2] - 8]
    if not any(c["type"] == "MyCamera" for c in camera["components"]):
        camera["components"].append({"type": "MyCamera", "rotateSpeed": 2})
    scene["templates"] = [t for t in scene.get("templates", []) if not t.get("prefab", "").startswith("melee_")]
    scene["templates"] += [{"prefab": "melee_" + c["file"], "name": c["name"]} for c in CHARACTERS]
    # The controls on a canvas of their own under the play canvas: the HUD's buttons and the
    # pause, game-over and cleared panels stay on top of the stick and the swipe area.
    objects[:] = [o for o in objects if o.get("name") != "TouchControls"]
    objects.append({"name": "TouchControls", "components": [
        {"type": "Canvas", "referenceResolution": [1280, 720], "sortOrder": -1}],
        "children": [{"prefab": "melee_controls"}]})
    return scene


if __name__ == "__main__":
    save("melee_controls", controls(), "The touch controls of the melee character: stick, swipe to turn, attack, jump, run.")


def yard_scene():
    """A training yard where the player tries the character picked and bought with the third-person
    motor: the walker heads straight for a gentle ramp (25 degrees, walked up) to a terrace, from
    which a rock face steeper than it can stand on (60 degrees) rises; crates stand about."""
    def block(name, pos, scale, look, rotation=None, collider=True):
        o = {"name": name, "position": pos, "scale": scale,
             "components": ([{"type": "BoxCollider"}] if collider else []) +
                           [dict({"type": "MeshRenderer", "mesh": "Box"}, **look)]}
        if rotation:
            o["rotation"] = rotation
        return o
    objects = [
        {"prefab": "adds"},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 4, -7], "components": [
            {"type": "Camera", "fieldOfView": 55, "clearColor": [0.55, 0.7, 0.9, 1], "fogStart": 60, "fogEnd": 200},
            {"type": "AudioSource", "clip": "click"}, {"type": "MyCamera", "rotateSpeed": 2}]},
        {"name": "Directional Light", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.0}]},
        {"name": "Loader", "components": [{"type": "LevelLoader", "Loading_Gameobject": "Canvas/Loading",
                                           "sliderBar": "Canvas/Loading/Bar", "loadingText": "Canvas/Loading/Percent"}]},
        {"name": "Clock", "components": [{"type": "MenuClock"}]},
        block("Ground", [0, -0.5, 20], [80, 1, 100], mat("Sand")),
        # 25 degrees over 16 units of run: up 7.46 to the terrace.
        block("Ramp", [0, 3.277, 16.211], [10, 1, 17.654], mat("Sandstone"), [-25, 0, 0]),
        block("Terrace", [0, 3.73, 32], [24, 7.46, 16], mat("Sandstone")),
        # 60 degrees from the terrace's far edge: 10 units of face, its middle 5 up the slope.
        block("Rock", [0, 11.54, 42.933], [24, 1, 10], mat("Stone"), [-60, 0, 0]),
        block("Crate1", [-8, 0.6, 6], [1.2, 1.2, 1.2], mat("Crate")),
        block("Crate2", [7, 0.6, 4], [1.2, 1.2, 1.2], mat("Crate")),
        block("Crate3", [7.6, 1.8, 4.2], [1.2, 1.2, 1.2], mat("Crate")),
        dict(played_character("third person"), position=[0, 0, 0]),
        # The same character on the simpler mover, placed when MOVER switches to it.
        dict(played_character("simple", prefix="Simple ", name="SimpleStart"), active=False),
        {"name": "Mover", "components": [{"type": "MoverChoice", "motor": "PlayerStart", "simple": "SimpleStart",
                                          "follower": "Main Camera", "label": "Canvas/Mover/Label"}]},
    ]
    canvas = {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}], "children": [
        controls(jump_only=True),
        label("Title", "TRAINING YARD", 34, (0, -28), (520, 56), "UpperCenter"),
        button("Back", "BACK", (24, -24), (180, 56), "UpperLeft", [call("Loader", "LevelLoader.laod_scen", 6)],
               back=True),
        button("Mover", "MOVER: MOTOR", (-24, -96), (240, 56), "UpperRight", [call("Mover", "MoverChoice.Switch")],
               font=20),
        {"prefab": "loading_panel"}]}
    objects.append(canvas)
    return {"objects": objects,
            "templates": [{"prefab": "tp_" + c["file"], "name": c["name"]} for c in CHARACTERS] +
                         [{"prefab": "simple_" + c["file"], "name": "Simple " + c["name"]} for c in CHARACTERS]}


if __name__ == "__main__":
    with open(SCENES + "Training Yard.json", "w") as f:
        f.write("// The training yard, written by tools/character_assets.py: the picked character on the\n"
                "// third-person motor (or, by MOVER, the simpler mover) with the follow camera, a gentle ramp\n"
                "// to walk up and a steep rock face.\n")
        f.write(dump(yard_scene()) + "\n")
