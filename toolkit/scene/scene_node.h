/// @file
/// Animated values and scene nodes. An AnimatedFloat glides from its value to a
/// new target over durationMs, recomputed from its clock at every read, so all
/// reads within one frame see one value. A SceneNode (three angles, three
/// coordinates, scales, a camera flag) places a thing, or the camera, on the GL
/// matrices and has a 42-byte little-endian file record. Times are milliseconds
/// on nowMs; angles are radians.
#pragma once
#include <cstdint>
#include <cstdio>  ///< Required for: FILE
#include <string>

constexpr int32_t EASE_LINEAR = 0;  ///< straight line (any value other than the two below)
constexpr int32_t EASE_ARC = 1;     ///< out to the target at half time and back to the start
constexpr int32_t EASE_SINE = 2;    ///< slow start and slow end
constexpr float NODE_GLIDE_MS = 1000.0f;           ///< glide length of a fresh node's values
constexpr double PERSPECTIVE_FOV_DEGREES = 45.0;   ///< vertical field of view of setPerspective
constexpr int NODE_FILE_SIZE = 42;                 ///< bytes of one node record

/// A value that glides to its target over a duration, timed by a clock.
struct AnimatedFloat {
    float from;           ///< value at the start of the current glide
    float to;             ///< target of the current glide
    float glideStartMs;   ///< clock reading at which the current glide began
    float durationMs;     ///< length of a glide; 0 or less: the value is always `to`
    int32_t easing;       ///< EASE_LINEAR, EASE_ARC or EASE_SINE
    const float* clock;   ///< the clock the glide is timed against (not owned); nodes use &nowMs
    int32_t tag;          ///< the caller's; kept and never read here
};

/// The placement of a thing or of the camera: three turns, a position and scales.
struct SceneNode {
    AnimatedFloat roll;   ///< turn about the Z axis
    AnimatedFloat yaw;    ///< turn about the Y axis
    AnimatedFloat pitch;  ///< turn about the horizontal axis (cos yaw, 0, sin yaw)
    AnimatedFloat posX;   ///< translation; for a camera, the eye position negated
    AnimatedFloat posY;   ///< translation; for a camera, the eye position negated
    AnimatedFloat posZ;   ///< translation; for a camera, the eye position negated
    bool cameraMode;      ///< the node is a camera and goes onto the projection matrix
    uint8_t spareFlag;    ///< cleared by initSceneNode, saved and loaded, not interpreted
    float scale;          ///< uniform scale factor
    float scaleX;         ///< per-axis factors; the x scale applied is scale * scaleX
    float scaleY;         ///< per-axis factor; the y scale applied is scale * scaleY
    float scaleZ;         ///< per-axis factor; the z scale applied is scale * scaleZ
};

/// A camera node and the projection setPerspective last gave it.
struct Camera {
    SceneNode node;         ///< the camera's placement (cameraMode set)
    float nearPlane;        ///< near plane distance, written by setPerspective
    float farPlane;         ///< far plane distance, written by setPerspective
    int32_t projectionTag;  ///< the caller's tag, written by setPerspective
};

/// from = to = start; glideStartMs is left as it was.
void initAnimatedFloat(AnimatedFloat& a, float start, float durationMs, int32_t easing, const float* clock,
                       int32_t tag);
/// The value is v at once and stays v.
void snapAnimatedFloat(AnimatedFloat& a, float v);
/// The present value. Reads the clock only while durationMs > 0; with no clock
/// (null) the value is `to`.
float animatedValue(const AnimatedFloat& a);
/// Starts a glide from the present value, now, to target.
void retargetAnimatedFloat(AnimatedFloat& a, float target);
/// True while the value still changes as its clock runs: a glide between two
/// different values (from, to) whose end (glideStartMs + durationMs) the clock
/// has not reached, one that has not begun included. False without a clock or
/// a duration. A program that draws only what changes draws once more after a
/// value stops moving, to show where it came to rest.
bool animatedFloatMoving(const AnimatedFloat& a);

/// All six values at rest at 0 on nowMs with NODE_GLIDE_MS glides, scales 1.
/// Also resets the shared camera tables (keys, speeds from linearSpeed, mouse-look
/// sensitivities) for every node.
void initSceneNode(SceneNode& node, bool cameraMode, float linearSpeed);
/// True while any of the node's six values is moving (animatedFloatMoving).
bool sceneNodeMoving(const SceneNode& node);
/// True while the camera's node is moving: the view changes without input.
bool cameraMoving(const Camera& camera);
/// An object node replaces the current matrix with its placement; a camera node
/// multiplies its view onto the projection matrix and leaves model-view current.
void applySceneNode(const SceneNode& node);
/// Projection := 45-degree perspective; records tag, near and far; leaves
/// model-view current.
void setPerspective(Camera& camera, int32_t tag, float aspect, float nearPlane, float farPlane);

/// Writes the node's 42-byte record (targets, not present values) at the
/// stream's position and flushes the stream. Returns 0 for a null stream, a
/// failed write or flush, or a stream in its error state; 1 when the whole
/// record went out.
int saveSceneNode(const SceneNode& node, FILE* stream);
/// Reads a 42-byte record into the node's targets, flags and scales; the glides'
/// start values, start times and durations stay. Returns 0 for a null stream or
/// a short read (the fields not read stay as they were), 1 for a whole record.
int loadSceneNode(SceneNode& node, FILE* stream);
/// Position and scales from the numbers in text (any character other than a
/// digit, '.', ',' or '-' separates them; a piece without a digit, such as a
/// lone "-", "." or ",", is no number and is passed over): 1-3 snap posX, posY, posZ, 4 is
/// scale, 5-7 scaleX, scaleY, scaleZ. Fields whose number is missing stay as
/// they were; numbers after the seventh are ignored; angles and flags untouched.
void setSceneNodeFromText(SceneNode& node, const std::string& text);

/// Text forms of the present values, each number with "%.2f".
///@{
std::string nodeAnglesText(const SceneNode& node);         ///< "pitch yaw roll"
std::string nodePositionText(const SceneNode& node);       ///< "x y z"
std::string nodePlacementText(const SceneNode& node);      ///< position, a space, angles
std::string nodeAnglesLabel(const SceneNode& node);        ///< "tetX=.. tetY=.. tetZ=.."
std::string nodePositionLabel(const SceneNode& node);      ///< "x=.. y=.. z=.."
std::string nodePositionScaleLabel(const SceneNode& node); ///< position label, "   (S x y z)=", four scales each + " "
std::string nodeLabel(const SceneNode& node);              ///< angles label, a space, position label
///@}
