// scene_flying_camera: a camera flown with the keyboard, turned with a middle
// drag and zoomed with the wheel, over a field of boxes and cones.
//
// Controls: Z S forward and back, Q D turn, E A sideways, W space down and up;
// middle-button drag looks around; the wheel zooms; Escape quits.
// Run: scene_flying_camera [FRAMES [SCREENSHOT.bmp]]: after FRAMES frames it
// ends, writing the last one to SCREENSHOT.bmp.
#include <GL/gl.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <vorlak/state/input.h>
#include <vorlak/state/key_codes.h>
#include <vorlak/state/view_size.h>
#include <vorlak/scene/camera_controls.h>
#include <vorlak/scene/primitives.h>
#include <vorlak/window/native_window.h>

int main(int argc, char** argv)
{
    int frameLimit = argc > 1 ? std::atoi(argv[1]) : 0;  // 0: until Escape or closing
    const char* screenshot = argc > 2 ? argv[2] : nullptr;

    // Initialisation: the window and a camera node moving 4 units a second.
    if (!createNativeWindow("Vorlak: flying camera", 640, 480, 32, false)) return 1;
    initNativeGlState();
    Camera camera;
    initSceneNode(camera.node, true, 4.0f);
    snapAnimatedFloat(camera.node.posY, -1.5f);  // the eye at (0, 1.5, 9)
    snapAnimatedFloat(camera.node.posZ, -9.0f);
    snapAnimatedFloat(camera.node.pitch, 0.15f);
    ViewBasis basis;

    for (int frame = 1; frameLimit == 0 || frame <= frameLimit; frame++) {
        // Update: the controls read this frame's keys, mouse and wheel.
        beginNativeWindowFrame();
        if (keyCounters[VORLAK_KEY_ESCAPE] == 1) break;
        glViewport(0, 0, int(viewWidth), int(viewHeight));
        setPerspective(camera, 0, viewWidth / viewHeight, 0.1f, 100.0f);
        applySceneNode(camera.node);
        glLoadIdentity();
        viewBasis(basis);  // the screen's directions, for the wheel
        flyKeys(camera.node);
        mouseLookFromMouse(camera.node);
        wheelZoom(camera.node, basis);

        // Draw: a floor of boxes, a cone on every other one.
        glClearColor(0.55f, 0.7f, 0.9f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        for (int row = -4; row <= 4; row++) {
            for (int column = -4; column <= 4; column++) {
                float shade = ((row + column) & 1) ? 0.35f : 0.5f;
                glColor3f(shade, shade + 0.15f, shade);
                drawBoxCentred(column * 2.0f, -0.25f, row * 2.0f, 1.9f, 0.5f, 1.9f, NO_TEXTURE);
                if ((row + column) % 2) continue;
                glColor3f(0.9f, 0.5f - 0.05f * row, 0.2f);
                glPushMatrix();
                glTranslatef(column * 2.0f, 0, row * 2.0f);
                glRotatef(-90, 1, 0, 0);  // the cone's apex up
                drawCone(1.2f, 0.5f);
                glPopMatrix();
            }
        }

        if (frame == frameLimit && screenshot) saveNativeWindowScreenshot(screenshot);
        swapNativeWindow();
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    // Close
    return 0;
}
