#!/usr/bin/env python3
"""Writes the game's levels from a short description of each.

    python3 tools/gen_levels/gen_levels.py            # writes assets/scenes, templates, data
    python3 tools/gen_levels/gen_levels.py --check    # fails if a written file would change
    python3 tools/gen_levels/gen_levels.py --omit Bridge,Loader   # leave out types not built yet

Every level is the same kind of place laid out differently: a pit of coloured layers stacked
downwards, each layer a piece narrower on two sides than the one above it so that the dug pit is a
bowl of low terraces the vehicle can leave in every direction; a brick station beside its yard, a
money station beside its pile, and a river with the bridge to build across it. The description of
a level (LEVELS below) names the sizes, colours and positions; everything else (the vehicle, the
stations, the cameras, the wiring) is built here the same way for every level.

Output is deterministic: same description, same bytes. The files are for designers to read, so
objects are indented, but the hundreds of pieces of a layer take one line each.
"""

import argparse
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))

# ---------------------------------------------------------------------------------------------
# The levels.
#
# Coordinates are world units: x right, y up, z forward (up the screen, away from the camera).
# The top layer is `size` x `size` pieces of 1 x `thickness` x 1, its south-west corner at
# `pit_origin` (x, z); its top is at y = 0, the ground level. Each layer below is one piece
# narrower on two sides (see footprints). Stations and the crossing are placed by their world
# position (x, z).

# A theme is a level's look: the ground inside and beyond the fence, the water, the props that
# stand around (`prop`: "tree", "palm", "pine", "rock", "cactus"), the sky, and the materials of
# the decoration the spawners lay out (`deco`) and of the buoys on the river (`buoy`).
THEMES = {
    "meadow": {"ground": "MatGrass", "surround": "MatMeadow", "water": "MatWater", "prop": "tree",
               "leaves": "MatLeaves", "sky": "#9ED8F5", "deco": "MatFlowers", "buoy": "MatGateRed"},
    "desert": {"ground": "MatSand", "surround": "MatDunes", "water": "MatLagoon", "prop": "cactus",
               "leaves": "MatCactus", "sky": "#FFD9A8", "deco": "MatStone", "buoy": "MatFlag"},
    "lagoon": {"ground": "MatBeach", "surround": "MatBeachWet", "water": "MatLagoon", "prop": "palm",
               "leaves": "MatPalm", "sky": "#B8F0FF", "deco": "MatShell", "buoy": "MatGateRed"},
    "orchard": {"ground": "MatAutumnGrass", "surround": "MatMeadow", "water": "MatWater", "prop": "tree",
                "leaves": "MatAutumnLeaves", "sky": "#F9E0C0", "deco": "MatPumpkin", "buoy": "MatFlag"},
    "quarry": {"ground": "MatGravel", "surround": "MatStone", "water": "MatWater", "prop": "rock",
               "leaves": "MatRock", "sky": "#C9D6DF", "deco": "MatRock", "buoy": "MatFlag"},
    "forest": {"ground": "MatMoss", "surround": "MatForestFloor", "water": "MatWater", "prop": "pine",
               "leaves": "MatPine", "sky": "#A7C7A0", "deco": "MatMushroom", "buoy": "MatGateRed"},
    "tundra": {"ground": "MatSnow", "surround": "MatSnowDeep", "water": "MatIceWater", "prop": "pine",
               "leaves": "MatPineSnow", "sky": "#DDE8F5", "deco": "MatIce", "buoy": "MatGateRed"},
    "canyon": {"ground": "MatRedRock", "surround": "MatBasalt", "water": "MatLava", "prop": "rock",
               "leaves": "MatBasalt", "sky": "#3D2C4F", "deco": "MatEmber", "buoy": "MatFlag"},
}


def level(name, next_name, theme, idea, **d):
    """A level's description with the theme's look filled in; see assets/README.md for every key."""
    L = {"name": name, "next": next_name, "theme": theme, "idea": idea}
    t = THEMES[theme]
    L.update({"ground": t["ground"], "surround": t["surround"], "water": t["water"], "prop": t["prop"],
              "tree_leaves": t["leaves"], "sky": t["sky"], "deco_material": t["deco"], "buoy_material": t["buoy"]})
    L.update({"holders": None, "chute_station": None, "sheds": False, "decor": [], "buoys": 3, "on_foot": None})
    L.update(d)
    return L


LEVELS = [
    level(
        "level_01", "level_02", "meadow", "the basics: dig, make bricks, build a short bridge",
        pit_origin=(-6.5, -1.0),
        size=13,  # layers of 13 x 13, 12 x 12 and 11 x 11 pieces
        layers=3,
        thickness=0.2,
        # Golden sand, then clay, then dark earth: each layer reads as a step deeper, and none
        # is mistaken for the grass around the pit.
        layer_colors=["#FFD166", "#F4845F", "#9C6644"],
        diamonds_per_layer=5,
        ground_rect=(-15.0, -17.0, 15.0, 16.0),  # x0, z0, x1, z1: the play area, fenced
        start=(0.0, -7.0, 0.0),  # x, z, heading in degrees
        brick_station=(-9.0, -5.0),
        yard=(-9.0, -10.5),
        money_station=(9.0, -5.0),
        pile=(9.0, -10.5),
        upgrade_zone=(0.0, -13.0),
        dirt_per_brick=9,
        # The crossing: where its near shore meets the play area, the direction it runs in (its
        # yaw: 0 runs north), the river's width and the bridge's bricks.
        crossing={"at": (0.0, 16.0), "yaw": 0, "river": 12.0, "bricks": 28, "banks": 30.0},
        trees=[(-12.5, 12.0), (-13.0, 4.0), (12.5, 11.5), (13.0, 2.5), (-13.0, -14.5), (13.0, -15.0),
               (-3.5, 31.0), (4.5, 32.0), (9.0, 30.0), (-10.0, 32.5)],
        decor=[{"kind": "box", "at": (-12.0, -1.0), "width": 4, "depth": 5, "spread": 0.9},
               {"kind": "ring", "at": (12.5, 7.0), "amount": 10, "radius": 1.2, "rings": 2}],
    ),
    level(
        "level_02", "level_03", "desert", "money matters: the stations lie across the pit from the river",
        pit_origin=(-7.0, -1.0),
        size=14,  # layers of 14, 13, 12 and 11 pieces a side
        layers=4,
        thickness=0.18,
        # Blue crystal under the desert, darker with every layer: it stands out from the sand.
        layer_colors=["#A8DADC", "#4EA8DE", "#5E60CE", "#3A0CA3"],
        diamonds_per_layer=8,
        ground_rect=(-26.0, -9.0, 21.0, 21.0),
        start=(-12.0, 6.0, 90.0),
        # The worker starts on foot behind the parked loader and walks up to it to drive.
        on_foot=(-15.5, 6.0),
        brick_station=(-13.5, 1.0),
        yard=(-19.5, 1.0),
        money_station=(-13.5, 11.0),
        pile=(-19.5, 11.0),
        upgrade_zone=(-21.5, 6.0),
        dirt_per_brick=10,
        crossing={"at": (21.0, 6.0), "yaw": 90, "river": 14.0, "bricks": 31, "banks": 30.0},
        trees=[(-23.5, 18.5), (-23.0, -6.5), (-9.0, 18.5), (10.0, 18.0), (16.5, -6.0), (2.0, -6.5),
               (37.0, 0.0), (38.0, 12.0), (36.5, -6.0)],
        decor=[{"kind": "ring", "at": (12.0, -4.5), "amount": 12, "radius": 1.0, "rings": 3, "growth": 0.05},
               {"kind": "box", "at": (-1.0, 17.5), "width": 6, "depth": 2, "hollow": False, "spread": 1.2}],
    ),
    level(
        "level_03", "level_04", "lagoon", "treasure: every layer hides many diamonds",
        pit_origin=(-7.0, -7.0),
        size=14,
        layers=4,
        thickness=0.18,
        # Coral under the beach: pink and red reefs down to deep violet, bright against the sand.
        layer_colors=["#FF8FA3", "#FF6B6B", "#C2185B", "#6A1B9A"],
        diamonds_per_layer=30,
        ground_rect=(-19.0, -14.0, 24.0, 14.0),
        start=(12.0, 0.0, 270.0),
        brick_station=(12.0, -6.0),
        yard=(18.0, -6.0),
        money_station=(12.0, 6.0),
        pile=(18.0, 6.0),
        upgrade_zone=(19.5, 0.0),
        dirt_per_brick=11,
        crossing={"at": (-19.0, 0.0), "yaw": 270, "river": 14.0, "bricks": 33, "banks": 28.0},
        trees=[(21.5, 11.5), (21.5, -11.5), (-16.5, 11.0), (-16.5, -11.5), (3.0, 11.5), (3.0, -11.5),
               (-37.0, 8.0), (-38.0, -6.0)],
        decor=[{"kind": "ring", "at": (-12.0, 10.0), "amount": 9, "radius": 1.3, "rings": 1},
               {"kind": "box", "at": (8.0, -11.5), "width": 5, "depth": 2, "nth": 0.5, "spread": 1.1}],
        buoys=6,
    ),
    level(
        "level_04", "level_05", "orchard", "rewards to burst: crates of apples stand in the way",
        pit_origin=(-7.5, -0.5),
        size=15,
        layers=4,
        thickness=0.18,
        layer_colors=["#E9D8A6", "#EE9B00", "#CA6702", "#9B2226"],
        diamonds_per_layer=8,
        ground_rect=(-17.0, -19.0, 17.0, 18.0),
        start=(0.0, -8.0, 0.0),
        brick_station=(-10.5, -6.0),
        yard=(-10.5, -12.0),
        money_station=(10.5, -6.0),
        pile=(10.5, -12.0),
        upgrade_zone=(0.0, -15.0),
        dirt_per_brick=12,
        crossing={"at": (0.0, 18.0), "yaw": 0, "river": 14.0, "bricks": 36, "banks": 32.0},
        trees=[(-14.5, 14.0), (-14.5, 8.0), (-14.5, 2.0), (14.5, 14.0), (14.5, 8.0), (14.5, 2.0),
               (-14.5, -16.5), (14.5, -16.5), (-5.0, 35.0), (6.0, 34.0)],
        # Crates in rows between the pit and the stations and on the way to the bridge.
        holders=[{"at": (-5.0, -5.0), "count": (4, 1, 2), "offset": (3.3, 0, 2.2)},
                 {"at": (-8.5, 16.0), "count": (3, 1, 1), "offset": (2.2, 0, 0)},
                 {"at": (4.5, 16.0), "count": (3, 1, 1), "offset": (2.2, 0, 0)}],
        decor=[{"kind": "box", "at": (-13.5, -9.0), "width": 2, "depth": 6, "spread": 1.0},
               {"kind": "ring", "at": (13.5, -1.5), "amount": 8, "radius": 1.0, "rings": 2}],
    ),
    level(
        "level_05", "level_06", "quarry", "a second kind of station: the chute that takes a whole load",
        pit_origin=(-7.0, -7.0),
        size=15,
        layers=5,
        thickness=0.16,
        # Sandstone beds under the grey gravel, warm against it, darker with depth.
        layer_colors=["#F4D58D", "#E9C46A", "#D4A373", "#A98467", "#6C584C"],
        diamonds_per_layer=10,
        ground_rect=(-29.0, -19.0, 20.0, 15.0),
        start=(-13.0, 0.0, 90.0),
        brick_station=(-14.5, -6.0),
        yard=(-20.5, -6.0),
        chute_station=(-14.5, -13.0),
        money_station=(-14.5, 6.0),
        pile=(-20.5, 6.0),
        upgrade_zone=(-23.5, 0.0),
        dirt_per_brick=13,
        crossing={"at": (20.0, 0.0), "yaw": 90, "river": 16.0, "bricks": 40, "banks": 30.0},
        trees=[(-26.5, 12.5), (-26.5, -16.5), (-7.0, 12.5), (8.0, 12.5), (15.0, -16.0), (0.0, -16.5),
               (38.0, -7.0), (39.0, 8.0)],
        decor=[{"kind": "box", "at": (-4.0, -16.0), "width": 6, "depth": 2, "hollow": False, "spread": 1.3},
               {"kind": "ring", "at": (12.0, 10.5), "amount": 12, "radius": 1.5, "rings": 2, "growth": 0.08}],
    ),
    level(
        "level_06", "level_07", "forest", "under the roofs: the station sheds fade while you work under them",
        pit_origin=(-8.0, -1.0),
        size=16,
        layers=5,
        thickness=0.16,
        layer_colors=["#B5E48C", "#76C893", "#52B69A", "#34A0A4", "#1A759F"],
        diamonds_per_layer=10,
        ground_rect=(-18.0, -20.0, 18.0, 19.0),
        start=(0.0, -8.5, 0.0),
        brick_station=(-11.0, -7.0),
        yard=(-11.0, -13.0),
        money_station=(11.0, -7.0),
        pile=(11.0, -13.0),
        upgrade_zone=(0.0, -16.0),
        dirt_per_brick=14,
        crossing={"at": (0.0, 19.0), "yaw": 0, "river": 16.0, "bricks": 44, "banks": 34.0},
        trees=[(-15.5, 16.5), (-15.5, 11.0), (-15.5, 5.5), (-15.5, 0.0), (15.5, 16.5), (15.5, 11.0),
               (15.5, 5.5), (15.5, 0.0), (-15.5, -18.0), (15.5, -18.0), (-6.0, 37.0), (7.0, 38.0), (0.0, 40.0)],
        sheds=True,
        decor=[{"kind": "ring", "at": (-6.0, -17.0), "amount": 10, "radius": 1.1, "rings": 2},
               {"kind": "ring", "at": (6.0, -17.0), "amount": 10, "radius": 1.1, "rings": 2}],
    ),
    level(
        "level_07", "level_08", "tundra", "the long haul: the stations stand far from the pit and the river",
        pit_origin=(-8.0, -4.0),
        size=16,
        layers=5,
        thickness=0.16,
        layer_colors=["#BDE0FE", "#90E0EF", "#48CAE4", "#0096C7", "#023E8A"],
        diamonds_per_layer=10,
        ground_rect=(-20.0, -27.0, 20.0, 16.0),
        start=(0.0, -12.0, 0.0),
        brick_station=(-12.0, -15.0),
        yard=(-12.0, -21.0),
        money_station=(12.0, -15.0),
        pile=(12.0, -21.0),
        upgrade_zone=(0.0, -23.0),
        dirt_per_brick=13,
        crossing={"at": (0.0, 16.0), "yaw": 0, "river": 18.0, "bricks": 48, "banks": 36.0},
        trees=[(-17.5, 13.0), (-17.5, 5.0), (-17.5, -3.0), (17.5, 13.0), (17.5, 5.0), (17.5, -3.0),
               (-17.5, -24.5), (17.5, -24.5), (-8.0, 37.0), (9.0, 38.0)],
        decor=[{"kind": "box", "at": (-17.0, -12.0), "width": 2, "depth": 6, "hollow": True, "spread": 1.2},
               {"kind": "ring", "at": (15.0, -7.0), "amount": 9, "radius": 1.3, "rings": 3}],
    ),
    level(
        "level_08", "level_01", "canyon", "the great crossing: six layers and a long bridge over a lava river",
        pit_origin=(-8.5, -8.5),
        size=17,
        layers=6,
        thickness=0.15,
        layer_colors=["#FFBA08", "#FAA307", "#F48C06", "#DC2F02", "#9D0208", "#370617"],
        diamonds_per_layer=12,
        ground_rect=(-30.0, -20.0, 21.0, 16.0),
        start=(-14.0, 0.0, 90.0),
        brick_station=(-15.5, -6.5),
        yard=(-21.5, -6.5),
        money_station=(-15.5, 6.5),
        pile=(-21.5, 6.5),
        upgrade_zone=(-24.5, 0.0),
        dirt_per_brick=12,
        crossing={"at": (21.0, 0.0), "yaw": 90, "river": 24.0, "bricks": 61, "banks": 34.0},
        trees=[(-27.5, 13.5), (-27.5, -17.5), (-8.0, 13.5), (8.0, 13.5), (16.0, -17.5), (0.0, -17.5),
               (48.0, -8.0), (49.0, 9.0)],
        decor=[{"kind": "ring", "at": (12.0, -13.0), "amount": 16, "radius": 1.0, "rings": 4, "growth": 0.06},
               {"kind": "box", "at": (-4.0, 12.5), "width": 7, "depth": 2, "nth": 0.5, "spread": 1.2}],
        buoys=0,
    ),
]

