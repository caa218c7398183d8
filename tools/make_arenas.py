#!/usr/bin/env python3
"""Lays out the arenas of the three chapter scenes: each level's geometry, player start and
enemy spawns and routes, each chapter's look and enemy tuning, and the player's weapons.

A designer's tool, run by hand when the layouts change; its output is the content under
content/scenes/ and is committed. Every level gets a layout of its own from a seed and the
level's own plan (size, enemy count, kinds and amount of cover), later chapters larger, busier
and better covered. Level 1 of chapter 1 is drawn by hand: it is the first fight a player meets.
The game checks every arena when the file loads (spawns apart and in the open, every enemy
reachable); this tool checks the same on a coarse grid so that it never writes a layout the game
would refuse.

    tools/make_arenas.py            rewrites content/scenes/Chapter1..3.json
    tools/make_arenas.py --check    exits 1 when the files differ from what it would write
"""

import json
import math
import random
import sys
from collections import deque
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SCENES = ROOT / "content" / "scenes"

# The player's weapons, by slot: how each gun of the store shoots. Slot 10 is the grenade: its
# damage is the blast's at its centre, its range the blast's radius.
WEAPONS = [
    # slot, object, class, clip, damage, rate, spread, range, reload, pellets, noise
    (2, "M4", "Rifle", 30, 28, 9.0, 1.2, 150, 2.0, 1, 35),
    (3, "AK47", "Rifle", 30, 34, 8.0, 1.8, 160, 2.3, 1, 38),
    (4, "DesertEagle", "Pistol", 7, 45, 3.0, 0.8, 60, 1.6, 1, 30),
    (5, "MP5", "Smg", 25, 20, 12.0, 2.5, 80, 1.8, 1, 28),
    (6, "Barrett", "Sniper", 5, 140, 0.8, 0.1, 400, 3.2, 1, 60),
    (7, "Spas12", "Shotgun", 8, 16, 1.2, 5.0, 25, 2.8, 8, 40),
]
GRENADE = {"damage": 200, "range": 7, "fuseTime": 2.5, "throwSpeed": 14, "noiseRadius": 45}

# Per chapter: the look, the enemies' tuning and the plan of its levels.
CHAPTERS = {
    1: {
        "style": {
            "materials": [("ground", [0.76, 0.68, 0.50, 1]), ("wall", [0.80, 0.74, 0.62, 1]),
                          ("building", [0.72, 0.62, 0.46, 1]), ("crate", [0.55, 0.40, 0.24, 1]),
                          ("cover", [0.62, 0.58, 0.40, 1]), ("ramp", [0.66, 0.60, 0.50, 1])],
            "sky": [0.55, 0.72, 0.90, 1], "fog": [0.86, 0.80, 0.68, 1], "fogStart": 20, "fogEnd": 90,
        },
        "enemy": {"hitPoints": 80, "walkSpeed": 1.4, "runSpeed": 3.0, "sightRange": 25, "sightAngle": 55,
                  "hearingRange": 20, "reactionTime": 0.9, "accuracy": 0.35, "damage": 5, "fireInterval": 1.6,
                  "attackRange": 22, "meleeRange": 1.8, "meleeDamage": 10, "meleeInterval": 1.2,
                  "coverHealth": 0.35, "coverSeconds": 3},
        "enemies": [3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7],
        "width": 30, "growth": 1.5, "depthExtra": 6,
        "buildings": (1, 3), "containers": 0, "lowCover": 4, "highCover": 2, "crates": 4, "rocks": 0,
        "platforms": (0, 1), "patrolShare": 0.15,
    },
    2: {
        "style": {
            "materials": [("ground", [0.36, 0.37, 0.39, 1]), ("wall", [0.55, 0.30, 0.24, 1]),
                          ("building", [0.48, 0.50, 0.52, 1]), ("crate", [0.52, 0.38, 0.22, 1]),
                          ("cover", [0.60, 0.60, 0.56, 1]), ("container", [0.20, 0.38, 0.62, 1]),
                          ("ramp", [0.45, 0.45, 0.46, 1])],
            "sky": [0.52, 0.60, 0.70, 1], "fog": [0.62, 0.66, 0.70, 1], "fogStart": 18, "fogEnd": 80,
        },
        "enemy": {"hitPoints": 100, "walkSpeed": 1.6, "runSpeed": 3.4, "sightRange": 32, "sightAngle": 60,
                  "hearingRange": 25, "reactionTime": 0.7, "accuracy": 0.45, "damage": 7, "fireInterval": 1.3,
                  "attackRange": 26, "meleeRange": 1.8, "meleeDamage": 14, "meleeInterval": 1.0,
                  "coverHealth": 0.4, "coverSeconds": 3},
        "enemies": [5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9],
        "width": 40, "growth": 1.5, "depthExtra": 8,
        "buildings": (2, 4), "containers": 5, "lowCover": 6, "highCover": 3, "crates": 6, "rocks": 0,
        "platforms": (1, 2), "patrolShare": 0.3,
    },
    3: {
        "style": {
            "materials": [("ground", [0.86, 0.88, 0.90, 1]), ("wall", [0.46, 0.46, 0.48, 1]),
                          ("building", [0.34, 0.36, 0.38, 1]), ("crate", [0.40, 0.44, 0.30, 1]),
                          ("cover", [0.52, 0.54, 0.50, 1]), ("rock", [0.50, 0.48, 0.46, 1]),
                          ("ramp", [0.58, 0.58, 0.60, 1])],
            "sky": [0.70, 0.78, 0.88, 1], "fog": [0.88, 0.90, 0.94, 1], "fogStart": 15, "fogEnd": 75,
        },
        "enemy": {"hitPoints": 120, "walkSpeed": 1.8, "runSpeed": 3.8, "sightRange": 40, "sightAngle": 65,
                  "hearingRange": 30, "reactionTime": 0.5, "accuracy": 0.55, "damage": 9, "fireInterval": 1.1,
                  "attackRange": 30, "meleeRange": 1.8, "meleeDamage": 18, "meleeInterval": 0.9,
                  "coverHealth": 0.45, "coverSeconds": 2.5},
        "enemies": [7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12],
        "width": 50, "growth": 1.5, "depthExtra": 10,
        "buildings": (2, 4), "containers": 0, "lowCover": 8, "highCover": 4, "crates": 6, "rocks": 6,
        "platforms": (1, 2), "patrolShare": 0.35,
    },
}

