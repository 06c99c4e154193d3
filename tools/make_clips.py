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

FRONT = ([2.4, 2.5, 6.4], [9, 200, 0])
FRONT2 = ([2.9, 2.7, 6.1], [10, 205, 0])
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