# Shared designer values (the vehicle and stations are the same in every level).
STEP_OFFSET = 0.45        # highest step the vehicle climbs: two layers (every terrace), never three
VEHICLE_RADIUS = 0.7
# Buildings are solid a margin beyond what is drawn: the vehicle's capsule is narrower than its
# drawn body (the bucket reaches 1.8 ahead of its middle, 2.3 at level 6 of every upgrade; the
# tracks 1.0 to the side), so the margin keeps bucket, tracks and cab out of every building.
BUILDING_MARGIN = 1.7
BUILDING_SET = 2.9        # a station's building stands this far beside its pad's middle
MONEY_PER_UNIT = 25       # a full load of 20 at the money station pays 500
PRODUCTION_DIVIDER = 100
CHUTE_DIVIDER = 12        # the quarry's chute makes a load into at most 23 bricks
GOODS_LAYOUT = [4, 3]     # places per row and rows per layer of the brick yard and the money pile
END_DURATION = 9.0        # one full turn of the end camera at 40 degrees per second
DIG_CLIPS = ["dig", "dig_2", "dig_3"]  # the digging sounds, one drawn at random for each broken piece
COLLECTOR_HEIGHT = 400.0  # the money collector's column over the vehicle
FADE_LAYER = 8            # scenery on this layer fades when it stands between the camera and the vehicle

# Materials: every colour a level needs, one shared data asset each. Renderers that the game
# recolours (pieces, bricks, bridge planks) use a white material and get their colour per renderer.
MATERIALS = {
    "MatPiece": ("lit", "#FFFFFF"),
    "MatBrick": ("lit", "#FFFFFF"),
    "MatPlank": ("transparent", "#FFFFFF"),
    "MatVehicleYellow": ("lit", "#F5B700"),
    "MatVehicleDark": ("lit", "#2E3440"),
    "MatMetal": ("lit", "#9AA5B1"),
    "MatGlass": ("lit", "#5DADE2"),
    "MatTrack": ("lit", "#3B3B3B"),
    "MatGrass": ("lit", "#7CB342"),
    "MatSand": ("lit", "#E9C46A"),
    "MatMeadow": ("lit", "#6A9F3A"),
    "MatDunes": ("lit", "#CFA24F"),
    "MatDirtWall": ("lit", "#6D4C41"),
    "MatWater": ("transparent", "#3A86C8B0"),
    "MatLagoon": ("transparent", "#2EC4B6B0"),
    "MatRiverBed": ("lit", "#4E6E5D"),
    "MatWood": ("lit", "#A0703C"),
    "MatWoodDark": ("lit", "#6B4423"),
    "MatStone": ("lit", "#B0A99F"),
    "MatFence": ("lit", "#F4F1DE"),
    "MatBrickStation": ("lit", "#C8553D"),
    "MatMoneyStation": ("lit", "#2A9D8F"),
    "MatMoney": ("lit", "#43AA8B"),
    "MatMoneyBand": ("lit", "#F6E7B4"),
    "MatDiamond": ("lit", "#7FDBFF"),
    "MatGateRed": ("lit", "#E63946"),
    "MatGateWhite": ("lit", "#FFFFFF"),
    "MatLeaves": ("lit", "#3F8F3A"),
    "MatPalm": ("lit", "#5FA052"),
    "MatTrunk": ("lit", "#7A5230"),
    "MatFlag": ("lit", "#FFB703"),
    "MatParticle": ("unlit", "#FFFFFF"),
    "MatDebris": ("lit", "#8D7B68"),
    "MatLoadLiquid": ("liquid", "#FFFFFF"),
    "MatUpgradePad": ("lit", "#7B61FF"),
    # The themes' grounds, props and decoration.
    "MatFlowers": ("lit", "#F28482"),
    "MatCactus": ("lit", "#5C8D3E"),
    "MatBeach": ("lit", "#E9CF94"),
    "MatBeachWet": ("lit", "#E0C48C"),
    "MatShell": ("lit", "#FFC6D3"),
    "MatAutumnGrass": ("lit", "#A3B35A"),
    "MatAutumnLeaves": ("lit", "#E76F51"),
    "MatPumpkin": ("lit", "#F4A261"),
    "MatGravel": ("lit", "#A8A29E"),
    "MatRock": ("lit", "#78716C"),
    "MatMoss": ("lit", "#52796F"),
    "MatForestFloor": ("lit", "#354F52"),
    "MatPine": ("lit", "#2D6A4F"),
    "MatMushroom": ("lit", "#D62828"),
    "MatSnow": ("lit", "#F1F5F9"),
    "MatSnowDeep": ("lit", "#DCE3EA"),
    "MatIceWater": ("transparent", "#7FB7D9B0"),
    "MatPineSnow": ("lit", "#40765A"),
    "MatIce": ("lit", "#BDE0FE"),
    "MatRedRock": ("lit", "#B5563A"),
    "MatBasalt": ("lit", "#3A3335"),
    "MatLava": ("transparent", "#FF5400E0"),
    "MatEmber": ("lit", "#FF7B00"),
    "MatCrate": ("lit", "#C08552"),
    "MatApple": ("lit", "#FFFFFF"),
    "MatGold": ("lit", "#FFC300"),
    # The guide lines, bright and unlit so they read on every ground.
    "MatGuide": ("unlit", "#FFFFFF"),
    # A roof that the game can make see-through (its colour's alpha), so a transparent shader.
    "MatShedRoof": ("transparent", "#8C5A3C"),
}

# The vehicle's track material scrolls a striped texture.
MATERIAL_EXTRA = {"MatTrack": {"mainTexture": "stripes", "mainTextureScale": [1, 4]}}

OMIT = set()  # component types left out (--omit), for types that are not in the build yet

# ---------------------------------------------------------------------------------------------
# Building blocks of the files.


class Compact(dict):
    """An object written on one line."""


def r(v):
    """Numbers as designers would write them: no float noise, whole numbers without a point."""
    if isinstance(v, float):
        v = round(v, 4)
        if v == int(v):
            return int(v)
        return v
    if isinstance(v, (list, tuple)):
        return [r(x) for x in v]
    return v


def ref(path):
    return {"ref": path}


def asset(name):
    return {"asset": name}


def template(name):
    return {"template": name}


def comp(type_name, enabled=None, **fields):
    c = {"type": type_name}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = {k: r(v) for k, v in fields.items()}
    return c


def obj(name, pos=None, rot=None, scale=None, comps=(), children=(), tag=None, active=None, compact=False,
        layer=None):
    o = Compact() if compact else {}
    o["name"] = name
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None and any(abs(x) > 1e-9 for x in pos):
        o["position"] = r(list(pos))
    if rot is not None and any(abs(x) > 1e-9 for x in rot):
        o["rotation"] = r(list(rot))
    if scale is not None and any(abs(x - 1) > 1e-9 for x in scale):
        o["scale"] = r(list(scale))
    comps = [c for c in comps if c and c["type"] not in OMIT]
    if comps:
        o["components"] = comps
    children = [c for c in children if c]
    if children:
        o["children"] = children
    return o


