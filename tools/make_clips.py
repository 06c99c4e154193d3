#!/usr/bin/env python3
"""Writes the keyframe clips of the characters and the menu camera.

The clips are data (assets/anim/*.json, the engine's clip format); this
script is how they were keyed: poses per joint at key times, eased with
smooth (hermite) curves. Every clip keys every joint the rig animates, so a
clip never inherits a pose left behind by the one before. Run it from the
repository root after changing a pose; it rewrites the files.

The rig (paths below the character's root): Model (the whole body: bob,
lean, squash), Model/Hips, Model/Hips/Torso, Model/Hips/Torso/Head,
Model/Hips/Torso/ArmL, Model/Hips/Torso/ArmR, Model/Hips/LegL,
Model/Hips/LegR. Arms and legs hang from their joints; Euler angles in
degrees (x pitches forward, z rolls toward -x).
"""
import json
import os

M, HIP, TOR, HEAD = "Model", "Model/Hips", "Model/Hips/Torso", "Model/Hips/Torso/Head"
AL, AR = "Model/Hips/Torso/ArmL", "Model/Hips/Torso/ArmR"
LL, LR = "Model/Hips/LegL", "Model/Hips/LegR"
JOINTS = [HIP, TOR, HEAD, AL, AR, LL, LR]


def pose(**kw):
    """A full pose: unspecified joints at rest."""
    p = {("pos", M): [0, 0, 0], ("rot", M): [0, 0, 0], ("scl", M): [1, 1, 1]}
    for j in JOINTS:
        p[("rot", j)] = [0, 0, 0]
    names = {"model": M, "hips": HIP, "torso": TOR, "head": HEAD, "armL": AL, "armR": AR, "legL": LL, "legR": LR}
    for k, v in kw.items():
        if k == "pos":
            p[("pos", M)] = v
        elif k == "scale":
            p[("scl", M)] = v
        else:
            p[("rot", names[k])] = v
    return p


def over(p, changes):
    """A pose with some channels replaced."""
    q = dict(p)
    q.update(changes)
    return q


def clip(name, length, wrap, keys):
    """keys: list of (time, pose)."""
    curves = []
    props = {"pos": "localPosition", "rot": "localEulerAngles", "scl": "localScale"}
    for key in keys[0][1].keys():
        kind, path = key
        ks = [[round(t, 4), [round(float(c), 3) for c in p[key]]] for t, p in keys]
        # Constant channels need one key only.
        if all(k[1] == ks[0][1] for k in ks):
            ks = [ks[0]]
        curves.append({"path": path, "property": props[kind], "interpolation": "hermite", "keys": ks})
    return {"name": name, "length": length, "wrapMode": wrap, "curves": curves}


def stride(t, lean=12, legs=48, arms=42, bob=0.12):
    """One frame of the running cycle at phase t (0..1)."""
    import math
    s = math.sin(t * 2 * math.pi)
    c = abs(math.cos(t * 2 * math.pi))
    return pose(pos=[0, bob * c, 0], torso=[lean, -8 * s, 0], head=[-lean * 0.6, 4 * s, 0],
                armL=[arms * s, 0, -6], armR=[-arms * s, 0, 6], legL=[-legs * s, 0, 0], legR=[legs * s, 0, 0])


def cycle(name, length, fn, steps=8):
    return clip(name, length, "loop", [(length * i / steps, fn(i / steps)) for i in range(steps + 1)])


RUN_POSE = stride(0.0)

runner = []
runner.append(cycle("Run", 0.52, stride))
runner.append(cycle("RunSkis", 1.2, lambda t: pose(
    pos=[0, -0.22 + 0.04 * __import__("math").sin(t * 6.283), 0], hips=[0, 35, 0], torso=[18, -25, 0],
    head=[-10, -15, 0], armL=[10, 0, -55 - 8 * __import__("math").sin(t * 6.283)],
    armR=[-10, 0, 50 + 8 * __import__("math").sin(t * 6.283)], legL=[-15, 0, -10], legR=[20, 0, 10]), 4))
runner.append(cycle("RunRocket", 0.6, lambda t: pose(
    pos=[0, 0.08 * __import__("math").sin(t * 6.283), 0], model=[22, 0, 0], torso=[8, 0, 0], head=[-25, 0, 0],
    armL=[35, 0, -15], armR=[35, 0, 15], legL=[25 + 6 * __import__("math").sin(t * 6.283), 0, 0],
    legR=[25 - 6 * __import__("math").sin(t * 6.283), 0, 0]), 4))
runner.append(cycle("RunCable", 1.0, lambda t: pose(
    pos=[0, -0.1, 0], torso=[5, 0, 0], head=[-10, 0, 0], armL=[0, 0, -168], armR=[0, 0, 168],
    legL=[-20 * __import__("math").sin(t * 6.283), 0, 0], legR=[-20 * __import__("math").sin(t * 6.283), 0, 0]), 4))
runner.append(cycle("Driver", 1.6, lambda t: pose(
    pos=[0, 0.03 * __import__("math").sin(t * 6.283), 0], torso=[4, 0, 0],
    head=[0, 30 * __import__("math").sin(t * 6.283), 0], armL=[-70, 0, -10], armR=[-70, 0, 10]), 4))

crouch = pose(pos=[0, -0.25, 0], scale=[1.08, 0.86, 1.08], torso=[25, 0, 0], head=[-15, 0, 0],
              armL=[50, 0, -10], armR=[50, 0, 10], legL=[-35, 0, 0], legR=[-35, 0, 0])
stretch = pose(pos=[0, 0.1, 0], scale=[0.94, 1.1, 0.94], torso=[-5, 0, 0], head=[-5, 0, 0],
               armL=[-150, 0, -15], armR=[-150, 0, 15], legL=[15, 0, 0], legR=[30, 0, 0])
tuck = pose(pos=[0, 0.35, 0], torso=[15, 0, 0], head=[-10, 0, 0], armL=[-40, 0, -55], armR=[-40, 0, 55],
            legL=[-75, 0, 0], legR=[-55, 0, 0])
reach = pose(pos=[0, 0.1, 0], torso=[5, 0, 0], armL=[-30, 0, -40], armR=[-30, 0, 40], legL=[-20, 0, 0],
             legR=[10, 0, 0])
