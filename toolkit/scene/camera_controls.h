/// @file
/// Keyboard, wheel and mouse-drag controls that move and turn a SceneNode once
/// per frame: a fly scheme along the node's own yaw and pitch, and a view-basis
/// scheme along the screen's right, up and towards-viewer directions. Call each
/// at most once per frame, after the clock and input updates. Per-frame
/// distances and angles are a speed times frameClock.frameSeconds.
#pragma once
#include <cstdint>

#include "picking.h"
#include "scene_node.h"

constexpr int CAMERA_KEY_COUNT = 14;                  ///< entries of cameraKeys
constexpr int CAMERA_SPEED_COUNT = 12;                ///< entries of cameraSpeeds
constexpr float DEFAULT_ANGULAR_SPEED = 6.28f;          ///< radians per second
constexpr float MOUSE_LOOK_RADIANS_PER_PIXEL = 0.004f;  ///< turn of mouseLook per unit of dx, dy
constexpr float MOUSE_DRAG_FACTOR = 0.7f;               ///< pixels of drag to mouse-look units
constexpr float WHEEL_ZOOM_FACTOR = 1.4f;              ///< a notch moves frameSeconds x cameraSpeeds[0] x this
constexpr int32_t WHEEL_NOTCH = 120;                    ///< mouseWheel amount of one notch

/// Shared by every node; reset by every initSceneNode.
///@{
extern int32_t cameraKeys[CAMERA_KEY_COUNT];   ///< key codes: Z S Q D E A W space PgUp PgDn 2 none Home End
extern float cameraSpeeds[CAMERA_SPEED_COUNT]; ///< per-control speeds, see setCameraSpeeds
extern float mouseLookSensitivityX;            ///< 1 after initSceneNode
extern float mouseLookSensitivityY;
///@}

/// Default keys, setCameraSpeeds(linearSpeed, DEFAULT_ANGULAR_SPEED), sensitivities 1.
void resetCameraTables(float linearSpeed);
/// cameraSpeeds = a, -a, -b, b, -a, a, -a, a, b/2, -b/2, a, -a.
void setCameraSpeeds(float linear, float angular);

/// Turns yaw by dx and pitch by dy (scaled by the sensitivities and
/// MOUSE_LOOK_RADIANS_PER_PIXEL) at once.
void mouseLook(SceneNode& node, float dx, float dy);
/// mouseLook from this frame's pointer movement while the middle button is held.
void mouseLookFromMouse(SceneNode& node);
/// Glide the position by distance along basis row 0, 1 or 2; all six values of
/// the node take durationMs as their glide length.
///@{
void moveAlongViewRight(SceneNode& node, float distance, float durationMs, const ViewBasis& basis);
void moveAlongViewUp(SceneNode& node, float distance, float durationMs, const ViewBasis& basis);
void moveAlongViewBack(SceneNode& node, float distance, float durationMs, const ViewBasis& basis);
///@}
/// Moves along basis row 2 by the pending whole wheel notches and clears mouseWheel.
void wheelZoom(SceneNode& node, const ViewBasis& basis);
/// View-basis scheme: Z S along row 2, E A along row 0, W space along row 1.
void viewBasisKeys(SceneNode& node, const ViewBasis& basis);

/// Fly moves from the targets, along directions of the present yaw and pitch.
///@{
void strafeNode(SceneNode& node, float distance, float durationMs);
void riseNode(SceneNode& node, float distance, float durationMs);
void advanceNode(SceneNode& node, float distance, float durationMs);
void advanceNodeLevel(SceneNode& node, float distance, float durationMs);  ///< ignores pitch
///@}
/// Fly scheme: Z S advance, Q D Home End turn, E A strafe, W space rise, 2 level advance.
void flyKeys(SceneNode& node);