def mesh(material, shape="cube", enabled=None):
    return comp("MeshRenderer", enabled=enabled, material=asset(material), mesh=shape)


def block(name, pos, size, material, solid=False, shape="cube", rot=None, children=(), extra=()):
    """A visible box (or other primitive) of `size`, solid when asked (its collider fits the look).
    The built-in cylinder and capsule are two units tall: their height is halved into the scale."""
    if shape in ("cylinder", "capsule"):
        size = (size[0], size[1] / 2, size[2])
    comps = [mesh(material, shape)]
    if solid:
        comps.append(comp("BoxCollider"))
    comps.extend(extra)
    return obj(name, pos=pos, rot=rot, scale=size, comps=comps, children=children)


def solid(size, center=(0, 0, 0)):
    """The collider of a building: what is drawn, widened by the margin on every side."""
    m = 2 * BUILDING_MARGIN
    return comp("BoxCollider", size=[size[0] + m, size[1], size[2] + m], center=list(center))


def post(name, pos, size, material, shape="cube"):
    """A solid post: its collider on an unscaled object (widened by the margin), its look inside."""
    return obj(name, pos=pos, comps=[solid(size)], children=[block("Look", (0, 0, 0), size, material, shape=shape)])


def sound(clip, overlap=False):
    return comp("AudioPlayer", audioHandler=asset("AudioHandler"), clip=clip, canOverlap=overlap)


def particles(**fields):
    base = dict(material=asset("MatParticle"), looping=False, playOnEnable=False, simulateInWorldSpace=True)
    base.update(fields)
    return comp("ParticleSystem", **base)


def curve(*keys):
    return {"keys": [{"time": t, "value": v, "inTangent": i, "outTangent": o} for t, v, i, o in keys]}


def handler(action, target, operation):
    return {"action": action, "handler": [{"target": target, "operation": operation}]}


# ---------------------------------------------------------------------------------------------
# Templates: what the components copy at run time.

BRICK_SIZE = (0.5, 0.25, 0.32)


def brick_template():
    # No collider: the pickup takes bricks by their yard place, and a brick nobody touches costs
    # nothing in the physics.
    return obj("Brick", scale=BRICK_SIZE,
               comps=[mesh("MatBrick"), comp("BlobShadow", strength=0.55), comp("Product"), comp("BrickColoring")])


def money_template():
    return obj("MoneyBundle", scale=(0.55, 0.16, 0.32),
               comps=[mesh("MatMoney"), comp("BlobShadow", strength=0.55),
                      # Moved by code (it travels from the station to its place on the pile), so
                      # its collider must follow it.
                      comp("KinematicBody"),
                      # Wider than the bundle, so driving over the pile picks the whole row up.
                      comp("BoxCollider", isTrigger=True, size=[1.6, 4.0, 1.6]),
                      comp("Money", inventory=asset("Inventory"), BaseValue=MONEY_PER_UNIT),
                      # Picked up with a short chime; bundles come in runs, so they may overlap.
                      sound("bundle", overlap=True)],
               children=[block("Band", (0, 0, 0), (0.22, 1.08, 1.06), "MatMoneyBand")])


def diamond_template():
    return obj("Diamond", scale=(0.22, 0.3, 0.22),
               comps=[mesh("MatDiamond", "sphere"),
                      comp("Diamond", inventory=asset("Inventory"), settings=asset("DiamondSettings"),
                           collectedParticle=ref("Sparkle")),
                      sound("money", overlap=True),
                      comp("SelfRotation", direction=[0, 1, 0], speed=120)],
               children=[obj("Sparkle", rot=(-90, 0, 0), scale=(4.5, 3.3, 4.5),
                             comps=[particles(startColor="#BFF3FF", startLifetime=0.5, startSpeed=3.5,
                                              startSize=0.12, gravityModifier=0.6, duration=0.5,
                                              emissionRate=0, bursts=[{"time": 0, "count": 14}],
                                              shapeAngle=60, maxParticles=20)])])


# ---------------------------------------------------------------------------------------------
# The vehicle.