squash = pose(pos=[0, -0.22, 0], scale=[1.12, 0.84, 1.12], torso=[20, 0, 0], head=[-10, 0, 0],
              armL=[30, 0, -25], armR=[30, 0, 25], legL=[-30, 0, 0], legR=[-30, 0, 0])
# Played at 1.75x: about 0.63 s, the length of an ordinary jump.
runner.append(clip("Jump", 1.1, "once", [(0, RUN_POSE), (0.1, crouch), (0.24, stretch), (0.5, tuck), (0.8, tuck),
                                        (0.92, reach), (1.0, squash), (1.1, RUN_POSE)]))
runner.append(clip("JumpPower", 0.8, "loop", [(0, pose(pos=[0, 0.3, 0], hips=[0, 0, 0], legL=[-80, 0, 0], legR=[-80, 0, 0], armL=[-20, 0, -40], armR=[-20, 0, 40])),
                                             (0.4, pose(pos=[0, 0.3, 0], hips=[180, 0, 0], legL=[-90, 0, 0], legR=[-90, 0, 0], armL=[-60, 0, -20], armR=[-60, 0, 20])),
                                             (0.8, pose(pos=[0, 0.3, 0], hips=[360, 0, 0], legL=[-80, 0, 0], legR=[-80, 0, 0], armL=[-20, 0, -40], armR=[-20, 0, 40]))]))
grab = pose(pos=[0, 0.1, 0], hips=[0, 35, 0], torso=[35, -20, 0], armL=[-20, 0, -60], armR=[70, 0, 10],
            legL=[-60, 0, -10], legR=[-40, 0, 10])
skis = pose(pos=[0, -0.22, 0], hips=[0, 35, 0], torso=[18, -25, 0], head=[-10, -15, 0], armL=[10, 0, -55],
            armR=[-10, 0, 50], legL=[-15, 0, -10], legR=[20, 0, 10])
runner.append(clip("JumpSkis", 1.1, "once", [(0, skis), (0.15, pose(pos=[0, -0.35, 0], hips=[0, 35, 0], torso=[30, -25, 0], legL=[-40, 0, -10], legR=[-30, 0, 10], armL=[20, 0, -50], armR=[10, 0, 50])),
                                            (0.45, grab), (0.85, grab), (1.1, skis)]))

ball = pose(pos=[0, -0.55, 0], scale=[1, 0.8, 1], torso=[60, 0, 0], head=[-20, 0, 0], armL=[-60, 0, -20],
            armR=[-60, 0, 20], legL=[-110, 0, 0], legR=[-110, 0, 0])
runner.append(clip("Roll", 0.7, "once", [(0, RUN_POSE),
                                        (0.08, pose(pos=[0, -0.5, 0], scale=[1, 0.8, 1], torso=[50, 0, 0], legL=[-90, 0, 0], legR=[-90, 0, 0], armL=[-40, 0, -20], armR=[-40, 0, 20])),
                                        (0.3, over(ball, {("rot", HIP): [180, 0, 0]})),
                                        (0.52, over(ball, {("rot", HIP): [360, 0, 0]})),
                                        (0.62, pose(pos=[0, -0.2, 0], torso=[25, 0, 0], legL=[-40, 0, 0], legR=[-20, 0, 0], armL=[20, 0, -20], armR=[20, 0, 20])),
                                        (0.7, over(RUN_POSE, {("rot", HIP): [360, 0, 0]}))]))
slide = pose(pos=[0, -0.7, 0], hips=[-55, 0, 0], torso=[25, 0, 0], head=[20, 0, 0], armL=[40, 0, -50],
             armR=[40, 0, 50], legL=[-40, 0, 0], legR=[10, 0, 0])
runner.append(clip("Slide", 0.7, "once", [(0, RUN_POSE), (0.1, slide), (0.55, slide), (0.7, RUN_POSE)]))
for side, sgn in (("Left", 1), ("Right", -1)):
    lean = pose(pos=[0, 0.05, 0], model=[8, 0, sgn * 16], torso=[12, sgn * 12, 0], head=[-6, sgn * 10, 0],
                armL=[-20, 0, -30 - 10 * sgn], armR=[-20, 0, 30 - 10 * sgn], legL=[-30 * sgn, 0, sgn * 6],
                legR=[30 * sgn, 0, sgn * 6])
    runner.append(clip(side, 0.25, "once", [(0, RUN_POSE), (0.1, lean), (0.25, RUN_POSE)]))
    sk = over(skis, {("rot", M): [0, 0, sgn * 22]})
    runner.append(clip("Skis" + side, 0.25, "once", [(0, skis), (0.1, sk), (0.25, skis)]))
    wall = over(skis, {("rot", M): [0, 0, -sgn * 35], ("pos", M): [0, 0.2, 0]})
    runner.append(clip("SkisWall" + side, 0.6, "once", [(0, skis), (0.15, wall), (0.45, wall), (0.6, skis)]))
    bank = pose(pos=[0, 0, 0], model=[22, 0, sgn * 25], torso=[8, 0, 0], head=[-25, 0, 0], armL=[35, 0, -25],
                armR=[35, 0, 25], legL=[25, 0, 0], legR=[25, 0, 0])
    runner.append(clip("Rocket" + side, 0.3, "once", [(0, pose(model=[22, 0, 0], torso=[8, 0, 0], head=[-25, 0, 0], armL=[35, 0, -15], armR=[35, 0, 15], legL=[25, 0, 0], legR=[25, 0, 0])), (0.12, bank),
                                                     (0.3, pose(model=[22, 0, 0], torso=[8, 0, 0], head=[-25, 0, 0], armL=[35, 0, -15], armR=[35, 0, 15], legL=[25, 0, 0], legR=[25, 0, 0]))]))
    hang = pose(pos=[0, -0.1, 0], model=[0, 0, sgn * 20], armL=[0, 0, -168], armR=[0, 0, 168], legL=[0, 0, -sgn * 25],
                legR=[0, 0, -sgn * 25])
    runner.append(clip("Cable" + side, 0.35, "once", [(0, pose(pos=[0, -0.1, 0], armL=[0, 0, -168], armR=[0, 0, 168])), (0.15, hang),
                                                     (0.35, pose(pos=[0, -0.1, 0], armL=[0, 0, -168], armR=[0, 0, 168]))]))
    look = pose(torso=[5, sgn * 35, 0], head=[0, sgn * 70, 0], armL=[10, 0, -8], armR=[10, 0, 8])
    runner.append(clip("Side" + side, 0.7, "once", [(0, RUN_POSE), (0.2, look), (0.5, look), (0.7, RUN_POSE)]))

