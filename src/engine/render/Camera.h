// A perspective camera driven by its object's transform: it looks along the
// object's forward (+z), draws the layers of its culling mask, and cameras
// draw in order of depth (lower first, higher on top).
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Registered.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace td {

enum class CameraClear {
    Sky,         // the vertical sky gradient of the render settings
    SolidColor,  // backgroundColor
    DepthOnly,   // keep the colour of cameras drawn before
    Nothing,
};

class Camera : public Component, public Registered<Camera> {
    TD_COMPONENT(Camera)
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor = Color::Hex(0x3a6ea5);
    LayerMask cullingMask = LayerMask::All();
    float depth = 0;
    // The part of the screen the camera draws into, as fractions of the
    // screen from the bottom-left corner (x, y, width, height); its aspect
    // is the part's. A page draws its small 3D views (thumbnails in a list)
    // with a second camera on a part of the screen.
    Vec4 rect{0, 0, 1, 1};

    bool DrawsLayer(int layer) const { return cullingMask.Contains(layer); }
    // World to camera space (x right, y up, z ahead), ignoring scale.
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // Pixels from the bottom-left corner; z is the depth ahead of the camera
    // (negative behind it). Does not know about the world bend.
    Vec3 WorldToScreenPoint(Vec3 world, int width, int height) const;

    // The enabled camera tagged "MainCamera", else the one with the lowest depth.
    static Camera* main();

    void OnEnable() override { Register(this); }
    void OnDisable() override { Unregister(); }
};

}  // namespace td