def vehicle(start, on_foot=False, carried=0):
    x, z, heading = start
    V = "Vehicle/"
    C = V + "Chassis/"
    up = asset("UpgradeHandler")
    wheels = []
    for side in (-1, 1):
        for i, wz in enumerate((-0.7, 0.0, 0.7)):
            wheels.append(block("Wheel%s%d" % ("L" if side < 0 else "R", i), (side * 0.9, 0.27, wz),
                                (0.42, 0.18, 0.42), "MatVehicleDark", shape="cylinder", rot=(0, 0, 90)))
    # The growing parts, one per upgrade: the running gear for speed, the engine for power, the
    # bucket for capacity. The chassis takes over the step all three have in common.
    running = obj("Running", comps=[
        comp("SpeedUpgradeVizual", upgrades=up, duration=0.45, scaleFactor=0.04, scaleDirection=[1, 1, 0.5],
             type="OutBounce")], children=[
        block("TrackL", (-0.72, 0.25, 0), (0.32, 0.5, 2.0), "MatTrack"),
        block("TrackR", (0.72, 0.25, 0), (0.32, 0.5, 2.0), "MatTrack"),
    ] + wheels)
    engine = obj("Engine", pos=(0.36, 1.28, -0.25), comps=[
        comp("PowerUpgradeVizual", upgrades=up, duration=0.45, scaleFactor=0.08, scaleDirection=[1, 1.5, 1],
             type="OutBounce")], children=[
        block("Exhaust", (0, 0.22, 0), (0.1, 0.44, 0.1), "MatVehicleDark", shape="cylinder"),
        block("Cap", (0, 0.46, 0), (0.14, 0.05, 0.14), "MatMetal", shape="cylinder"),
    ])
    debris = obj("Debris", comps=[comp("CapacityVisualizer", inventory=asset("Inventory"))], children=[
        # Shown one by one as the load grows, from the bottom of the bucket up.
        block("Lump%d" % i, p, (0.26, 0.2, 0.24), "MatDebris", rot=(0, 25 * i, 0))
        for i, p in enumerate([(-0.45, -0.05, 0.0), (0.0, -0.05, 0.02), (0.45, -0.05, -0.01),
                               (-0.22, 0.1, 0.0), (0.24, 0.1, 0.02), (0.0, 0.24, 0.0)])])
    scoop = obj("Scoop", pos=(0, -0.4, 0.72), comps=[
        comp("CapacityUpgradeVizual", upgrades=up, duration=0.45, scaleFactor=0.05, scaleDirection=[1, 1, 1],
             type="OutBounce")], children=[
        block("Bucket", (0, 0, 0), (1.5, 0.45, 0.45), "MatMetal"),
        block("BucketLip", (0, -0.22, 0.23), (1.5, 0.06, 0.12), "MatVehicleDark"),
        debris,
        # A soft draw into the bucket while there is room for more.
        obj("Intake", pos=(0, 0.05, 0.9), rot=(0, 180, 0), comps=[
            particles(looping=True, playOnEnable=True, duration=1, emissionRate=14, startLifetime=0.35,
                      startSpeed=2.0, startSize=0.08, startColor="#FFFFFFB0", shapeAngle=10, shapeRadius=0.6,
                      simulateInWorldSpace=False, maxParticles=12),
            comp("SuckingParticles", upgrades=up, inventory=asset("Inventory"))]),
    ])
    # The loader arm hinges in front of the cab; the "move" flag lifts it a little while driving.
    arm = obj("Arm", pos=(0, 0.85, 0.75), children=[
        block("BoomL", (-0.45, -0.05, 0.3), (0.12, 0.12, 0.8), "MatVehicleDark"),
        block("BoomR", (0.45, -0.05, 0.3), (0.12, 0.12, 0.8), "MatVehicleDark"),
        scoop,
    ])
    chassis = obj("Chassis", comps=[
        comp("LoaderBodyUpgrade", upgrades=up, duration=0.5, scaleFactor=0.03, scaleDirection=[1, 1, 1],
             brickHolder=ref(C + "Deck/BrickHolder"), zShiftPerUpgrade=0.05)], children=[
        block("Body", (0, 0.62, -0.1), (1.25, 0.5, 1.7), "MatVehicleYellow"),
        block("Cab", (0, 1.22, 0.2), (0.95, 0.7, 0.75), "MatVehicleYellow"),
        block("CabRoof", (0, 1.61, 0.2), (1.08, 0.08, 0.88), "MatVehicleDark"),
        block("Windshield", (0, 1.3, 0.585), (0.8, 0.4, 0.03), "MatGlass"),
        block("WindowL", (-0.48, 1.3, 0.2), (0.03, 0.36, 0.55), "MatGlass"),
        block("WindowR", (0.48, 1.3, 0.2), (0.03, 0.36, 0.55), "MatGlass"),
        # The load gauge: a glass tank that fills in the colour of the layer being dug.
        block("LoadTank", (0.72, 1.0, -0.72), (0.26, 0.56, 0.26), "MatLoadLiquid", shape="capsule",
              extra=[comp("LiquidController"), comp("CapacityLiquidVizual", inventory=asset("Inventory"))]),
        # Red puffs over the cab while the load is full: time to unload. They rise with the cab
        # (in its space), so a moving vehicle leaves no trail of them behind.
        obj("FullSignal", pos=(0, 1.75, 0.2), rot=(-90, 0, 0), comps=[
            particles(looping=True, duration=1, emissionRate=8, startLifetime=0.9, startSpeed=1.4, startSize=0.22,
                      startColor="#FF5A5F", shapeAngle=20, maxParticles=12, simulateInWorldSpace=False),
            comp("CapacityFullParticles", upgrades=up, inventory=asset("Inventory"))]),
        # Back in the cab: the seated worker's legs, swung forward, stay inside the body.
        obj("Seat", pos=(0, 0.95, 0.0)),
        obj("Deck", pos=(0, 0.88, -0.6), children=[
            block("Plate", (0, 0, 0), (1.25, 0.04, 0.7), "MatVehicleDark"),
            obj("BrickHolder", pos=(0, 0.02, 0)),
        ]),
        running, engine, arm,
    ])
    pour = obj("Pour", pos=(0, 0.95, -1.0), rot=(-150, 0, 0),
               comps=[particles(looping=True, duration=1, emissionRate=45, startLifetime=0.7, startSpeed=3,
                                startSize=0.16, gravityModifier=1.5, shapeAngle=15, maxParticles=60)])
    loader_collider = obj("LoaderCollider", tag="Loader", comps=[
        # Covers the bucket and the body down to just above the tracks' bottom: what it touches of
        # the open layer breaks. It never reaches into the solid layer the vehicle stands on, so when
        # that layer opens and the vehicle sinks onto the next, it enters every piece it sinks into.
        comp("BoxCollider", isTrigger=True, size=[1.7, 1.0, 2.9], center=[0, 0.55, 0.35]),
        comp("Loader", holder=ref(C + "Deck/BrickHolder"), centerOffset=[-0.27, 0.14, -0.17],
             offset=[0.54, 0.27, 0.34], rotation=[0, 0, 0], layout=[2, 2], loadAnimationDuration=0.35,
             # Places for the whole bridge's bricks, in whole layers of four.
             loadAnimationType="OutBack", prewarmCount=-(-carried // 4) * 4),
        comp("Unloader", particle=ref(V + "Pour")),
    ])
    sucker = obj("Sucker", tag="Sucker", comps=[
        comp("SphereCollider", isTrigger=True, radius=2.0, center=[0, 0.3, 0.9]),
        # Slow off the ground, fast into the bucket: a chunk arrives 0.25 s after it is caught (the
        # shorter the flight, the fewer chunks are still on their way when the load is full).
        comp("Sucker", SuckPoint=ref(V + "SuckPoint"), SuckSpeed=4,
             SuckingCurve=curve((0, 0, 0, 0), (1, 1, 2, 0))),
    ])
    # A column over the vehicle: driving under a pile collects its bundles however high it has
    # grown (a pile nobody empties grows without end).
    collector = obj("MoneyCollector", tag="Player", comps=[
        comp("BoxCollider", isTrigger=True, size=[1.8, COLLECTOR_HEIGHT, 1.8], center=[0, COLLECTOR_HEIGHT / 2, 0]),
    ])
    return obj("Vehicle", pos=(x, 0, z), rot=(0, heading, 0), comps=[
        comp("CharacterBody", radius=VEHICLE_RADIUS, height=1.6, center=[0, 0.8, 0], stepOffset=STEP_OFFSET,
             slopeLimit=40),
        # Parked until the worker boards when the level starts on foot.
        comp("MovementController", enabled=False if on_foot else None, input=asset("InputHandler"),
             settings=asset("MovementSettings")),
        comp("Animator", motions=[{"parameter": "move", "target": ref(C + "Arm"), "rotation": [-10, 0, 0],
                                   "speed": 4}]),
        comp("MovementAnimations", input=asset("InputHandler")),
        comp("LoaderAnimations", input=asset("InputHandler"), material=asset("MatTrack"), trackSpeed=1.5),
        comp("AudioSource", loop=True, volume=0.35),
        comp("DrivingAudio", input=asset("InputHandler"), idleClip="engine_idle", drivingClip="engine_drive"),
    ], children=[
        chassis,
        obj("SuckPoint", pos=(0, 0.55, 1.4)),
        obj("GuideStart", pos=(0, 0.15, 0)),
        # The driver's seat in the cab and the step beside it: a worker (tagged Player, with a
        # movement controller of its own) walking into the boarding volume takes the seat.
        obj("Boarding", comps=[
            comp("BoxCollider", isTrigger=True, size=[2.2, 1.6, 2.2], center=[0, 0.8, 0.2]),
            comp("VehicleController", sittingPlace=ref(C + "Seat"), exitPosition=ref(V + "ExitPoint")),
            # After the seat: hands the driving to the seated worker and back on Exit.
            comp("DriverSwitch", seat=ref(V + "Boarding"), vehicle=ref("Vehicle"),
                 shownWhileSeated=ref("Hud/Exit"), shownWhileWalking=ref("WorkerCamera")) if on_foot else None]),
        obj("ExitPoint", pos=(-1.6, 0, 0.2)),
        pour, loader_collider, sucker, collector,
    ])


def worker(L):
    """The walking worker of a level that starts on foot: a small figure with its own movement
    controller, facing the way the vehicle does."""
    if not L["on_foot"]:
        return None
    x, z = L["on_foot"]
    W = "Worker/"
    return obj("Worker", tag="Player", pos=(x, 0, z), rot=(0, L["start"][2], 0), comps=[
        comp("CharacterBody", radius=0.3, height=1.5, center=[0, 0.75, 0], stepOffset=STEP_OFFSET, slopeLimit=40),
        comp("MovementController", input=asset("InputHandler"), settings=asset("MovementSettings")),
        comp("Animator", motions=[
            {"parameter": "move", "target": ref(W + "Figure"), "rotation": [8, 0, 0], "speed": 6},
            # Seated, the figure sinks onto the seat and its legs swing forward; sunk this deep its head
            # stays under the cab roof.
            {"parameter": "sit", "target": ref(W + "Figure/Pose"), "position": [0, -0.86, 0], "speed": 8},
            {"parameter": "sit", "target": ref(W + "Figure/Pose/Legs"), "rotation": [-70, 0, 0], "speed": 8}]),
        comp("MovementAnimations", input=asset("InputHandler")),
    ], children=[obj("Figure", children=[obj("Pose", children=[
        obj("Legs", pos=(0, 0.7, 0), children=[
            block("LegL", (-0.1, -0.35, 0), (0.14, 0.7, 0.14), "MatVehicleDark"),
            block("LegR", (0.1, -0.35, 0), (0.14, 0.7, 0.14), "MatVehicleDark")]),
        block("Torso", (0, 0.98, 0), (0.4, 0.56, 0.24), "MatFence"),
        block("Head", (0, 1.34, 0), (0.24, 0.24, 0.24), "MatVehicleYellow", shape="sphere"),
    ])])])


def worker_camera(L):
    """Follows the walking worker, over the vehicle's camera; the vehicle's DriverSwitch hides it
    while the worker sits, so the view blends to the vehicle and back on Exit. The same angle as the
    vehicle's (the joystick's up stays the screen's up), a little closer to the smaller figure."""
    if not L["on_foot"]:
        return None
    return obj("WorkerCamera", comps=[comp("VirtualCamera", priority=11, follow=ref("Worker"),
                                           followOffset=[0, 10.0, -7.6], lookAt=ref("Worker"),
                                           lookAtOffset=[0, 0, 0.5], fieldOfView=50, blendDuration=1.0,
                                           lookAhead=0.4, maxLookAhead=2.0, damping=0.15,
                                           minHorizontalFieldOfView=40)])


# ---------------------------------------------------------------------------------------------
# The dig site: the layers, the terraces under their rims, the floor and the ground around.


def footprints(L):
    """World rectangles (x0, z0, x1, z1) of the layers, from the top one down. Each deeper layer is one
    piece narrower on two sides, the south and west under odd layers and the north and east under
    even ones, so the ground around the dug part rises in terraces: never more than two layers high
    from one to the next, on every side, at every depth."""
    px, pz = L["pit_origin"]
    n = L["size"]
    s = {"south": 0, "west": 0, "north": 0, "east": 0}
    out = []
    for i in range(L["layers"]):
        if i > 0:
            for side in (("south", "west") if i % 2 == 1 else ("north", "east")):
                s[side] += 1
        out.append((px + s["west"], pz + s["south"], px + n - s["east"], pz + n - s["north"]))
    return out


def piece(L, layer, row, col, rect):
    t = L["thickness"]
    x0, z0 = rect[0], rect[1]
    path = "Layers/Layer%d/Piece_%d_%d" % (layer, row, col)
    chunk = Compact(obj("Chunk", scale=(0.42, 0.42, 0.42), comps=[
        # Hidden until its piece breaks; coloured with the layer.
        mesh("MatPiece", enabled=False),
        comp("CollectableColoring"),
        comp("SphereCollider", isTrigger=True, radius=0.6),
        comp("Pickable", collider=ref(path + "/Chunk"), inventory=asset("Inventory")),
        # The most frequent sound of the game: a different dig each time.
        comp("AudioPlayerRandom", audioHandler=asset("AudioHandler"), clips=DIG_CLIPS, canOverlap=False),
    ]))
    look = Compact(obj("Look", scale=(0.96, t, 0.96), comps=[mesh("MatPiece"), comp("CollectableColoring")]))
    burst = Compact(obj("Burst", rot=(-90, 0, 0), comps=[
        particles(duration=0.5, emissionRate=0, bursts=[{"time": 0, "count": 8}], startLifetime=0.8,
                  startSpeed=3.0, startSize=0.14, gravityModifier=1.2, shapeAngle=45, maxParticles=8,
                  collisionEnabled=True)]))
    return obj("Piece_%d_%d" % (row, col), compact=True,
               pos=(x0 + col + 0.5, -(layer + 0.5) * t, z0 + row + 0.5),
               # Solid (the vehicle stands on it) until its layer opens and it becomes a trigger.
               comps=[comp("BoxCollider", size=[1, t, 1]), comp("Collectable")],
               children=[look, chunk, burst])


def layers(L):
    out = []
    for i, rect in enumerate(footprints(L)):
        cols, rows = int(rect[2] - rect[0]), int(rect[3] - rect[1])
        pieces = [piece(L, i, row, col, rect) for row in range(rows) for col in range(cols)]
        out.append(obj("Layer%d" % i, comps=[
            comp("CollectableLayer", numberOfDiamondsInLayer=L["diamonds_per_layer"], diamond=template("diamond")),
        ], children=pieces))
    return obj("Layers", children=out)


def ground(L):
    """The ground at y = 0 around the pit, the terraces inside it (each under the rim of the layer
    above, level with the top of its own layer) and the floor under the last layer."""
    rects = footprints(L)
    t = L["thickness"]
    depth = L["layers"] * t
    bottom = -depth - 0.5
    parts = []

    def slab(name, x0, z0, x1, z1, y1, material):
        if x1 - x0 <= 1e-6 or z1 - z0 <= 1e-6:
            return
        parts.append(block(name, ((x0 + x1) / 2, (y1 + bottom) / 2, (z0 + z1) / 2), (x1 - x0, y1 - bottom, z1 - z0),
                           material, solid=True))

    def ring(name, outer, inner, y1, material):
        """The frame between two nested rectangles, as up to four slabs."""
        ox0, oz0, ox1, oz1 = outer
        ix0, iz0, ix1, iz1 = inner
        slab(name + "South", ox0, oz0, ox1, iz0, y1, material)
        slab(name + "North", ox0, iz1, ox1, oz1, y1, material)
        slab(name + "West", ox0, iz0, ix0, iz1, y1, material)
        slab(name + "East", ix1, iz0, ox1, iz1, y1, material)

    ring("", L["ground_rect"], rects[0], 0.0, L["ground"])
    for i in range(1, len(rects)):
        ring("Terrace%d" % i, rects[i - 1], rects[i], -i * t, "MatDirtWall")
    last = rects[-1]
    slab("Floor", last[0], last[1], last[2], last[3], -depth, "MatDirtWall")
    # Particles of broken pieces end on the pit's floor.
    parts.append(obj("ParticleFloor", pos=((last[0] + last[2]) / 2, -depth, (last[1] + last[3]) / 2)))
    return obj("Ground", children=parts)


def crossing_rect(L):
    """The world rectangle of the river and its far shore (the crossing runs at a right angle)."""
    C = L["crossing"]
    ax, az = C["at"]
    yaw = math.radians(C["yaw"])
    far = C["river"] + 9.75
    xs, zs = [], []
    for lx, lz in ((-C["banks"] / 2, 0), (C["banks"] / 2, far)):
        xs.append(ax + lx * math.cos(yaw) + lz * math.sin(yaw))
        zs.append(az - lx * math.sin(yaw) + lz * math.cos(yaw))
    return (min(xs), min(zs), max(xs), max(zs))


def surroundings(L):
    """Flat land beyond the fences to the horizon, just below the play area (nothing drives there)."""
    inner = union(L["ground_rect"], crossing_rect(L))
    outer = (inner[0] - 60, inner[1] - 60, inner[2] + 60, inner[3] + 60)
    parts = []
    for name, (x0, z0, x1, z1) in (("South", (outer[0], outer[1], outer[2], inner[1])),
                                   ("North", (outer[0], inner[3], outer[2], outer[3])),
                                   ("West", (outer[0], inner[1], inner[0], inner[3])),
                                   ("East", (inner[2], inner[1], outer[2], inner[3]))):
        parts.append(block(name, ((x0 + x1) / 2, -0.53, (z0 + z1) / 2), (x1 - x0, 1.0, z1 - z0), L["surround"]))
    return obj("Surroundings", children=parts)


def union(a, b):
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


def fences(L):
    """Low rails around the play area (solid), except along the river, which has its own."""
    gx0, gz0, gx1, gz1 = L["ground_rect"]
    yaw = L["crossing"]["yaw"] % 360
    river_side = {0: "north", 90: "east", 180: "south", 270: "west"}[yaw]
    sides = {
        "south": ((gx0, gz0), (gx1, gz0)),
        "north": ((gx0, gz1), (gx1, gz1)),
        "west": ((gx0, gz0), (gx0, gz1)),
        "east": ((gx1, gz0), (gx1, gz1)),
    }
    out = []
    for side, (a, b) in sorted(sides.items()):
        if side == river_side:
            continue
        out.append(rail("Fence" + side.capitalize(), a, b))
    return obj("Fences", children=out)


def rail(name, a, b, height=0.9, post_every=2.5, material="MatFence"):
    (ax, az), (bx, bz) = a, b
    length = math.hypot(bx - ax, bz - az)
    along_x = abs(bx - ax) >= abs(bz - az)
    cx, cz = (ax + bx) / 2, (az + bz) / 2
    size = (length, 0.12, 0.12) if along_x else (0.12, 0.12, length)
    thick = 0.16 + 2 * BUILDING_MARGIN
    wall = (length, 1.6, thick) if along_x else (thick, 1.6, length)
    posts = []
    n = max(1, int(round(length / post_every)))
    for i in range(n + 1):
        f = i / n
        posts.append(block("Post%d" % i, (ax + (bx - ax) * f, height / 2, az + (bz - az) * f),
                           (0.16, height, 0.16), material))
    return obj(name, children=[
        # One long invisible wall keeps the vehicle in; the rails and posts are its look.
        obj("Wall", pos=(cx, 0.8, cz), comps=[comp("BoxCollider", size=list(wall))]),
        block("RailTop", (cx, height * 0.8, cz), size, material),
        block("RailLow", (cx, height * 0.4, cz), size, material),
    ] + posts)


def tree(name, x, z, leaves, scale=1.0):
    s = scale
    return obj(name, pos=(x, 0, z), children=[
        block("Trunk", (0, 0.8 * s, 0), (0.35 * s, 1.6 * s, 0.35 * s), "MatTrunk", shape="cylinder"),
        block("Crown", (0, 2.1 * s, 0), (1.8 * s, 1.6 * s, 1.8 * s), leaves, shape="sphere"),
        block("Top", (0.2 * s, 2.8 * s, 0.1 * s), (1.1 * s, 1.0 * s, 1.1 * s), leaves, shape="sphere"),
    ])


def palm(name, x, z, leaves, scale=1.0):
    s = scale
    fronds = [block("Frond%d" % i, (0.7 * s * math.sin(math.radians(a)), 3.0 * s, 0.7 * s * math.cos(math.radians(a))),
                    (0.35 * s, 0.08 * s, 1.6 * s), leaves, rot=(-18, a, 0)) for i, a in enumerate(range(0, 360, 72))]
    return obj(name, pos=(x, 0, z), children=[
        block("Trunk", (0.15 * s, 1.5 * s, 0), (0.28 * s, 3.0 * s, 0.28 * s), "MatTrunk", shape="cylinder",
              rot=(0, 0, -5)),
    ] + fronds)


def pine(name, x, z, leaves, scale=1.0):
    s = scale
    tiers = [block("Tier%d" % i, (0, (1.2 + 0.9 * i) * s, 0), ((2.0 - 0.5 * i) * s, 0.9 * s, (2.0 - 0.5 * i) * s),
                   leaves, rot=(0, 45 * (i % 2), 0)) for i in range(4)]
    return obj(name, pos=(x, 0, z), children=[
        block("Trunk", (0, 0.6 * s, 0), (0.3 * s, 1.2 * s, 0.3 * s), "MatTrunk", shape="cylinder"),
    ] + tiers)


def rock(name, x, z, material, scale=1.0):
    s = scale
    return obj(name, pos=(x, 0, z), children=[
        block("Boulder", (0, 0.5 * s, 0), (2.2 * s, 1.4 * s, 1.8 * s), material, shape="sphere"),
        block("Chip", (0.9 * s, 0.3 * s, 0.6 * s), (0.9 * s, 0.7 * s, 0.8 * s), material, shape="sphere"),
    ])


def cactus(name, x, z, material, scale=1.0):
    s = scale
    return obj(name, pos=(x, 0, z), children=[
        block("Stem", (0, 1.1 * s, 0), (0.45 * s, 2.2 * s, 0.45 * s), material, shape="capsule"),
        block("ArmL", (-0.45 * s, 1.3 * s, 0), (0.3 * s, 0.9 * s, 0.3 * s), material, shape="capsule"),
        block("ArmR", (0.42 * s, 1.6 * s, 0), (0.28 * s, 0.8 * s, 0.28 * s), material, shape="capsule"),
    ])


PROPS = {"tree": tree, "palm": palm, "pine": pine, "rock": rock, "cactus": cactus}


def scenery(L):
    make = PROPS[L["prop"]]
    return obj("Scenery", children=[make("Tree%d" % i, x, z, L["tree_leaves"], 1.0 + 0.15 * ((i * 7) % 3))
                                    for i, (x, z) in enumerate(L["trees"])])


# ---------------------------------------------------------------------------------------------
# Laid out at the level's start: decoration by the formation spawners, pickables holders by the
# holder spawner. The level's `LevelSetup` calls their Spawn on its first frame.


def decor_template(theme):
    """A small prop of the theme, turned and sized at random where it is copied."""
    t = THEMES[theme]
    m = t["deco"]
    shapes = {
        "meadow": [block("Stem", (0, 0.2, 0), (0.05, 0.4, 0.05), "MatLeaves"),
                   block("Bloom", (0, 0.42, 0), (0.28, 0.12, 0.28), m, shape="sphere")],
        "desert": [block("Stone", (0, 0.12, 0), (0.5, 0.25, 0.4), m, shape="sphere")],
        "lagoon": [block("Shell", (0, 0.06, 0), (0.35, 0.12, 0.3), m, shape="sphere"),
                   block("Ridge", (0, 0.1, 0), (0.06, 0.06, 0.3), "MatGateWhite")],
        "orchard": [block("Pumpkin", (0, 0.22, 0), (0.55, 0.42, 0.55), m, shape="sphere"),
                    block("Stalk", (0, 0.48, 0), (0.06, 0.14, 0.06), "MatLeaves")],
        "quarry": [block("Block", (0, 0.2, 0), (0.5, 0.4, 0.45), m)],
        "forest": [block("Stem", (0, 0.15, 0), (0.1, 0.3, 0.1), "MatGateWhite", shape="cylinder"),
                   block("Cap", (0, 0.32, 0), (0.38, 0.16, 0.38), m, shape="sphere")],
        "tundra": [block("Crystal", (0, 0.3, 0), (0.25, 0.6, 0.25), m, rot=(0, 45, 10))],
        "canyon": [block("Ember", (0, 0.15, 0), (0.3, 0.3, 0.3), m, shape="sphere"),
                   block("Ash", (0, 0.05, 0), (0.5, 0.1, 0.5), "MatBasalt", shape="sphere")],
    }[theme]
    return obj("Decor", comps=[comp("RandomRotation"), comp("RandomScale", scaleRange=[0.7, 1.3])],
               children=shapes)


def decor_spawners(L):
    out = []
    for i, d in enumerate(L["decor"]):
        x, z = d["at"]
        if d["kind"] == "box":
            formation = comp("BoxFormation", _unitWidth=d["width"], _unitDepth=d["depth"],
                             _hollow=d.get("hollow", False), _nthOffset=d.get("nth", 0.0), _noise=0.3,
                             Spread=d.get("spread", 1.0))
        else:
            formation = comp("RadialFormation", _amount=d["amount"], _radius=d["radius"],
                             _radiusGrowthMultiplier=d.get("growth", 0.0), _rotations=1, _rings=d["rings"],
                             _ringOffset=0.8, _nthOffset=0.4, _noise=0.3, Spread=1.0)
        out.append(obj("Decor%d" % i, pos=(x, 0, z), comps=[
            comp("Spawner", toSpawn=template("decor_" + L["theme"])), formation]))
    return out


HOLDER_COLOR = "#D62828"


def crate_template():
    """Three heaps of apples on a pallet, grouped: driving through a heap bursts it, its apples hop
    and fly into the loader. The group colours its apples and makes the heaps touchable when it is
    set up; the heaps' set-up gives the loose apples on top their part."""
    heaps = []
    for h, hx in enumerate((-0.8, 0.0, 0.8)):
        apples = []
        for a, (ax, ay, az) in enumerate([(-0.18, 0.12, -0.15), (0.18, 0.12, -0.15), (-0.18, 0.12, 0.15),
                                          (0.18, 0.12, 0.15), (0.0, 0.32, 0.0)]):
            # The lower four carry their part from the file; the top one gets it from the set-up.
            parts = [comp("Pickables", settings=asset("PickablesSettings"))] if a < 4 else []
            apples.append(obj("Apple%d" % a, pos=(ax, ay, az), scale=(0.26, 0.26, 0.26),
                              comps=[mesh("MatApple", "sphere")] + parts))
        heaps.append(obj("Heap%d" % h, pos=(hx, 0.2, 0), comps=[
            comp("BoxCollider", isTrigger=True, size=[0.8, 1.2, 1.0], center=[0, 0.4, 0]),
            comp("PickablesHolder")], children=apples))
    first = [{"target": ref("Heap%d" % h), "operation": "Spawn"} for h in range(3)]
    return obj("AppleCrates", comps=[
        comp("PickablesHolderLayer"),
        comp("LevelSetup", first=first, color=HOLDER_COLOR, withColor=[{"target": ref("."), "operation": "Init"}],
             then=[{"target": ref("."), "operation": "EnableLayer"}])],
        children=[block("Pallet", (0, 0.06, 0), (2.5, 0.12, 1.1), "MatCrate")] + heaps)


def holder_spawners(L):
    out = []
    for i, h in enumerate(L["holders"] or []):
        x, z = h["at"]
        out.append(obj("Crates%d" % i, pos=(x, 0, z), comps=[
            comp("PickablesHolderSpawner", pickableToSpawn=template("crates"), pickablesNumber=list(h["count"]),
                 pickableOffset=list(h["offset"]))]))
    return out


def level_setup(L):
    calls = [{"target": ref("Decor/Decor%d" % i), "operation": "Spawn"} for i in range(len(L["decor"]))]
    calls += [{"target": ref("Decor/Crates%d" % i), "operation": "Spawn"} for i in range(len(L["holders"] or []))]
    return obj("LevelSetup", comps=[comp("LevelSetup", first=calls)])


# ---------------------------------------------------------------------------------------------
# Guide lines: from the vehicle to where it should go next.


def guides(L):
    def line(name, target, color, marker_at):
        return obj(name, comps=[
            comp("LineRenderer", material=asset("MatGuide"), width=0.28, color=color, useWorldSpace=True),
            comp("Indicator", source=ref("Vehicle/GuideStart"), target=ref(target))], children=[
            # A marker over the destination that pops each time the line appears.
            obj("Marker", pos=marker_at, comps=[comp("OnEnablePunch", punchScale=0.4, duration=0.5, vibrato=6,
                                                     elasticity=0.6)], children=[
                block("Arrow", (0, 0, 0), (0.5, 0.5, 0.5), "MatGuide", rot=(45, 0, 45),
                      extra=[comp("SelfRotation", direction=[0, 1, 0], speed=40)])])])

    def above(xz, h=3.6):
        return (xz[0], h, xz[1])

    bridgehead = crossing_point(L, 0, -2.4)
    return obj("Guides", comps=[
        comp("Indicators", inventory=asset("Inventory"), upgrades=asset("UpgradeHandler"),
             loader=ref("Vehicle/LoaderCollider"), unloadIndicator=ref("Guides/Unload"),
             buildIndicator=ref("Guides/Build"), upgradeIndicator=ref("Guides/Upgrade"))], children=[
        line("Unload", "BrickStation/GuideEnd", "#FF5A5F", above(L["brick_station"])),
        line("Build", "Crossing/Bridgehead", "#FFD166", above(bridgehead)),
        line("Upgrade", "UpgradeZone/GuideEnd", "#B197FC", above(L["upgrade_zone"], 4.2)),
    ])


def crossing_point(L, lx, lz):
    """A point of the crossing's own frame in world x, z."""
    C = L["crossing"]
    ax, az = C["at"]
    yaw = math.radians(C["yaw"])
    return (ax + lx * math.cos(yaw) + lz * math.sin(yaw), az - lx * math.sin(yaw) + lz * math.cos(yaw))


# ---------------------------------------------------------------------------------------------
# Sheds: a roof over a station's pad that fades while the vehicle works under it, or whenever it
# stands between the camera and the vehicle.


SHED_FULL = "#8C5A3CFF"
SHED_FADED = "#8C5A3C50"


def shed(L, station):
    x, z = L[station]
    goods = L["yard"] if station == "brick_station" else L["pile"]
    d, p = station_frame(L, L[station], goods)
    name = "Shed" + ("Bricks" if station == "brick_station" else "Money")
    # Posts on the building's side only: the open sides face the pit and the yard.
    posts = [post("Post%d" % i, (p[0] * 2.1 + q[0] * 1.6, 2.0, p[1] * 2.1 + q[1] * 1.6), (0.22, 4.0, 0.22),
                  "MatWoodDark") for i, q in enumerate(((d[0], d[1]), (-d[0], -d[1])))]
    return obj(name, pos=(x, 0, z), children=[
        # Level with the camera's line to a vehicle under it, and reaching far enough south.
        obj("Roof", pos=(0, 4.0, -0.6), scale=(4.4, 0.16, 5.6), layer=FADE_LAYER, comps=[
            mesh("MatShedRoof"), comp("BoxCollider")]),
        obj("Shade", comps=[comp("BoxCollider", isTrigger=True, size=[3.4, 2.4, 3.4], center=[0, 1.2, 0]),
                            comp("TransparentTrigger", transparentBlock=ref("Sheds/" + name + "/Roof"),
                                 transparentColor=SHED_FADED, fullColor=SHED_FULL)]),
    ] + posts)


def sheds(L):
    if not L["sheds"]:
        return None
    return obj("Sheds", children=[
        shed(L, "brick_station"), shed(L, "money_station"),
        # Whatever stands first between the camera and the vehicle on the fading layer fades.
        obj("ViewFade", comps=[comp("TransparentBlockingView", loader=ref("Vehicle"), layerToEffect=1 << FADE_LAYER,
                                    transparentColor=SHED_FADED, fullColor=SHED_FULL)]),
    ])


# ---------------------------------------------------------------------------------------------
# Stations.


def station_frame(L, at, goods):
    """The way from a station to where its goods go (`d`), and the side away from the pit (`p`),
    where the station's building stands so that it never stands in the vehicle's way."""
    x, z = at
    gx, gz = goods
    d = norm2(gx - x, gz - z)
    p = (d[1], -d[0])
    pit = footprints(L)[0]
    cx, cz = (pit[0] + pit[2]) / 2, (pit[1] + pit[3]) / 2
    if p[0] * (x - cx) + p[1] * (z - cz) < 0:
        p = (-p[0], -p[1])
    return d, p


def yaw_of(v):
    return math.degrees(math.atan2(v[0], v[1]))


def norm2(dx, dz):
    d = math.hypot(dx, dz)
    return (dx / d, dz / d) if d > 1e-9 else (0.0, 1.0)


def brick_station(L):
    x, z = L["brick_station"]
    d, p = station_frame(L, L["brick_station"], L["yard"])
    S = "BrickStation/"
    # The hopper stands beside the pad, its chute towards the yard.
    return obj("BrickStation", pos=(x, 0, z), comps=[
        comp("BoxCollider", isTrigger=True, size=[3.2, 2.0, 3.2], center=[0, 1.0, 0]),
        comp("BrickProductionTrigger", unloaderTag="Loader", inventory=asset("Inventory"),
             production=ref("BrickYard"), dirtNeededForBrick=L["dirt_per_brick"],
             suckingParticles=ref(S + "Hopper/Swirl"), suckingAnimation=ref("BrickStation")),
        # The press sinks into the hopper while the station swallows the load.
        comp("Animator", motions=[{"parameter": "sucking", "target": ref(S + "Hopper/Press"),
                                   "position": [0, -0.35, 0], "speed": 6}]),
        sound("brick_made"),
    ], children=[
        block("Pad", (0, 0.03, 0), (3.4, 0.06, 3.4), "MatStone"),
        obj("GuideEnd", pos=(0, 0.15, 0)),
        obj("Hopper", pos=(p[0] * BUILDING_SET, 0, p[1] * BUILDING_SET), rot=(0, yaw_of(d), 0),
            comps=[solid((1.8, 2.3, 2.1), (0, 1.15, 0.15))], children=[
            block("Base", (0, 0.45, 0), (1.4, 0.9, 1.4), "MatBrickStation"),
            block("Funnel", (0, 1.15, 0), (1.8, 0.5, 1.8), "MatBrickStation"),
            block("Press", (0, 1.55, 0), (1.3, 0.3, 1.3), "MatMetal"),
            block("Chimney", (0.5, 1.9, -0.45), (0.25, 0.8, 0.25), "MatVehicleDark", shape="cylinder"),
            block("Chute", (0, 0.75, 0.95), (0.6, 0.12, 0.5), "MatMetal"),
            obj("Outlet", pos=(0, 0.9, 1.2)),
            obj("Swirl", pos=(0, 1.7, 0), rot=(90, 0, 0), comps=[
                particles(looping=True, duration=1, emissionRate=30, startLifetime=0.4, startSpeed=2.5,
                          startSize=0.12, startColor="#C8A27A", shapeAngle=35, shapeRadius=0.5,
                          maxParticles=20)]),
        ]),
        # Beside the hopper, away from the yard, facing the camera (which always looks north)
        # whichever way the station is turned; solid round its pole and board.
        obj("Sign", pos=(p[0] * BUILDING_SET - d[0] * 1.9, 0, p[1] * BUILDING_SET - d[1] * 1.9),
            comps=[solid((0.8, 1.5, 0.3), (0, 0.75, 0))], children=[
            block("Pole", (0, 0.6, 0), (0.08, 1.2, 0.08), "MatWoodDark", shape="cylinder"),
            block("Board", (0, 1.25, 0), (0.7, 0.45, 0.06), "MatBrickStation"),
            block("BrickIcon", (0, 1.25, -0.04), (0.4, 0.16, 0.04), "MatBrick"),
        ]),
    ])


def belt(name, a, b, height=0.5):
    """A conveyor from a to b (world x, z), as its look only."""
    mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
    length = max(math.hypot(b[0] - a[0], b[1] - a[1]), 0.5)
    yaw = yaw_of(norm2(b[0] - a[0], b[1] - a[1]))
    return mid, obj(name, rot=(0, yaw, 0), children=[
        block("Band", (0, height, 0), (0.7, 0.08, length), "MatVehicleDark"),
        block("LegA", (0, height / 2, -length / 2 + 0.2), (0.6, height, 0.1), "MatMetal"),
        block("LegB", (0, height / 2, length / 2 - 0.2), (0.6, height, 0.1), "MatMetal"),
    ])


def prewarm(goods):
    """The pool a yard or pile makes at the level's start: whole layers of its place grid that hold
    `goods`. Play then reuses switched-off goods instead of copying the template mid-frame."""
    per_layer = GOODS_LAYOUT[0] * GOODS_LAYOUT[1]
    return -(-goods // per_layer) * per_layer


def brick_yard(L):
    x, z = L["yard"]
    sx, sz = L["brick_station"]
    d, p = station_frame(L, L["brick_station"], L["yard"])
    outlet = (sx + p[0] * BUILDING_SET + d[0] * 1.2, sz + p[1] * BUILDING_SET + d[1] * 1.2)
    end = (x + p[0] * 2.0 - d[0] * 0.3, z + p[1] * 2.0 - d[1] * 0.3)
    mid, band = belt("Belt", outlet, end)
    band["position"] = r([mid[0] - x, 0, mid[1] - z])
    return obj("BrickYard", pos=(x, 0, z), comps=[
        comp("Production", product=template("brick"), centerOffset=[-0.825, 0.16, -0.36], offset=[0.55, 0.27, 0.36],
             rotation=[0, 0, 0], moneyLayout=GOODS_LAYOUT, startProductionPoint=ref("BrickStation/Hopper/Outlet"),
             endOfProductionLine=ref("BrickYard/LineEnd"), productionDuration=0.8,
             # Bricks for the whole bridge: more are never needed at once.
             prewarmCount=prewarm(L["crossing"]["bricks"])),
        comp("BrickPickup", unloaderTag="Loader", brickPerFrameCollection=1),
        comp("BoxCollider", isTrigger=True, size=[3.6, 2.0, 3.0], center=[0, 1.0, 0]),
        sound("chunk", overlap=True),
    ], children=[
        block("Pallet", (0, 0.05, 0), (2.6, 0.1, 1.4), "MatWood"),
        obj("LineEnd", pos=(end[0] - x, 0.6, end[1] - z)),
        band,
    ])


def money_station(L):
    x, z = L["money_station"]
    d, p = station_frame(L, L["money_station"], L["pile"])
    return obj("MoneyStation", pos=(x, 0, z), comps=[
        comp("BoxCollider", isTrigger=True, size=[3.2, 2.0, 3.2], center=[0, 1.0, 0]),
        comp("CollectablesCollection", inventory=asset("Inventory"), moneyProduction=ref("MoneyPile"),
             productionDivider=PRODUCTION_DIVIDER),
    ], children=[
        block("Pad", (0, 0.03, 0), (3.4, 0.06, 3.4), "MatStone"),
        # The kiosk stands beside the pad; bundles leave through its window towards the pile.
        obj("Kiosk", pos=(p[0] * BUILDING_SET, 0, p[1] * BUILDING_SET), rot=(0, yaw_of(d), 0),
            comps=[solid((1.7, 1.8, 1.7), (0, 0.9, 0))], children=[
            block("Booth", (0, 0.8, 0), (1.4, 1.6, 1.4), "MatMoneyStation"),
            block("Roof", (0, 1.7, 0), (1.7, 0.15, 1.7), "MatFence"),
            block("Window", (0, 1.0, 0.71), (0.9, 0.5, 0.04), "MatGlass"),
            obj("Outlet", pos=(0, 1.0, 1.0)),
        ]),
        # On the roof, facing the camera (north is always up the screen).
        block("Dollar", (p[0] * BUILDING_SET, 2.05, p[1] * BUILDING_SET - 0.2), (0.5, 0.5, 0.08), "MatMoney"),
    ])


def chute_station(L):
    """The quarry's chute: a second way into the yard that swallows any load in a steady stream
    (the bigger the load, the more each brick takes)."""
    if not L["chute_station"]:
        return None
    x, z = L["chute_station"]
    d, p = station_frame(L, L["chute_station"], L["yard"])
    return obj("ChuteStation", pos=(x, 0, z), comps=[
        comp("BoxCollider", isTrigger=True, size=[3.2, 2.0, 3.2], center=[0, 1.0, 0]),
        comp("PickableUnloading", inventory=asset("Inventory"), production=ref("BrickYard"),
             productionDivider=CHUTE_DIVIDER, unloaderTag="Loader"),
    ], children=[
        block("Pad", (0, 0.03, 0), (3.4, 0.06, 3.4), "MatStone"),
        obj("Chute", pos=(p[0] * BUILDING_SET, 0, p[1] * BUILDING_SET), rot=(0, yaw_of(d), 0),
            comps=[solid((1.4, 2.2, 1.7), (0, 1.1, 0.15))], children=[
            block("Tower", (0, 1.0, 0), (1.2, 2.0, 1.2), "MatBrickStation"),
            block("Slide", (0, 1.6, 0.75), (0.7, 0.12, 0.5), "MatMetal", rot=(-25, 0, 0)),
            block("Cap", (0, 2.1, 0), (1.4, 0.2, 1.4), "MatVehicleDark"),
        ]),
    ])


def money_pile(L):
    x, z = L["pile"]
    d, p = station_frame(L, L["money_station"], L["pile"])
    end = (x + p[0] * 1.8 - d[0] * 0.6, z + p[1] * 1.8 - d[1] * 0.6)
    return obj("MoneyPile", pos=(x, 0, z), comps=[
        comp("MoneyProduction", money=template("money"), centerOffset=[-0.9, 0.12, -0.4], offset=[0.6, 0.18, 0.4],
             moneyLayout=GOODS_LAYOUT, startProductionPoint=ref("MoneyStation/Kiosk/Outlet"),
             endOfProductionLine=ref("MoneyPile/LineEnd"), productionDuration=0.8,
             # The largest sale (a load of 2 x divider - 1 makes that many bundles) and two layers
             # more for bundles still lying from the sale before.
             prewarmCount=prewarm(2 * PRODUCTION_DIVIDER - 1) + 2 * GOODS_LAYOUT[0] * GOODS_LAYOUT[1]),
    ], children=[
        block("Mat", (0, 0.02, 0), (2.8, 0.04, 1.6), "MatMoneyBand"),
        obj("LineEnd", pos=(end[0] - x, 0.5, end[1] - z)),
    ])


def upgrade_zone(L):
    x, z = L["upgrade_zone"]
    return obj("UpgradeZone", pos=(x, 0, z), comps=[
        # Driving in opens the upgrade panel; driving out closes it.
        comp("BoxCollider", isTrigger=True, size=[3.4, 2.0, 3.4], center=[0, 1.0, 0]),
        comp("UpgradeTrigger", upgradeTriggerTag="Loader", upgrade=asset("UpgradeHandler")),
    ], children=[
        block("Pad", (0, 0.03, 0), (3.4, 0.06, 3.4), "MatUpgradePad"),
        obj("GuideEnd", pos=(0, 0.15, 0)),
        # The arch stands wide of the pad: the vehicle drives in from the front or the back.
        post("PostL", (-2.7, 1.2, 0), (0.2, 2.4, 0.2), "MatFence"),
        post("PostR", (2.7, 1.2, 0), (0.2, 2.4, 0.2), "MatFence"),
        block("Beam", (0, 2.45, 0), (5.7, 0.3, 0.3), "MatUpgradePad"),
        # The arrow over the arch turns slowly: the pad can be found from every side.
        obj("Pointer", pos=(0, 2.95, 0), comps=[comp("SelfRotation", direction=[0, 1, 0], speed=25)], children=[
            block("Arrow", (0, 0, 0), (0.35, 0.6, 0.1), "MatFlag"),
            block("ArrowHead", (0, 0.35, 0), (0.45, 0.45, 0.1), "MatFlag", rot=(0, 0, 45)),
        ]),
    ])


def hud(L):
    """The player's interface, copied from its template into the level: paths inside a template
    start below its root, in a scene at a root object. The level's own parts: its number, the load
    counter over its vehicle, and the drive hint in the first level only."""
    with open(os.path.join(ASSETS, "templates", "hud.json"), encoding="utf-8") as f:
        root = json.load(f)

    def rebase(v):
        if isinstance(v, dict):
            if set(v) == {"ref"} and isinstance(v["ref"], str):
                path = v["ref"]
                return {"ref": root["name"] + ("" if path in ("", ".") else "/" + path)}
            return {k: rebase(x) for k, x in v.items()}
        if isinstance(v, list):
            return [rebase(x) for x in v]
        return v

    copy = rebase(root)
    # The interface's feel, where the template does not bring it yet: buttons squeeze when tapped,
    # the balance punches when it changes, a button's level text shakes when a purchase raises it.
    feel = {
        "Money/Amount": comp("TextAnimatorPunch", animationType="Scale", duration=0.06, punch=[0.35, 0.35, 0],
                             vibrato=6, elasticity=0.5),
    }
    for b in ("SpeedButton", "PowerButton", "CapacityButton"):
        feel["UpgradePanel/Window/" + b] = comp("ClickAnimation", duration=0.25, scale=0.9, type="OutQuad")
        feel["UpgradePanel/Window/%s/Level" % b] = comp("TextAnimatorShake", animationType="Rotation",
                                                         duration=0.05, strength=[0, 0, 12], vibrato=8,
                                                         randomness=45)

    def add_feel(o, path):
        extra = feel.get(path)
        if extra and not any(c["type"] == extra["type"] for c in o.get("components", [])):
            o.setdefault("components", []).append(extra)
        for c in o.get("children", []):
            add_feel(c, (path + "/" if path else "") + c["name"])

    for c in copy.get("children", []):
        add_feel(c, c["name"])
    # The level's number is its place in the list, found by name (a copy of a description, as
    # the level-scale benchmark makes, counts as the level it copies).
    number = next((i + 1 for i, M in enumerate(LEVELS) if M["name"] == L["name"]), 1)
    for child in copy.get("children", []):
        if child["name"] == "LevelNumber":
            child["children"][0]["components"][1]["fields"]["text"] = "Level %d" % number
        if child["name"] == "LoadCount":
            anchor = next(c for c in child["components"] if c["type"] == "UiWorldAnchor")
            anchor["fields"]["target"] = ref("Vehicle")
        if child["name"] == "DriveHint":
            child["active"] = number == 1
        # The upgrade panel closes on its first frame; authored closed, it cannot catch a touch that
        # begins in the level's very first frame (which would then never steer).
        if child["name"] == "UpgradePanel":
            for window in child.get("children", []):
                if window["name"] == "Window":
                    window["scale"] = [0, 0, 0]
    if L["on_foot"]:
        copy["children"].append(exit_button())
    return copy


def exit_button():
    """Gets the worker out of the vehicle: top right, clear of the money and of the upgrade panel.
    Hidden until the worker sits (the vehicle's DriverSwitch shows it)."""
    boarding = ref("Vehicle/Boarding")
    return obj("Exit", pos=(470, 900, 0), active=False, comps=[
        comp("UiRect", size=[116, 56], anchorMin=[1, 1], anchorMax=[1, 1]),
        comp("UiImage", color="#00000099", cornerRadius=28),
        comp("UiButton", Clicked=[{"target": boarding, "operation": "ExitVehicle"},
                                  {"target": boarding, "operation": "GetOff"}]),
        comp("ClickAnimation", duration=0.25, scale=0.9, type="OutQuad"),
    ], children=[obj("Text", comps=[
        comp("UiRect", size=[110, 50]),
        comp("UiText", text="Exit", fontSize=30, raycastTarget=False, color="#FFFFFF")])])


# ---------------------------------------------------------------------------------------------
# The crossing: river, bridge, gate, cameras of the bridge and of the level's end, celebration.


def crossing(L):
    C = L["crossing"]
    ax, az = C["at"]
    yaw = C["yaw"]
    river = C["river"]
    banks = C["banks"]  # the river's length along the shore
    n = C["bricks"]
    step = river / n
    P = "Crossing/"
    # Planks in hierarchy order from the far bank to the near one: the bridge is built from the end
    # of the list, so the first plank laid is the one at the near bank.
    planks = []
    for i in range(n):
        local_z = river - (i + 0.5) * step
        planks.append(Compact(obj("Plank_%02d" % i, pos=(0, -0.12, local_z), scale=(3.2, 0.2, step * 0.86),
                                  comps=[mesh("MatPlank"), comp("BridgeBrick"), sound("brick_land")])))
    finished = obj("FinishedBridge", children=[
        block("Deck", (0, -0.12, river / 2), (3.3, 0.24, river + 0.4), "MatWood"),
        block("RailL", (-1.6, 0.55, river / 2), (0.12, 0.12, river + 0.4), "MatWoodDark"),
        block("RailR", (1.6, 0.55, river / 2), (0.12, 0.12, river + 0.4), "MatWoodDark"),
    ] + [block("Post%s%d" % (side, i), (sx, 0.3, river * i / 6), (0.16, 0.6, 0.16), "MatWoodDark")
         for side, sx in (("L", -1.6), ("R", 1.6)) for i in range(7)])
    bridge = obj("Bridge", comps=[
        # The bridgehead on the near bank: inside it the stack is delivered.
        comp("BoxCollider", isTrigger=True, size=[5.0, 2.0, 3.0], center=[0, 1.0, -2.4]),
        comp("Bridge", loaderTag="Loader", completedBridge=ref(P + "FinishedBridge"), stackSpeed=0.6,
             jumpHeight=1.5, loadingPerFrame=1, animationType="Linear", startColor=[0.92, 0.93, 0.97, 0.35],
             buidlingCamera=ref(P + "BuildCamera"), startEndDelay=0.2),
    ], children=planks)
    piers = [block("Pier%d" % i, (sx, -1.19, river * f), (0.5, 1.9, 0.5), "MatStone", shape="cylinder")
             for i, (sx, f) in enumerate([(-1.4, 1 / 3), (1.4, 1 / 3), (-1.4, 2 / 3), (1.4, 2 / 3)])]
    gate = obj("Gate", pos=(0, 0, -0.5), children=[
        block("PostL", (-2.1, 0.6, 0), (0.25, 1.2, 0.25), "MatGateWhite"),
        block("PostR", (2.1, 0.6, 0), (0.25, 1.2, 0.25), "MatGateWhite"),
        block("Boom", (0, 0.95, 0), (4.0, 0.16, 0.16), "MatGateRed"),
        block("Stripe", (0, 0.95, 0), (0.5, 0.17, 0.17), "MatGateWhite"),
        # The vehicle never crosses: the boom stays down until the level is done.
        obj("Barrier", comps=[solid((4.45, 1.6, 0.25), (0, 0.8, 0))]),
    ])
    shore_rails = [rail("ShoreWest", (-banks / 2, -0.3), (-2.3, -0.3)), rail("ShoreEast", (2.3, -0.3), (banks / 2, -0.3))]
    water = [
        block("Water", (0, -0.45, river / 2), (banks, 0.1, river), L["water"]),
        block("RiverBed", (0, -2.3, river / 2), (banks, 0.4, river), "MatRiverBed", solid=True),
        block("NearBank", (0, -1.2, -0.25), (banks, 2.4, 0.5), "MatDirtWall"),
        block("FarBank", (0, -1.2, river + 0.25), (banks, 2.4, 0.5), "MatDirtWall"),
        block("FarShore", (0, -0.5, river + 5.0), (banks, 1.0, 9.5), L["ground"]),
    ]
    flags = [obj("Flag%d" % i, pos=(sx, 0, river + 1.5), children=[
        block("Pole", (0, 1.2, 0), (0.08, 2.4, 0.08), "MatWoodDark", shape="cylinder"),
        block("Cloth", (0.35, 2.1, 0), (0.7, 0.45, 0.03), "MatFlag"),
    ]) for i, sx in enumerate((-2.4, 2.4))]
    fireworks = [obj("Firework%d" % i, pos=(sx, 0.5, river + 3.0 + dz), rot=(-90, 0, 0), comps=[
        particles(looping=True, playOnEnable=True, duration=1.3, emissionRate=0,
                  bursts=[{"time": 0.1 * i, "count": 45}], startLifetime=1.6, startSpeed=7, startSize=0.22,
                  startColor=color, gravityModifier=0.5, shapeAngle=25, maxParticles=90)])
        for i, (sx, dz, color) in enumerate([(-4.0, 0.0, "#FFD166"), (0.0, 1.5, "#EF476F"), (4.0, 0.5, "#06D6A0")])]
    # The level end switches the celebration on: its set-up starts the pool show, which lifts the
    # trophy on the far shore and, two seconds later, sets off the finale round it.
    celebration = obj("Celebration", active=False, comps=[
        comp("LevelSetup", then=[{"target": ref(P + "EndPool"), "operation": "StartPool"}])], children=fireworks)
    finale = obj("Finale", active=False, children=[
        obj("Burst%d" % i, pos=(sx, 0.8, river + 6.0), rot=(-90, 0, 0), comps=[
            particles(looping=True, playOnEnable=True, duration=0.9, emissionRate=0,
                      bursts=[{"time": 0.15 * i, "count": 30}], startLifetime=1.2, startSpeed=6, startSize=0.2,
                      startColor=color, gravityModifier=0.4, shapeAngle=30, maxParticles=60)])
        for i, (sx, color) in enumerate([(-2.0, "#FFC300"), (2.0, "#FFFFFF")])])
    trophy = obj("Trophy", pos=(0, 0, river + 6.0), comps=[comp("SelfRotation", direction=[0, 1, 0], speed=30)],
                 children=[
        block("Plinth", (0, 0.3, 0), (1.6, 0.6, 1.6), "MatStone"),
        block("Stem", (0, 0.95, 0), (0.25, 0.7, 0.25), "MatGold", shape="cylinder"),
        block("Cup", (0, 1.65, 0), (0.9, 0.8, 0.9), "MatGold", shape="sphere"),
        block("HandleL", (-0.55, 1.7, 0), (0.12, 0.45, 0.12), "MatGold"),
        block("HandleR", (0.55, 1.7, 0), (0.12, 0.45, 0.12), "MatGold"),
    ])
    end_pool = obj("EndPool", comps=[
        comp("LevelEndPool", cameraController=ref(P + "PoolCamera"), pool=ref(P + "Trophy"),
             objectsToEnable=[ref(P + "Finale")], objectsToDisable=[ref(P + "Flag0"), ref(P + "Flag1")],
             poolDelay=2.0, cameraRotationSpeed=30, cameraRotationAnimationType="Linear")])
    # The pool show's own camera stands below the end camera's priority: the circling end view
    # stays in charge, and the trophy and the finale come into it. Its distance to the (now
    # stopped) vehicle is kept by the camera shift.
    pool_cam = obj("PoolCamera", pos=(0, 4.0, river * 0.5), comps=[
        comp("VirtualCamera", priority=25, lookAt=ref(P + "Trophy"), fieldOfView=50, blendDuration=2.0),
        comp("GuiCamera", loader=ref("Vehicle"))])
    # The building camera stands behind the bridgehead and a little aside, looking along the bridge:
    # the vehicle delivering stays in the middle of the picture, the bricks jump away up it (on a portrait
    # screen a view from the side would leave the vehicle out). The end camera circles a point
    # between the vehicle at the bridgehead and the bridge, far enough out to keep both in view.
    build_cam = obj("BuildCamera", pos=(2.5, 8.5, -10.5), comps=[
        comp("VirtualCamera", priority=20, lookAt=ref(P + "BuildFocus"), fieldOfView=50, blendDuration=1.0,
             keepInView=ref("Vehicle"), maxFieldOfView=70)])
    pivot = min(river * 0.3, 5.0)
    end_cam = obj("EndCamera", pos=(0, 0, pivot), comps=[
        comp("VirtualCamera", priority=30, follow=ref(P + "EndCamera/Eye"), lookAt=ref(P + "EndCamera"),
             lookAtOffset=[0, 0.5, 0], fieldOfView=50, blendDuration=2.0, keepInView=ref("Vehicle"),
             maxFieldOfView=65)],
        children=[obj("Eye", pos=(0, 7.0 + river * 0.2, -(9.0 + river * 0.35)))])
    buoys = [obj("Buoy%d" % i, pos=(bx, -0.45, river * f), children=[
        obj("Float", comps=[comp("BuoyancyBob", positionStrength=0.12, rotationStrength=6)], children=[
            block("Body", (0, 0.1, 0), (0.6, 0.45, 0.6), L["buoy_material"], shape="cylinder"),
            block("Band", (0, 0.18, 0), (0.62, 0.1, 0.62), "MatGateWhite", shape="cylinder"),
            block("Top", (0, 0.45, 0), (0.25, 0.3, 0.25), L["buoy_material"], shape="sphere"),
        ])]) for i, (bx, f) in enumerate(buoy_spots(L))]
    return obj("Crossing", pos=(ax, 0, az), rot=(0, yaw, 0), children=[
        bridge, finished, gate, obj("BridgeMiddle", pos=(0, 0, river / 2)), obj("Bridgehead", pos=(0, 0.2, -2.4)),
        obj("BuildFocus", pos=(0, 0, 0.5)),
        build_cam, end_cam, pool_cam, end_pool, trophy, finale,
        celebration] + shore_rails + water + piers + flags + buoys)


def buoy_spots(L):
    """Where the buoys float: beside the bridge on both sides, never on its line."""
    river, banks = L["crossing"]["river"], L["crossing"]["banks"]
    spots = []
    for i in range(L["buoys"]):
        side = -1 if i % 2 == 0 else 1
        x = side * (4.0 + 3.5 * (i // 2))
        if abs(x) > banks / 2 - 1.5:
            continue
        spots.append((x, (0.3 + 0.2 * (i % 3)) if river > 0 else 0.5))
    return spots


# ---------------------------------------------------------------------------------------------
# The level.


def level_scene(L):
    colors = L["layer_colors"]
    assert len(colors) == L["layers"], L["name"] + ": one colour per layer"
    objects = [
        obj("Main Camera", tag="MainCamera", pos=(L["start"][0], 12.5, L["start"][1] - 9.5), rot=(50, 0, 0),
            comps=[comp("Camera", fieldOfView=50, nearClip=0.3, farClip=150, clearColor=L["sky"])]),
        # Above and behind the vehicle: the screen's up is the world's forward, as the joystick is.
        # It leads the vehicle a little in its driving direction, backs off on a narrow screen so the
        # pit and the stations fit side by side, and widens with the vehicle's body.
        obj("FollowCamera", comps=[comp("VirtualCamera", priority=10, follow=ref("Vehicle"),
                                         followOffset=[0, 12.5, -9.5], lookAt=ref("Vehicle"),
                                         lookAtOffset=[0, 0, 0.5], fieldOfView=50, blendDuration=1.0,
                                         lookAhead=0.4, maxLookAhead=2.5, damping=0.15,
                                         minHorizontalFieldOfView=40, sizeSource=ref("Vehicle/Chassis"))]),
        worker_camera(L),
        obj("GameManager", comps=[comp("GameManager",
                                       collectableLayers=[ref("Layers/Layer%d" % i) for i in range(L["layers"])],
                                       layersColors=colors, CollectableParticleKiller=ref("Ground/ParticleFloor"),
                                       inventory=asset("Inventory"), upgrades=asset("UpgradeHandler"),
                                       NextLevel={"sceneName": L["next"]})]),
        obj("PlayerInput", comps=[comp("PlayerInput", bindings="default", actions=[
            handler("Movement", asset("InputHandler"), "OnMovement"),
            handler("TouchMovement", asset("InputHandler"), "OnTouchMovement"),
            handler("ClearLayer", ref("Debug"), "Clear"),
            handler("AddMoney", ref("Debug"), "AddMoney"),
        ])]),
        obj("LevelEnd", comps=[comp("LevelEnd", endGameCamera=ref("Crossing/EndCamera"), input=ref("PlayerInput"),
                                    duration=END_DURATION, cameraRotationDuration=40,
                                    cameraRotationAnimationType="Linear",
                                    additionalObjectsToDisable=[ref("Crossing/Gate"), ref("Hud/LoadCount"),
                                                                ref("Hud/DriveHint")] +
                                                               ([ref("Hud/Exit")] if L["on_foot"] else []),
                                    additionalObjectsToEnable=[ref("Crossing/Celebration"),
                                                               ref("Hud/LevelComplete")])]),
        # Developer keys: L skips the current layer, M adds money.
        obj("Debug", comps=[comp("LayerDebug", bridge=ref("Crossing/Bridge")),
                            comp("MoneyDebug", inventory=asset("Inventory"), moneyToAdd=1000)]),
        vehicle(L["start"], on_foot=bool(L["on_foot"]), carried=L["crossing"]["bricks"]),
        worker(L),
        layers(L),
        ground(L),
        fences(L),
        surroundings(L),
        brick_station(L), brick_yard(L), chute_station(L), money_station(L), money_pile(L), upgrade_zone(L),
        sheds(L),
        crossing(L),
        scenery(L),
        obj("Decor", children=decor_spawners(L) + holder_spawners(L)),
        level_setup(L),
        guides(L),
        hud(L),
    ]
    return {"objects": [o for o in objects if o]}


# ---------------------------------------------------------------------------------------------
# Writing.


def dumps(value, indent=0):
    pad = " " * indent
    if isinstance(value, Compact):
        return json.dumps(value, separators=(", ", ": "))
    if isinstance(value, dict):
        if not value:
            return "{}"
        flat = json.dumps(value, separators=(", ", ": "))
        if len(flat) + indent <= 100 and not any(isinstance(v, (dict, list)) and v and not is_flat(v)
                                                for v in value.values()):
            return flat
        items = ['%s "%s": %s' % (pad, k, dumps(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        flat = json.dumps(value, separators=(", ", ": "))
        if len(flat) + indent <= 100 and all(is_flat(v) for v in value):
            return flat
        items = [pad + " " + dumps(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value)


def is_flat(v):
    if isinstance(v, list):
        return all(not isinstance(x, (dict, list)) for x in v)
    if isinstance(v, dict):
        return all(not isinstance(x, (dict, list)) or is_flat(x) for x in v.values())
    return True


def hand_made_scenes(assets, generated):
    """Entries of the present index that the generator does not write (levels made by hand), kept
    in their order after the generated ones."""
    path = os.path.join(assets, "scenes", "index.json")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        present = json.load(f).get("scenes", [])
    ours = {"boot"} | {e["name"] for e in generated}
    return [e for e in present if isinstance(e, dict) and e.get("name") not in ours]


def outputs(assets=ASSETS):
    files = {}
    for L in LEVELS:
        files["scenes/%s.json" % L["name"]] = dumps(level_scene(L)) + "\n"
    generated = [{"name": L["name"], "file": L["name"] + ".json"} for L in LEVELS]
    files["scenes/index.json"] = dumps({"scenes": [{"name": "boot", "file": "boot.json"}] + generated +
                                       hand_made_scenes(assets, generated)}) + "\n"
    files["templates/brick.json"] = dumps(brick_template()) + "\n"
    files["templates/money.json"] = dumps(money_template()) + "\n"
    files["templates/diamond.json"] = dumps(diamond_template()) + "\n"
    files["templates/crates.json"] = dumps(crate_template()) + "\n"
    for theme in sorted({L["theme"] for L in LEVELS}):
        files["templates/decor_%s.json" % theme] = dumps(decor_template(theme)) + "\n"
    for name, (shader, color) in sorted(MATERIALS.items()):
        fields = {"shader": shader, "color": color}
        fields.update(MATERIAL_EXTRA.get(name, {}))
        files["data/%s.json" % name] = dumps({"type": "Material", "fields": fields}) + "\n"
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="fail if any written file would change")
    parser.add_argument("--omit", default="", help="comma-separated component types to leave out")
    parser.add_argument("--assets", default=ASSETS, help="the assets folder (default: the project's)")
    args = parser.parse_args()
    OMIT.update(t for t in args.omit.split(",") if t)
    stale = []
    for rel, text in sorted(outputs(args.assets).items()):
        path = os.path.join(args.assets, rel)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        stale.append(rel)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if args.check:
        for rel in stale:
            print("out of date: " + rel)
        return 1 if stale else 0
    for rel in stale:
        print("wrote " + rel)
    return 0


if __name__ == "__main__":
    sys.exit(main())