flail_a = pose(pos=[0, 0.05, 0], torso=[-8, 0, 0], head=[-15, 0, 0], armL=[0, 0, -150], armR=[0, 0, 140],
               legL=[-30, 0, -5], legR=[20, 0, 5])
flail_b = pose(pos=[0, 0.05, 0], torso=[-8, 0, 0], head=[-15, 0, 0], armL=[0, 0, -135], armR=[0, 0, 155],
               legL=[20, 0, -5], legR=[-30, 0, 5])
runner.append(clip("Fall", 0.6, "once", [(0, RUN_POSE), (0.12, flail_a), (0.3, flail_b), (0.45, flail_a), (0.6, reach)]))
runner.append(clip("Land", 0.35, "once", [(0, reach), (0.08, squash), (0.35, RUN_POSE)]))

idle_a = pose(torso=[0, 0, 0], head=[0, 8, 0], armL=[0, 0, -6], armR=[0, 0, 6], legL=[0, 0, -3], legR=[0, 0, 3])
idle_b = pose(pos=[0, -0.02, 0], scale=[1.01, 0.985, 1.01], torso=[3, 0, 0], head=[4, -8, 0], armL=[4, 0, -9],
              armR=[4, 0, 9], legL=[0, 0, -3], legR=[0, 0, 3])
runner.append(clip("IdleMenu", 2.4, "loop", [(0, idle_a), (1.2, idle_b), (2.4, idle_a)]))
hips_hands = dict(armL=[10, 0, -35], armR=[10, 0, 35])
act = [pose(pos=[0, 0, 0], head=[0, -20, 0], **hips_hands), pose(pos=[0, 0.1, 0], head=[-5, 0, 0], torso=[-3, 0, 0], **hips_hands),
       pose(pos=[0, 0, 0], head=[0, 20, 0], **hips_hands), pose(pos=[0, 0.1, 0], head=[-5, 0, 0], torso=[-3, 0, 0], **hips_hands)]
runner.append(clip("ActionMenu", 1.6, "loop", [(0, act[0]), (0.4, act[1]), (0.8, act[2]), (1.2, act[3]), (1.6, act[0])]))
surprised = pose(pos=[0, 0.08, 0], torso=[-10, 130, 0], head=[-10, 45, 0], armL=[0, 0, -120], armR=[0, 0, 120],
                 legL=[0, 0, -8], legR=[0, 0, 8])
ready = pose(pos=[0, -0.2, 0], torso=[30, 0, 0], head=[-20, 0, 0], armL=[40, 0, -10], armR=[-40, 0, 10],
             legL=[-40, 0, 0], legR=[30, 0, 0])
runner.append(clip("OhNo", 1.2, "once", [(0, act[0]), (0.25, surprised), (0.7, surprised), (0.95, ready), (1.2, RUN_POSE)]))
runner.append(clip("DieFront", 1.0, "once", [(0, RUN_POSE), (0.15, pose(pos=[0, 0.2, 0.3], model=[30, 0, 0], armL=[-120, 0, -30], armR=[-120, 0, 30], legL=[30, 0, 0], legR=[40, 0, 0])),
                                            (0.45, pose(pos=[0, 0.3, 1.2], model=[88, 0, 0], armL=[-160, 0, -40], armR=[-160, 0, 40], legL=[10, 0, 0], legR=[20, 0, 0])),
                                            (0.55, pose(pos=[0, 0.25, 1.25], model=[85, 0, 0], scale=[1.05, 0.95, 1.05], armL=[-170, 0, -50], armR=[-170, 0, 50], legL=[5, 0, 0], legR=[15, 0, 0])),
                                            (1.0, pose(pos=[0, 0.3, 1.25], model=[88, 0, 0], head=[-30, 0, 0], armL=[-170, 0, -55], armR=[-170, 0, 55], legL=[5, 0, 0], legR=[12, 0, 0]))]))
runner.append(clip("DieBack", 1.0, "once", [(0, RUN_POSE), (0.12, pose(pos=[0, 0.1, -0.3], model=[-20, 0, 0], head=[20, 0, 0], armL=[-60, 0, -70], armR=[-60, 0, 70], legL=[-30, 0, 0], legR=[-10, 0, 0])),
                                           (0.45, pose(pos=[0, 0.3, -1.4], model=[-88, 0, 0], head=[10, 0, 0], armL=[0, 0, -100], armR=[0, 0, 100], legL=[-20, 0, 0], legR=[-5, 0, 0])),
                                           (0.55, pose(pos=[0, 0.25, -1.45], model=[-85, 0, 0], scale=[1.05, 0.95, 1.05], armL=[0, 0, -110], armR=[0, 0, 110], legL=[-15, 0, 0], legR=[0, 0, 0])),
                                           (1.0, pose(pos=[0, 0.3, -1.45], model=[-88, 0, 0], armL=[0, 0, -115], armR=[0, 0, 115], legL=[-12, 0, 0], legR=[0, 0, 0]))]))
runner.append(clip("DieBackScene", 2.0, "once", [(0, RUN_POSE), (0.3, pose(pos=[0, 0.8, -0.5], model=[-20, 180, 0], armL=[0, 0, -150], armR=[0, 0, 150], legL=[-30, 0, 0], legR=[20, 0, 0])),
                                                (0.8, pose(pos=[0, 0.6, -1.0], model=[-40, 360, 30], armL=[0, 0, -120], armR=[0, 0, 160], legL=[20, 0, 0], legR=[-30, 0, 0])),
                                                (1.3, pose(pos=[0, 0.3, -1.2], model=[-70, 540, 60], armL=[0, 0, -100], armR=[0, 0, 100])),
                                                (2.0, pose(pos=[0, 0.3, -1.2], model=[-88, 540, 80], armL=[0, 0, -100], armR=[0, 0, 100]))]))