WALL_HEIGHT = 4.0
WALL_THICKNESS = 0.6
START_CLEAR = 7.0     # no solid within this of the player's start
AGENT = 0.55          # how far the enemies' nav mesh keeps off solids, and a little room
PASSAGE = 1.7         # the narrowest gap left between two tall solids
GRID = 0.25           # cell of the reachability grid
SPAWN_APART = 1.6     # two spawns no nearer than this

BODY = [
    {"name": "NeckHead", "position": [0, 1.62, 0], "scale": [0.3, 0.34, 0.3], "components": {"BodyPart": {}}},
    {"name": "Chest", "position": [0, 1.15, 0], "scale": [0.56, 0.6, 0.34], "components": {"BodyPart": {}}},
    {"name": "Legs", "position": [0, 0.425, 0], "scale": [0.44, 0.85, 0.3], "components": {"BodyPart": {}}},
]


def r2(v):
    return round(v * 100) / 100


class Piece:
    """A solid of a level: shape, centre, size, turn, material, and its ground footprint."""

    def __init__(self, template, centre, size, yaw=0.0, shape="Box"):
        self.template, self.centre, self.size, self.yaw, self.shape = template, centre, size, yaw, shape

    def corners(self):
        c, s = self.centre, self.size
        a = math.radians(self.yaw)
        out = []
        for dx, dz in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            lx, lz = dx * s[0] / 2, dz * s[2] / 2
            out.append((c[0] + lx * math.cos(a) + lz * math.sin(a), c[2] - lx * math.sin(a) + lz * math.cos(a)))
        return out

    def covers(self, x, z, margin):
        a = math.radians(self.yaw)
        dx, dz = x - self.centre[0], z - self.centre[2]
        lx = dx * math.cos(a) - dz * math.sin(a)
        lz = dx * math.sin(a) + dz * math.cos(a)
        return abs(lx) <= self.size[0] / 2 + margin and abs(lz) <= self.size[2] / 2 + margin

    def radius(self):
        return math.hypot(self.size[0], self.size[2]) / 2

    def object(self, name):
        obj = {"name": name, "use": self.template, "position": [r2(v) for v in self.centre],
               "scale": [r2(v) for v in self.size]}
        if self.yaw:
            obj["rotation"] = [0, r2(self.yaw), 0]
        return obj


