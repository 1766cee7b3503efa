// scene_shapes: the ready-made shapes of the scene toolkit, turning slowly: a
// textured sphere, a cone, a box, a rounded box, a rounded rectangle and the
// axis arrows.
//
// Controls: Escape quits.
// Run: scene_shapes [FRAMES [SCREENSHOT.bmp]]: after FRAMES frames it ends,
// writing the last one to SCREENSHOT.bmp.
#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include <vorlak/state/input.h>
#include <vorlak/state/key_codes.h>
#include <vorlak/state/view_size.h>
#include <vorlak/pictures/texture.h>
#include <vorlak/scene/primitives.h>
#include <vorlak/window/native_window.h>

int main(int argc, char** argv)
{
    int frameLimit = argc > 1 ? std::atoi(argv[1]) : 0;  // 0: until Escape or closing
    const char* screenshot = argc > 2 ? argv[2] : nullptr;

    // Initialisation: the window, a camera and a checker texture.
    if (!createNativeWindow("Vorlak: shapes", 640, 480, 32, false)) return 1;
    initNativeGlState();
    Camera camera;
    initSceneNode(camera.node, true, 1.0f);
    snapAnimatedFloat(camera.node.posZ, -7.0f);  // a camera stores its eye negated: the eye at z = 7
    uint8_t checker[32 * 32 * 3];
    for (int k = 0; k < 32 * 32; k++) {
        uint8_t level = ((k % 32 / 4 + k / 32 / 4) % 2) ? 255 : 150;
        checker[3 * k] = checker[3 * k + 1] = checker[3 * k + 2] = level;
    }
    uint32_t texture = makeTexture(GL_RGB, GL_RGB, 32, 32, checker);

    for (int frame = 1; frameLimit == 0 || frame <= frameLimit; frame++) {
        // Update: the frame begins: window messages, clock, keys and mouse.
        beginNativeWindowFrame();
        if (keyCounters[VORLAK_KEY_ESCAPE] == 1) break;
        float turnDegrees = 20.0f + nowMs * 0.03f;

        // Draw: the camera on the projection matrix, each shape in its own place.
        glClearColor(0.08f, 0.09f, 0.15f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        setDefault3DState();
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);  // the texture tinted by the colour
        setPerspective(camera, 0, viewWidth / viewHeight, 0.1f, 50.0f);
        applySceneNode(camera.node);
        glColor3f(0.4f, 0.7f, 1.0f);
        drawSphereAt(-2.4f, 1.1f, 0, 0.9f, 16, 24, texture, nowMs / 8000.0f, 0);
        glLoadIdentity();
        glColor3f(1.0f, 0.6f, 0.2f);
        drawRoundedBox(0, 1.1f, 0.3f, 1.6f, 1.2f, 0.6f, 0.5f, 8, 20, turnDegrees, 0, texture, texture);
        glColor3f(0.5f, 1.0f, 0.5f);
        glTranslatef(2.4f, 1.1f, 0);
        glRotatef(turnDegrees, 1, 1, 0);
        drawBoxCentred(0, 0, 0, 1.1f, 1.1f, 1.1f, texture);
        glLoadIdentity();
        glColor3f(1.0f, 0.9f, 0.3f);
        glTranslatef(-2.4f, -1.6f, 0);
        glRotatef(-90 + 20 * std::sin(nowMs / 900.0f), 1, 0, 0);  // the cone's apex up
        drawCone(1.6f, 0.7f);
        glLoadIdentity();
        glColor3f(0.9f, 0.4f, 0.9f);
        drawRoundedRect(0, -1.2f, 0, 1.8f, 1.2f, 0.6f, 10, texture);
        glDisable(GL_TEXTURE_2D);
        glTranslatef(2.4f, -1.6f, 0);
        glRotatef(turnDegrees, 0, 1, 0);
        drawAxisGizmo(1.0f);  // x red, y green, z blue
        glLoadIdentity();

        if (frame == frameLimit && screenshot) saveNativeWindowScreenshot(screenshot);
        swapNativeWindow();
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    // Close: the window and its GL context go with the process.
    return 0;
}