hands_up = pose(pos=[0, -0.25, 0], torso=[10, 0, 0], head=[25, 0, 0], armL=[0, 0, -165], armR=[0, 0, 165],
                legL=[-30, 0, -8], legR=[-30, 0, 8])
runner.append(clip("DieCatch", 1.2, "once", [(0, RUN_POSE), (0.2, pose(pos=[0, 0.1, 0], torso=[-15, 150, 0], head=[-10, 20, 0], armL=[0, 0, -120], armR=[0, 0, 120])),
                                            (0.6, over(hands_up, {("rot", TOR): [10, 180, 0]})), (1.2, over(hands_up, {("rot", TOR): [10, 180, 0]}))]))
runner.append(clip("CallSkis", 0.5, "once", [(0, RUN_POSE), (0.2, pose(pos=[0, 0.7, 0], torso=[15, 0, 0], legL=[-70, 0, 0], legR=[-70, 0, 0], armL=[-60, 0, -40], armR=[-60, 0, 40])), (0.5, skis)]))
flip = [pose(pos=[0, 0.4, 0], model=[a, 0, 0], torso=[20, 0, 0], legL=[-70, 0, 0], legR=[-70, 0, 0],
             armL=[-30, 0, -50], armR=[-30, 0, 50]) for a in (0, 180, 360)]
runner.append(clip("RunJumper", 1.0, "once", [(0, RUN_POSE), (0.2, flip[0]), (0.5, flip[1]), (0.8, flip[2]),
                                             (1.0, over(pose(pos=[0, 0.2, 0], armL=[0, 0, -100], armR=[0, 0, 100], legL=[10, 0, -15], legR=[10, 0, 15]), {("rot", M): [360, 0, 0]}))]))
cheer = pose(pos=[0, 0.3, 0], torso=[-10, 0, 0], head=[-20, 0, 0], armL=[0, 0, -160], armR=[0, 0, 160],
             legL=[-20, 0, -10], legR=[10, 0, 10])
runner.append(clip("RunBonus", 1.2, "once", [(0, RUN_POSE), (0.3, cheer), (0.6, pose(pos=[0, 0.05, 0], armL=[0, 0, -140], armR=[0, 0, 140])), (0.9, cheer), (1.2, RUN_POSE)]))
runner.append(clip("MoveUp", 1.0, "once", [(0, RUN_POSE), (0.2, crouch), (0.5, over(stretch, {("pos", M): [0, 1.2, 0]})), (1.0, pose(torso=[4, 0, 0], armL=[-70, 0, -10], armR=[-70, 0, 10]))]))

# ---------------------------------------------------------------- each runner's own moves
# Tarvo, the first runner, moves with the clips above. Every other runner
# has its own stride, jump, roll, cheer and menu poses, keyed here under
# the clip name plus the runner's name (runners.json points each runner's
# fields at them). Clips that set the pace of play keep the lengths of the
# shared ones: a roll lasts 0.7 s at speed 1 for everybody, a jump 1.1.
import math


def sin(t, k=1.0, ph=0.0):
    return math.sin((t * k + ph) * 2 * math.pi)


def own_runner(tag, run_len, run_fn, jump_keys, roll_keys, idle, action, cheer_keys, idle_len=2.4, act_len=1.6):
    """Appends one runner's set: Run, Jump, Roll, RunBonus, IdleMenu, ActionMenu."""
    runner.append(cycle("Run" + tag, run_len, run_fn))
    runner.append(clip("Jump" + tag, 1.1, "once", jump_keys(run_fn(0.0))))
    runner.append(clip("Roll" + tag, 0.7, "once", roll_keys(run_fn(0.0))))
    runner.append(clip("RunBonus" + tag, 1.2, "once", cheer_keys(run_fn(0.0))))
    runner.append(cycle("IdleMenu" + tag, idle_len, idle, 8))
    runner.append(cycle("ActionMenu" + tag, act_len, action, 8))


# Mira, the skater: long light strides with the arms out wide, a jump that
# spins once round, a low surf slide, and her board kept under her arm.
own_runner(
    "Mira", 0.56,
    lambda t: pose(pos=[0, 0.16 * abs(math.cos(t * 2 * math.pi)), 0], torso=[8, -12 * sin(t), 0],
                   head=[-4, 8 * sin(t), 0], armL=[30 * sin(t), 0, -28], armR=[-30 * sin(t), 0, 28],
                   legL=[-56 * sin(t), 0, 0], legR=[56 * sin(t), 0, 0]),
    lambda rest: [(0, rest), (0.1, over(crouch, {("rot", AL): [20, 0, -60], ("rot", AR): [20, 0, 60]})),
                  (0.26, over(stretch, {("rot", M): [0, 90, 0]})),
                  (0.55, over(tuck, {("rot", M): [0, 270, 0], ("rot", AL): [-10, 0, -80], ("rot", AR): [-10, 0, 80]})),
                  (0.82, over(reach, {("rot", M): [0, 360, 0]})), (1.0, over(squash, {("rot", M): [0, 360, 0]})),
                  (1.1, over(rest, {("rot", M): [0, 360, 0]}))],
    lambda rest: [(0, rest),
                  (0.1, pose(pos=[0, -0.6, 0], hips=[0, 70, 0], torso=[30, -40, 0], head=[-10, -50, 0],
                             armL=[0, 0, -85], armR=[0, 0, 85], legL=[-70, 0, -15], legR=[10, 0, 20])),
                  (0.55, pose(pos=[0, -0.62, 0], hips=[0, 75, 0], torso=[32, -45, 0], head=[-10, -55, 0],
                              armL=[0, 0, -95], armR=[0, 0, 75], legL=[-72, 0, -15], legR=[12, 0, 20])),
                  (0.7, rest)],
    lambda t: pose(pos=[0, 0, 0], model=[0, 0, 4 * sin(t)], torso=[0, 0, -3 * sin(t)], head=[0, 10, 6 * sin(t)],
                   armL=[0, 0, -10], armR=[-25, 0, 12], legL=[0, 0, -4 + 3 * sin(t)], legR=[0, 0, 4 + 3 * sin(t)]),
    # The board goes up over her head, is shown off and comes back down.
    lambda t: pose(pos=[0, 0.06 * abs(sin(t, 2)), 0], torso=[-4, 15 * sin(t), 0], head=[-10, 20 * sin(t), 0],
                   armL=[0, 0, -25], armR=[0, 0, 150 + 15 * sin(t, 2)], legL=[0, 0, -6], legR=[-20 * abs(sin(t)), 0, 8]),
    lambda rest: [(0, rest), (0.3, over(cheer, {("rot", M): [0, 180, 0]})), (0.6, over(cheer, {("rot", M): [0, 360, 0]})),
                  (0.9, over(pose(pos=[0, 0.1, 0], armL=[0, 0, -120], armR=[0, 0, 120]), {("rot", M): [0, 360, 0]})),
                  (1.2, over(rest, {("rot", M): [0, 360, 0]}))],
    act_len=2.0)