class Layout:
    def __init__(self, chapter, index, rng):
        plan = CHAPTERS[chapter]
        self.chapter, self.index, self.rng, self.plan = chapter, index, rng, plan
        self.width = plan["width"] + plan["growth"] * index
        self.depth = self.width + plan["depthExtra"]
        self.start = (0.0, -self.depth / 2 + 3.0)
        self.pieces = []      # everything, floor and walls included
        self.inner = []       # what stands inside the walls
        self.platforms = []   # (platform, ramp) pairs: enemies may stand on top
        self.spawns = []      # (x, y, z, yaw, patrol)

    # ------------------------------------------------------------------ shell

    def shell(self):
        w, d = self.width, self.depth
        self.pieces.append(Piece("Floor", [0, -0.25, 0], [w + 4, 0.5, d + 4]))
        t, h = WALL_THICKNESS, WALL_HEIGHT
        for centre, size in (([0, h / 2, d / 2 + t / 2], [w + 2 * t, h, t]), ([0, h / 2, -d / 2 - t / 2], [w + 2 * t, h, t]),
                             ([w / 2 + t / 2, h / 2, 0], [t, h, d]), ([-w / 2 - t / 2, h / 2, 0], [t, h, d])):
            self.pieces.append(Piece("Wall", centre, size))

    # ------------------------------------------------------------------ placing

    def fits(self, piece, gap):
        half = piece.radius()
        if abs(piece.centre[0]) + half > self.width / 2 - 1.0 or abs(piece.centre[2]) + half > self.depth / 2 - 1.0:
            return False
        if math.hypot(piece.centre[0] - self.start[0], piece.centre[2] - self.start[1]) < START_CLEAR + half:
            return False
        for other in self.inner:
            need = gap if min(piece.size[1], other.size[1]) > 1.2 else gap * 0.8
            if math.hypot(piece.centre[0] - other.centre[0], piece.centre[2] - other.centre[2]) < half + other.radius() + need:
                # Close: a finer look at the corners before refusing.
                if any(other.covers(x, z, need) for x, z in piece.corners()) or \
                        any(piece.covers(x, z, need) for x, z in other.corners()) or \
                        other.covers(piece.centre[0], piece.centre[2], need) or \
                        piece.covers(other.centre[0], other.centre[2], need):
                    return False
        return True

    def place(self, make, tries=60, gap=PASSAGE):
        """Places the first of `tries` pieces made by `make` that fits, standing on the floor (its
        centre half its height up); None when none fits."""
        for _ in range(tries):
            piece = make()
            if self.fits(piece, gap):
                piece.centre[1] = piece.size[1] / 2
                self.inner.append(piece)
                self.pieces.append(piece)
                return piece
        return None

    def spot(self, zmin, zmax):
        w = self.width / 2 - 2.0
        return self.rng.uniform(-w, w), self.rng.uniform(zmin, zmax)

    def furnish(self):
        rng, plan, d = self.rng, self.plan, self.depth
        mid = -d / 2 + START_CLEAR + 2
        lo, hi = plan["buildings"]
        for _ in range(rng.randint(lo, hi)):
            def building():
                x, z = self.spot(mid, d / 2 - 4)
                sx, sz = rng.uniform(4, 9), rng.uniform(4, 9)
                return Piece("Building", [x, 0, z], [sx, rng.uniform(3, 6), sz], rng.choice([0, 0, 90, 15, -20]))
            self.place(building)
        for _ in range(plan["containers"]):
            def container():
                x, z = self.spot(mid, d / 2 - 3)
                return Piece("Container", [x, 0, z], [6.0, 2.6, 2.4], rng.choice([0, 90, 0, 90, 10]))
            self.place(container)
        lo, hi = plan["platforms"]
        for _ in range(rng.randint(lo, hi)):
            self.platform()
        for _ in range(plan["highCover"] + self.index // 4):
            def high():
                x, z = self.spot(mid - 2, d / 2 - 3)
                return Piece("HighCover", [x, 0, z], [rng.uniform(2.0, 3.5), 2.2, 0.5], rng.uniform(-40, 40))
            self.place(high)
        for _ in range(plan["lowCover"] + self.index // 3):
            def low():
                x, z = self.spot(-d / 2 + START_CLEAR - 1, d / 2 - 3)
                return Piece("LowCover", [x, 0, z], [rng.uniform(2.5, 4.0), 1.0, 0.6], rng.uniform(-30, 30))
            self.place(low, gap=1.4)
        for _ in range(plan["rocks"]):
            def rock():
                x, z = self.spot(mid - 4, d / 2 - 3)
                return Piece("Rock", [x, 0, z], [rng.uniform(1.5, 3.5), rng.uniform(1.0, 2.4), rng.uniform(1.5, 3.5)],
                             rng.uniform(0, 90))
            self.place(rock, gap=1.4)
        for _ in range(plan["crates"] + self.index // 3):
            def crate():
                x, z = self.spot(mid - 3, d / 2 - 3)
                return Piece("Crate", [x, 0, z], [1.2, 1.2, 1.2], rng.uniform(0, 90))
            piece = self.place(crate, gap=1.4)
            if piece and rng.random() < 0.35:
                # A second crate on top makes high cover.
                top = Piece("Crate", [piece.centre[0], 1.8, piece.centre[2]], [1.2, 1.2, 1.2], piece.yaw + 20)
                self.pieces.append(top)

    def platform(self):
        rng, d = self.rng, self.depth
        for _ in range(40):
            x, z = self.spot(-d / 2 + START_CLEAR + 6, d / 2 - 5)
            height = 1.6
            top = Piece("Platform", [x, height / 2, z], [4.0, height, 4.0])
            # The ramp runs up toward the platform from the side facing the start.
            ramp = Piece("Ramp", [x, height / 2, z - 2.0 - 2.25], [2.4, height, 4.5], 0.0, "Ramp")
            both = Piece("Platform", [x, 0, z - 2.25], [4.0, height, 8.5])
            if self.fits(both, PASSAGE):
                self.inner.append(both)
                self.pieces.extend([top, ramp])
                self.platforms.append((top, ramp))
                return

    # ------------------------------------------------------------------ reachability

    def blocked(self, x, z):
        if abs(x) > self.width / 2 - AGENT or abs(z) > self.depth / 2 - AGENT:
            return True
        return any(p.covers(x, z, AGENT) for p in self.inner)

    def reachable(self):
        nx, nz = int(self.width / GRID), int(self.depth / GRID)
        cell = lambda x, z: (int((x + self.width / 2) / GRID), int((z + self.depth / 2) / GRID))
        free = [[not self.blocked(-self.width / 2 + (i + 0.5) * GRID, -self.depth / 2 + (j + 0.5) * GRID)
                 for j in range(nz)] for i in range(nx)]
        seen = set()
        todo = deque([cell(*self.start)])
        while todo:
            i, j = todo.popleft()
            if (i, j) in seen or not (0 <= i < nx and 0 <= j < nz) or not free[i][j]:
                continue
            seen.add((i, j))
            todo.extend(((i + 1, j), (i - 1, j), (i, j + 1), (i, j - 1)))
        return lambda x, z: cell(x, z) in seen

    # ------------------------------------------------------------------ enemies

    def populate(self, count, grouped=None):
        rng, d = self.rng, self.depth
        reach = self.reachable()
        spots = list(grouped or [])
        on_platform = 0
        for top, ramp in self.platforms:
            if len(spots) < count and rng.random() < 0.7:
                # Its foot is reachable: the ramp's low end stands on open ground.
                foot = (ramp.centre[0], ramp.centre[2] - ramp.size[2] / 2 - 0.8)
                if reach(*foot):
                    spots.append((top.centre[0], top.size[1], top.centre[2] + 0.5))
                    on_platform += 1
        for _ in range(4000):
            if len(spots) >= count:
                break
            x, z = self.spot(-d / 2 + d * 0.4, d / 2 - 2.0)
            if not reach(x, z) or self.blocked(x, z):
                continue
            if any(math.hypot(x - s[0], z - s[2]) < 3.0 for s in spots):
                continue
            spots.append((x, 0.0, z))
        if len(spots) < count:
            raise RuntimeError(f"chapter {self.chapter} level {self.index + 1}: room for {len(spots)} enemies of {count}")
        for n, (x, y, z) in enumerate(spots[:count]):
            towards = math.degrees(math.atan2(self.start[0] - x, self.start[1] - z)) % 360
            yaw = (towards + rng.uniform(-30, 30)) % 360
            patrol = []
            if y == 0 and n >= (len(grouped or [])) and rng.random() < self.plan["patrolShare"]:
                patrol = [[r2(x), 0, r2(z)]]
                for _ in range(60):
                    px, pz = x + rng.uniform(-7, 7), z + rng.uniform(-7, 7)
                    if reach(px, pz) and not self.blocked(px, pz) and pz > -d / 2 + d * 0.3:
                        patrol.append([r2(px), 0, r2(pz)])
                        if len(patrol) == 3:
                            break
                if len(patrol) < 2:
                    patrol = []
            self.spawns.append((x, y, z, yaw, patrol))

    # ------------------------------------------------------------------ output

    def level_object(self, title_index):
        enemies = []
        for n, (x, y, z, yaw, patrol) in enumerate(self.spawns):
            enemy = {"name": f"Enemy{n + 1}", "use": "Enemy", "position": [r2(x), r2(y), r2(z)],
                     "rotation": [0, r2(yaw), 0]}
            if patrol:
                enemy["components"] = {"EnemyNpc": {"patrol": patrol}}
            enemies.append(enemy)
        geometry = []
        counts = {}
        for piece in self.pieces:
            counts[piece.template] = counts.get(piece.template, 0) + 1
            geometry.append(piece.object(f"{piece.template}{counts[piece.template]}"))
        return {
            "name": f"Level{title_index}",
            "active": False,
            "components": {"Arena": {}},
            "children": [
                {"name": "PlayerPosition", "position": [r2(self.start[0]), 0, r2(self.start[1])], "rotation": [0, 0, 0],
                 "scale": [1, 1, 1]},
                {"name": "LevelEnemy", "children": enemies},
                {"name": "Geometry", "children": geometry},
            ],
        }


def first_fight():
    """Chapter 1, level 1: a yard with a wall to learn cover behind, three enemies."""
    layout = Layout(1, 0, random.Random(101))
    layout.width, layout.depth = 30.0, 36.0
    layout.start = (0.0, -15.0)
    layout.shell()
    for piece in (Piece("HighCover", [6.0, 1.5, -2.0], [5.0, 3.0, 0.6]),      # hides enemy 3 from the start
                  Piece("LowCover", [-7.0, 0.5, -6.0], [3.5, 1.0, 0.6], 10),   # sandbags to the left
                  Piece("LowCover", [-2.0, 0.5, 8.0], [3.0, 1.0, 0.6], -15),
                  Piece("Crate", [-9.0, 0.6, 6.0], [1.2, 1.2, 1.2], 25),
                  Piece("Crate", [9.5, 0.6, 10.0], [1.2, 1.2, 1.2]),
                  Piece("Building", [-8.0, 2.0, 13.0], [7.0, 4.0, 5.0]),
                  Piece("Building", [10.0, 1.75, 14.5], [6.0, 3.5, 4.0], 0)):
        layout.inner.append(piece)
        layout.pieces.append(piece)
    layout.spawns = [(-4.0, 0.0, 2.0, 180.0, []), (5.0, 0.0, 6.0, 195.0, []), (8.0, 0.0, 4.0, 200.0, [])]
    return layout


def grouped_pair(layout):
    """Two enemies shoulder to shoulder in the open ahead of the start: a grenade's lesson."""
    for _ in range(200):
        x, z = layout.rng.uniform(-4, 4), layout.start[1] + layout.rng.uniform(13, 16)
        if not layout.blocked(x, z) and not layout.blocked(x + 1.4, z):
            return [(x, 0.0, z), (x + 1.4, 0.0, z)]
    raise RuntimeError("no room for the grouped pair")


def build_level(chapter, index):
    if chapter == 1 and index == 0:
        return first_fight()
    for attempt in range(50):
        layout = Layout(chapter, index, random.Random(chapter * 1000 + index * 37 + attempt * 7919))
        layout.shell()
        layout.furnish()
        try:
            grouped = grouped_pair(layout) if chapter == 1 and index == 2 else None
            layout.populate(CHAPTERS[chapter]["enemies"][index], grouped)
        except RuntimeError:
            continue
        return layout
    raise RuntimeError(f"chapter {chapter} level {index + 1}: no layout after 50 attempts")


def solid_templates(chapter):
    def solid(name, material, shape="Box"):
        return {"name": name, "components": {"SolidPiece": {"shape": shape, "material": material}}}
    rock = "rock" if chapter == 3 else "cover"
    container = "container" if chapter == 2 else "building"
    return {
        "Floor": solid("Floor", "ground"), "Wall": solid("Wall", "wall"), "Building": solid("Building", "building"),
        "Container": solid("Container", container), "Platform": solid("Platform", "building"),
        "Ramp": solid("Ramp", "ramp", "Ramp"), "HighCover": solid("HighCover", "cover"),
        "LowCover": solid("LowCover", "cover"), "Crate": solid("Crate", "crate"), "Rock": solid("Rock", rock),
    }


def player_rig(old_player):
    weapons = next(c for c in old_player["children"] if c["name"] == "FPS Weapons")
    order = [None] * 11
    children = []
    for slot, name, kind, clip, damage, rate, spread, reach, reload, pellets, noise in WEAPONS:
        order[slot] = name
        children.append({"name": name, "use": "Gun", "components": {"WeaponBehavior": {
            "bulletsLeft": clip, "bulletsPerClip": clip, "damage": damage, "fireRate": rate, "spread": spread,
            "range": reach, "reloadTime": reload, "pellets": pellets, "noiseRadius": noise, "weaponClass": kind,
            "weaponName": name}}})
    order[10] = "Grenade"
    grenade = dict(GRENADE, isGrenade=True, weaponClass="Grenade", weaponName="Grenade")
    children.append({"name": "Grenade", "use": "Gun", "components": {"WeaponBehavior": grenade}})
    weapons["components"]["FpsWeapons"]["weaponOrder"] = order
    weapons["children"] = children
    components = {"PlayerController": {"walkSpeed": 4.5, "radius": 0.35, "height": 1.8, "stepHeight": 0.45,
                                       "maxSlope": 50}}
    components.update({k: v for k, v in old_player["components"].items() if k != "PlayerController"})
    old_player["components"] = components
    return old_player


def chapter_file(chapter, old):
    plan = CHAPTERS[chapter]
    templates = {"Enemy": {"name": "Enemy", "components": {"EnemyNpc": dict(plan["enemy"])}, "children": BODY},
                 "Gun": {"name": "Gun", "components": {"WeaponBehavior": {"haveWeapon": False, "ammo": 0},
                                                       "AudioSource": {"volume": 0.8}}}}
    templates.update(solid_templates(chapter))
    templates.update({k: v for k, v in old["templates"].items() if k not in templates})
    levels = [{"name": "Unused", "active": False, "children": [{"name": "PlayerPosition", "position": [0, 0, 0]},
                                                               {"name": "LevelEnemy"}]}]
    for index in range(len(plan["enemies"])):
        levels.append(build_level(chapter, index).level_object(index + 1))
    style = plan["style"]
    objects = []
    for obj in old["objects"]:
        if obj["name"] in ("AllLevels", "SceneLook"):
            continue
        objects.append(player_rig(obj) if obj["name"] == "Player" else obj)
    objects.append({"name": "AllLevels", "children": levels})
    objects.append({"name": "SceneLook", "components": {"SceneLook": {
        "materials": [{"name": n, "color": c} for n, c in style["materials"]], "sky": style["sky"],
        "fog": style["fog"], "fogStart": style["fogStart"], "fogEnd": style["fogEnd"]}}})
    return {"templates": templates, "objects": objects}


def dump(value, indent=0):
    """JSON with short arrays and objects kept on one line, as the hand-written scenes are."""
    flat = json.dumps(value, separators=(", ", ": "))
    if len(flat) + indent <= 110 or not isinstance(value, (dict, list)):
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        return "[\n" + ",\n".join(pad + dump(v, indent + 2) for v in value) + "\n" + " " * indent + "]"
    return "{\n" + ",\n".join(pad + json.dumps(k) + ": " + dump(v, indent + 2) for k, v in value.items()) + "\n" + \
        " " * indent + "}"


def main():
    check = "--check" in sys.argv[1:]
    differs = False
    for chapter in CHAPTERS:
        path = SCENES / f"Chapter{chapter}.json"
        current = path.read_text()
        text = dump(chapter_file(chapter, json.loads(current))) + "\n"
        if check:
            differs = differs or text != current
        else:
            path.write_text(text)
    return 1 if differs else 0


if __name__ == "__main__":
    sys.exit(main())