# Bolt, the big one: short stamping strides, bent arms pumping, a heavy
# bob; a cannonball jump, a shoulder barrel roll, and he dribbles his ball.
own_runner(
    "Bolt", 0.48,
    lambda t: pose(pos=[0, 0.2 * abs(math.cos(t * 2 * math.pi)) - 0.05, 0], scale=[1.03, 0.97, 1.03],
                   torso=[22, -5 * sin(t), 0], head=[-16, 0, 0], armL=[60 * sin(t) - 10, 0, -14],
                   armR=[-60 * sin(t) - 10, 0, 14], legL=[-38 * sin(t), 0, -4], legR=[38 * sin(t), 0, 4]),
    lambda rest: [(0, rest), (0.14, pose(pos=[0, -0.35, 0], scale=[1.12, 0.8, 1.12], torso=[35, 0, 0], head=[-20, 0, 0],
                                         armL=[60, 0, -20], armR=[60, 0, 20], legL=[-50, 0, 0], legR=[-50, 0, 0])),
                  (0.3, pose(pos=[0, 0.15, 0], scale=[0.95, 1.08, 0.95], torso=[-5, 0, 0], armL=[-60, 0, -60],
                             armR=[-60, 0, 60], legL=[20, 0, 0], legR=[20, 0, 0])),
                  (0.5, pose(pos=[0, 0.45, 0], model=[20, 0, 0], torso=[50, 0, 0], head=[-30, 0, 0], armL=[-70, 0, -20],
                             armR=[-70, 0, 20], legL=[-120, 0, 0], legR=[-120, 0, 0])),
                  (0.82, pose(pos=[0, 0.45, 0], model=[15, 0, 0], torso=[50, 0, 0], head=[-30, 0, 0], armL=[-75, 0, -18],
                              armR=[-75, 0, 18], legL=[-125, 0, 0], legR=[-125, 0, 0])),
                  (0.94, reach), (1.0, over(squash, {("scl", M): [1.2, 0.75, 1.2]})), (1.1, rest)],
    lambda rest: [(0, rest), (0.08, pose(pos=[0, -0.45, 0], scale=[1, 0.8, 1], model=[0, 0, 25], torso=[55, 0, 0],
                                         armL=[-50, 0, -30], armR=[-30, 0, 10], legL=[-90, 0, 0], legR=[-90, 0, 0])),
                  (0.3, over(ball, {("rot", HIP): [180, 0, 40]})), (0.52, over(ball, {("rot", HIP): [360, 0, 0]})),
                  (0.62, pose(pos=[0, -0.25, 0], scale=[1.1, 0.9, 1.1], torso=[30, 0, 0], armL=[30, 0, -30],
                              armR=[30, 0, 30], legL=[-45, 0, 0], legR=[-25, 0, 0])),
                  (0.7, over(rest, {("rot", HIP): [360, 0, 0]}))],
    # Bouncing on his toes, shoulders rolling, ready to go.
    lambda t: pose(pos=[0, 0.04 * abs(sin(t, 2)), 0], scale=[1 + 0.02 * abs(sin(t, 2)), 1, 1 + 0.02 * abs(sin(t, 2))],
                   torso=[6, 8 * sin(t), 0], head=[-6, 6 * sin(t), 0], armL=[15 + 12 * sin(t), 0, -24],
                   armR=[15 - 12 * sin(t), 0, 24], legL=[0, 0, -10], legR=[0, 0, 10]),
    # Bouncing the ball: the right hand beats down twice a loop.
    lambda t: pose(pos=[0, -0.08 - 0.05 * abs(sin(t, 2)), 0], torso=[18, -10, 0], head=[-12, -10, 0],
                   armL=[30, 0, -25], armR=[-25 + 30 * sin(t, 2), 0, 15], legL=[-25, 0, -12], legR=[-10, 0, 12]),
    lambda rest: [(0, rest), (0.25, pose(pos=[0, 0.2, 0], torso=[-6, 0, 0], head=[-15, 0, 0], armL=[0, 0, -90],
                                         armR=[0, 0, 90], legL=[-10, 0, -12], legR=[-10, 0, 12])),
                  (0.5, pose(pos=[0, -0.1, 0], scale=[1.08, 0.94, 1.08], torso=[-6, 0, 0], head=[-15, 0, 0],
                             armL=[-90, 0, -100], armR=[-90, 0, 100], legL=[0, 0, -14], legR=[0, 0, 14])),
                  (0.85, pose(pos=[0, -0.1, 0], scale=[1.08, 0.94, 1.08], torso=[-6, 0, 0], head=[-20, 0, 0],
                              armL=[-95, 0, -100], armR=[-95, 0, 100], legL=[0, 0, -14], legR=[0, 0, 14])),
                  (1.2, rest)])

# Akio, the fighter: bent forward with both arms swept back, a flying kick,
# a quick tight forward roll; in the menu a slow staff form from his stance.
own_runner(
    "Akio", 0.46,
    lambda t: pose(pos=[0, 0.08 * abs(math.cos(t * 2 * math.pi)) - 0.08, 0], torso=[32, 0, 0], head=[-28, 0, 0],
                   armL=[75 + 6 * sin(t), 0, -12], armR=[75 - 6 * sin(t), 0, 12],
                   legL=[-52 * sin(t), 0, 0], legR=[52 * sin(t), 0, 0]),
    lambda rest: [(0, rest), (0.1, over(crouch, {("rot", TOR): [35, 0, 0]})),
                  (0.3, pose(pos=[0, 0.3, 0], torso=[-15, 20, 0], head=[0, -20, 0], armL=[-30, 0, -80],
                             armR=[40, 0, 50], legL=[-95, 0, 0], legR=[40, 0, 0])),
                  (0.75, pose(pos=[0, 0.3, 0], torso=[-18, 22, 0], head=[0, -22, 0], armL=[-35, 0, -85],
                              armR=[45, 0, 50], legL=[-100, 0, 0], legR=[45, 0, 0])),
                  (0.92, reach), (1.0, squash), (1.1, rest)],
    lambda rest: [(0, rest), (0.06, pose(pos=[0, -0.5, 0], scale=[1, 0.8, 1], torso=[60, 0, 0], head=[-10, 0, 0],
                                         armL=[-80, 0, -10], armR=[-80, 0, 10], legL=[-100, 0, 0], legR=[-100, 0, 0])),
                  (0.22, over(ball, {("rot", HIP): [180, 0, 0], ("rot", AL): [-90, 0, -5], ("rot", AR): [-90, 0, 5]})),
                  (0.38, over(ball, {("rot", HIP): [360, 0, 0], ("rot", AL): [-90, 0, -5], ("rot", AR): [-90, 0, 5]})),
                  (0.55, pose(pos=[0, -0.3, 0], torso=[40, 0, 0], head=[-30, 0, 0], armL=[60, 0, -10],
                              armR=[60, 0, 10], legL=[-60, 0, 0], legR=[10, 0, 0])),
                  (0.7, over(rest, {("rot", HIP): [360, 0, 0]}))],
    lambda t: pose(pos=[0, -0.18 - 0.02 * sin(t), 0], hips=[0, -20, 0], torso=[6, 20, 0], head=[0, 0, 0],
                   armL=[-60, 0, -20], armR=[-30 - 4 * sin(t), 0, 30], legL=[-35, 0, -18], legR=[25, 0, 16]),
    # The staff sweeps across his body one way and back, once a loop.
    lambda t: pose(pos=[0, -0.15, 0], hips=[0, -20 + 25 * sin(t), 0], torso=[5, 15 * sin(t), 0], head=[0, -10 * sin(t), 0],
                   armL=[-10, 0, -45], armR=[-30 + 10 * sin(t), 0, 15 + 25 * sin(t)],
                   legL=[-30, 0, -18], legR=[25, 0, 16]),
    lambda rest: [(0, rest), (0.3, pose(pos=[0, -0.05, 0], torso=[45, 0, 0], head=[-10, 0, 0], armL=[10, 0, -8],
                                        armR=[10, 0, 8])),
                  (0.6, pose(pos=[0, -0.05, 0], torso=[45, 0, 0], head=[-10, 0, 0], armL=[10, 0, -8], armR=[10, 0, 8])),
                  (0.9, pose(pos=[0, 0.25, 0], torso=[-8, 0, 0], head=[-15, 0, 0], armL=[10, 0, -20],
                             armR=[0, 0, 170], legL=[-30, 0, 0], legR=[5, 0, 0])),
                  (1.2, rest)],
    act_len=2.4)

# Runubis, the jackal: upright and stately, the arms held square, a long
# gliding stride with hardly a bob; the ankh raised in the menu.
square = dict(armL=[-90, 0, -10], armR=[90, 0, 10])
own_runner(
    "Runubis", 0.6,
    lambda t: pose(pos=[0, 0.05 * abs(math.cos(t * 2 * math.pi)), 0], torso=[2, -6 * sin(t), 0], head=[0, 6 * sin(t), 0],
                   armL=[-80 + 20 * sin(t), 0, -10], armR=[80 + 20 * sin(t), 0, 10],
                   legL=[-44 * sin(t), 0, 0], legR=[44 * sin(t), 0, 0]),
    lambda rest: [(0, rest), (0.1, pose(pos=[0, -0.2, 0], scale=[1.05, 0.9, 1.05], torso=[10, 0, 0], legL=[-30, 0, 0],
                                        legR=[-30, 0, 0], **square)),
                  (0.3, pose(pos=[0, 0.2, 0], scale=[0.95, 1.08, 0.95], torso=[0, 0, 0], head=[-10, 0, 0],
                             armL=[0, 0, -100], armR=[0, 0, 100], legL=[5, 0, 0], legR=[5, 0, 0])),
                  (0.8, pose(pos=[0, 0.2, 0], torso=[0, 0, 0], head=[-10, 0, 0], armL=[0, 0, -100],
                             armR=[0, 0, 100], legL=[-15, 0, 0], legR=[10, 0, 0])),
                  (0.95, reach), (1.0, squash), (1.1, rest)],
    lambda rest: [(0, rest), (0.1, pose(pos=[0, -0.65, 0], hips=[-60, 0, 0], torso=[20, 0, 0], head=[25, 0, 0],
                                        armL=[0, 0, -40], armR=[0, 0, 40], legL=[-20, 0, 0], legR=[-20, 0, 0])),
                  (0.55, pose(pos=[0, -0.68, 0], hips=[-62, 0, 0], torso=[22, 0, 0], head=[25, 0, 0],
                              armL=[0, 0, -45], armR=[0, 0, 45], legL=[-18, 0, 0], legR=[-22, 0, 0])),
                  (0.7, rest)],
    lambda t: pose(pos=[0, -0.01 * abs(sin(t)), 0], head=[0, 12 * sin(t), 0],
                   armL=[-95, 0, 35], armR=[-95, 0, -35], legL=[0, 0, -2], legR=[0, 0, 2]),
    # Stepping from side to side with the ankh held high, the head turning.
    lambda t: pose(pos=[0.08 * sin(t), 0, 0], model=[0, 20 * sin(t), 0], torso=[0, -10 * sin(t), 0],
                   head=[0, 30 * sin(t), 0], armL=[0, 0, -95], armR=[0, 0, 160],
                   legL=[-12 * sin(t), 0, -4], legR=[12 * sin(t), 0, 4]),
    lambda rest: [(0, rest), (0.3, pose(pos=[0, 0.1, 0], head=[-15, 0, 0], armL=[0, 0, -140], armR=[0, 0, 140])),
                  (0.6, pose(pos=[0, 0.1, 0], head=[-15, 0, 0], armL=[0, 0, -150], armR=[0, 0, 150])),
                  (0.9, pose(pos=[0, 0.05, 0], torso=[25, 0, 0], head=[-10, 0, 0], armL=[-95, 0, 35], armR=[-95, 0, -35])),
                  (1.2, rest)],
    act_len=2.4)

# Rock Star: a loose swaggering run with the head banging to the beat, a
# split jump with air guitar, a knee slide, and the guitar in the menu.
own_runner(
    "RockStar", 0.52,
    lambda t: pose(pos=[0, 0.12 * abs(math.cos(t * 2 * math.pi)), 0], torso=[4, -14 * sin(t), 0],
                   head=[-10 + 18 * abs(sin(t)), 0, 0], armL=[50 * sin(t), 0, -20 - 10 * abs(sin(t))],
                   armR=[-50 * sin(t), 0, 20 + 10 * abs(sin(t))], legL=[-46 * sin(t), 0, 0], legR=[46 * sin(t), 0, 0]),
    lambda rest: [(0, rest), (0.1, crouch),
                  (0.3, pose(pos=[0, 0.35, 0], torso=[-10, 0, 0], head=[-25, 0, 0], armL=[-70, 0, -50],
                             armR=[40, 0, 30], legL=[-80, 0, -20], legR=[60, 0, 20])),
                  (0.55, pose(pos=[0, 0.35, 0], torso=[-10, 0, 0], head=[20, 0, 0], armL=[-75, 0, -50],
                              armR=[60, 0, 10], legL=[-85, 0, -20], legR=[65, 0, 20])),
                  (0.8, pose(pos=[0, 0.3, 0], torso=[-10, 0, 0], head=[-25, 0, 0], armL=[-70, 0, -50],
                             armR=[30, 0, 40], legL=[-80, 0, -20], legR=[60, 0, 20])),
                  (0.95, reach), (1.0, squash), (1.1, rest)],
    lambda rest: [(0, rest), (0.12, pose(pos=[0, -0.45, 0], model=[-35, 0, 0], torso=[-20, 0, 0], head=[-30, 0, 0],
                                         armL=[-60, 0, -60], armR=[30, 0, 30], legL=[-100, 0, 0], legR=[-100, 0, 0])),
                  (0.5, pose(pos=[0, -0.47, 0], model=[-38, 0, 0], torso=[-25, 0, 0], head=[-40, 0, 0],
                             armL=[0, 0, -165], armR=[0, 0, 165], legL=[-105, 0, 0], legR=[-105, 0, 0])),
                  (0.7, rest)],
    lambda t: pose(head=[8 * abs(sin(t, 2)), 0, 0], torso=[0, 0, 0], armL=[-10, 0, -12], armR=[-10, 0, 12],
                   legL=[0, 0, -5], legR=[-10 * abs(sin(t)), 0, 5]),
    # Strumming: the right hand beats across the strings, the left holds the
    # neck, the head bangs on every beat and one foot taps.
    lambda t: pose(pos=[0, -0.04 * abs(sin(t, 4)), 0], torso=[-6, -15, 0], head=[-10 + 25 * abs(sin(t, 4)), -10, 0],
                   armL=[-60, 0, -55], armR=[-35 + 15 * sin(t, 8), 0, 25], legL=[-10, 0, -12],
                   legR=[-15 * abs(sin(t, 4)), 0, 10]),
    lambda rest: [(0, rest), (0.25, pose(pos=[0, 0.25, 0], torso=[-10, 0, 0], head=[30, 0, 0], armL=[10, 0, -30],
                                         armR=[0, 0, 170], legL=[-20, 0, -15], legR=[0, 0, 15])),
                  (0.5, pose(pos=[0, 0.05, 0], torso=[10, 0, 0], head=[-20, 0, 0], armL=[10, 0, -30],
                             armR=[0, 0, 170], legL=[-20, 0, -15], legR=[0, 0, 15])),
                  (0.75, pose(pos=[0, 0.25, 0], torso=[-10, 0, 0], head=[30, 0, 0], armL=[10, 0, -30],
                              armR=[0, 0, 170], legL=[-20, 0, -15], legR=[0, 0, 15])),
                  (1.2, rest)],
    act_len=1.0)

# Kelvin, the dancer: a bouncy run with the shoulders rolling, a disco
# point at the top of the jump, a crouched spin for a roll, and a dance
# to his headphones in the menu.
own_runner(
    "Kelvin", 0.5,
    lambda t: pose(pos=[0, 0.2 * abs(math.cos(t * 2 * math.pi)), 0], model=[0, 0, 5 * sin(t)], torso=[10, -18 * sin(t), 0],
                   head=[-8, 10 * sin(t), -5 * sin(t)], armL=[45 * sin(t), 0, -30], armR=[-45 * sin(t), 0, 30],
                   legL=[-44 * sin(t), 0, 0], legR=[44 * sin(t), 0, 0]),
    lambda rest: [(0, rest), (0.1, crouch),
                  (0.3, pose(pos=[0, 0.3, 0], model=[0, 0, -10], torso=[-5, 0, 0], head=[-20, 20, 0], armL=[0, 0, -40],
                             armR=[0, 0, 160], legL=[-10, 0, 0], legR=[-60, 0, 10])),
                  (0.8, pose(pos=[0, 0.3, 0], model=[0, 0, -12], torso=[-5, 0, 0], head=[-20, 25, 0], armL=[0, 0, -40],
                             armR=[0, 0, 165], legL=[-10, 0, 0], legR=[-65, 0, 10])),
                  (0.92, reach), (1.0, squash), (1.1, rest)],
    lambda rest: [(0, rest),
                  (0.1, over(ball, {("rot", M): [0, 40, 0], ("rot", AL): [-20, 0, -70], ("rot", AR): [-20, 0, 70]})),
                  (0.3, over(ball, {("rot", M): [0, 180, 0], ("rot", AL): [-20, 0, -80], ("rot", AR): [-20, 0, 80]})),
                  (0.5, over(ball, {("rot", M): [0, 320, 0], ("rot", AL): [-20, 0, -70], ("rot", AR): [-20, 0, 70]})),
                  (0.62, pose(pos=[0, -0.3, 0], model=[0, 360, 0], torso=[30, 0, 0], legL=[-50, 0, 0], legR=[-20, 0, 0],
                              armL=[20, 0, -20], armR=[20, 0, 20])),
                  (0.7, over(rest, {("rot", M): [0, 360, 0]}))],
    lambda t: pose(pos=[0, -0.03 * abs(sin(t, 2)), 0], head=[10 * abs(sin(t, 2)), 0, 0], torso=[0, 6 * sin(t), 0],
                   armL=[0, 0, -14], armR=[0, 0, 14], legL=[-8 * abs(sin(t, 2)), 0, -4], legR=[0, 0, 4]),
    # The disco point: the right hand up and across, then down to the hip,
    # the hips swaying the other way.
    lambda t: pose(pos=[0, -0.06 * abs(sin(t, 2)), 0], hips=[0, 20 * sin(t), 0], model=[0, 0, 8 * sin(t)],
                   torso=[0, -15 * sin(t), -6 * sin(t)], head=[0, 15 * sin(t), 0], armL=[10, 0, -40],
                   armR=[0, 0, 95 + 65 * sin(t)], legL=[-10 * abs(sin(t)), 0, -12], legR=[0, 0, 12]),
    lambda rest: [(0, rest), (0.4, pose(pos=[0, 0.2, 0], model=[0, 180, 0], head=[-10, 0, 0], armL=[0, 0, -90], armR=[0, 0, 90])),
                  (0.8, pose(pos=[0, 0.2, 0], model=[0, 360, 0], head=[-10, 0, 0], armL=[0, 0, -90], armR=[0, 0, 90])),
                  (1.0, pose(pos=[0, 0, 0], model=[0, 360, 0], armL=[0, 0, -30], armR=[0, 0, 160])),
                  (1.2, over(rest, {("rot", M): [0, 360, 0]}))],
    act_len=1.6)

# ---------------------------------------------------------------- chaser
chaser = []
chaser.append(cycle("ChaserRun", 0.58, lambda t: stride(t, lean=16, legs=42, arms=55, bob=0.1)))
behind = dict(armL=[30, 0, 25], armR=[30, 0, -25])
chaser.append(clip("ChaserIdle", 2.0, "loop", [(0, pose(head=[5, -25, 0], **behind)), (1.0, pose(pos=[0, -0.03, 0], torso=[4, 0, 0], head=[5, 25, 0], **behind)),
                                              (2.0, pose(head=[5, -25, 0], **behind))]))
chaser.append(clip("ChaserJump", 1.0, "once", [(0, RUN_POSE), (0.12, crouch), (0.3, stretch), (0.6, tuck), (0.85, reach), (1.0, RUN_POSE)]))
chaser.append(clip("ChaserFall", 0.6, "once", [(0, RUN_POSE), (0.15, flail_a), (0.35, flail_b), (0.6, reach)]))
dizzy = [pose(pos=[0, -0.1, 0], model=[0, 0, z], torso=[10, 0, 0], head=[15, 0, -z], armL=[-100, 0, -30], armR=[0, 0, 10],
              legL=[-10, 0, -6], legR=[-10, 0, 6]) for z in (-8, 8)]
chaser.append(clip("ChaserStan", 1.6, "once", [(0, RUN_POSE), (0.3, dizzy[0]), (0.7, dizzy[1]), (1.1, dizzy[0]), (1.6, dizzy[1])]))
lunge = pose(pos=[0, 0, 0.8], model=[25, 0, 0], torso=[20, 0, 0], head=[-20, 0, 0], armL=[-95, 0, -10],
             armR=[-95, 0, 10], legL=[-40, 0, 0], legR=[35, 0, 0])
chaser.append(clip("ChaserAttack", 1.0, "once", [(0, RUN_POSE), (0.15, crouch), (0.4, lunge), (0.7, over(lunge, {("rot", AL): [-80, 0, 15], ("rot", AR): [-80, 0, -15]})),
                                                (1.0, over(lunge, {("rot", AL): [-80, 0, 15], ("rot", AR): [-80, 0, -15]}))]))

# ---------------------------------------------------------------- menu camera
def cam(name, length, wrap, keys):
    curves = [
        {"path": "", "property": "localPosition", "interpolation": "hermite", "keys": [[t, p] for t, p, _ in keys]},
        {"path": "", "property": "localEulerAngles", "interpolation": "hermite", "keys": [[t, e] for t, _, e in keys]},
    ]
    return {"name": name, "length": length, "wrapMode": wrap, "curves": curves}

FRONT = ([3.1, 3.2, 8.8], [10, 200, 0])
FRONT2 = ([3.6, 3.4, 8.5], [11, 203, 0])
FOLLOW = ([0, 7.0, -9.5], [18, 360, 0])
camera = {
    "name": "CameraMenu", "defaultState": "CameraMenuIdle",
    "parameters": [{"name": "TriPlay", "type": "trigger"}, {"name": "TriReset", "type": "trigger"}],
    "states": [
        {"name": "CameraMenuIdle", "clip": cam("CameraMenuIdle", 6.0, "loop", [(0, *FRONT), (3.0, *FRONT2), (6.0, *FRONT)])},
        {"name": "CameraMenuStart", "clip": cam("CameraMenuStart", 1.1, "once",
                                                [(0, *FRONT), (0.5, [7.0, 5.0, 0.5], [22, 265, 0]), (1.1, *FOLLOW)])},
        {"name": "CameraMenuRun", "clip": cam("CameraMenuRun", 1.0, "loop", [(0, *FOLLOW)])},
    ],
    "transitions": [
        {"from": "CameraMenuIdle", "to": "CameraMenuStart", "conditions": [{"parameter": "TriPlay", "mode": "if"}]},
        {"from": "CameraMenuStart", "to": "CameraMenuRun", "exitTime": 1},
        {"from": "*", "to": "CameraMenuIdle", "canTransitionToSelf": False,
         "conditions": [{"parameter": "TriReset", "mode": "if"}]},
    ],
}

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "anim")
for fname, data in (("runner.json", {"clips": runner}), ("chaser.json", {"clips": chaser}), ("camera_menu.json", camera)):
    with open(os.path.join(root, fname), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
print("wrote", len(runner), "runner clips,", len(chaser), "chaser clips and the menu camera")
