// scene_picking: the triangle under the mouse, picked on a grid mesh.
//
// Controls: move the mouse over the grid to outline a triangle; a left click
// fills it; Escape quits.
// Run: scene_picking [FRAMES [SCREENSHOT.bmp]]: after FRAMES frames it ends,
// writing the last one to SCREENSHOT.bmp.
#include <GL/gl.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <vorlak/state/input.h>
#include <vorlak/state/key_codes.h>
#include <vorlak/state/view_size.h>
#include <vorlak/scene/picking.h>
#include <vorlak/window/native_window.h>

const int COLUMNS = 10;
const int ROWS = 7;

static void drawTriangle(const Float3* vertices, const int32_t* indices, int k)
{
    for (int corner = 0; corner < 3; corner++) {
        const Float3& p = vertices[indices[k + corner]];
        glVertex3f(p.x, p.y + 0.01f, p.z);
    }
}

int main(int argc, char** argv)
{
    int frameLimit = argc > 1 ? std::atoi(argv[1]) : 0;  // 0: until Escape or closing
    const char* screenshot = argc > 2 ? argv[2] : nullptr;

    // Initialisation: the window, a camera looking down, and the grid: points
    // row by row, and for each of ROWS - 1 strips 2 x COLUMNS indices.
    if (!createNativeWindow("Vorlak: picking", 640, 480, 32, false)) return 1;
    initNativeGlState();
    Camera camera;
    initSceneNode(camera.node, true, 1.0f);
    snapAnimatedFloat(camera.node.posY, -4.0f);  // the eye at (0, 4, 6), tipped down
    snapAnimatedFloat(camera.node.posZ, -6.0f);
    snapAnimatedFloat(camera.node.pitch, 0.6f);
    Float3 vertices[COLUMNS * ROWS];
    int32_t indices[(ROWS - 1) * 2 * COLUMNS];
    for (int k = 0; k < COLUMNS * ROWS; k++) vertices[k] = Float3{float(k % COLUMNS) - 4.5f, 0, float(k / COLUMNS) - 3};
    for (int strip = 1, n = 0; strip < ROWS; strip++)
        for (int column = 0; column < COLUMNS; column++) {
            indices[n++] = (strip - 1) * COLUMNS + column;
            indices[n++] = strip * COLUMNS + column;
        }
    int marked = -1;

    for (int frame = 1; frameLimit == 0 || frame <= frameLimit; frame++) {
        // Update: the camera's matrices first, since picking reads them from GL.
        beginNativeWindowFrame();
        if (keyCounters[VORLAK_KEY_ESCAPE] == 1) break;
        glViewport(0, 0, int(viewWidth), int(viewHeight));
        setPerspective(camera, 0, viewWidth / viewHeight, 0.1f, 50.0f);
        applySceneNode(camera.node);
        glLoadIdentity();
        Ray ray;  // picking counts y down from the top, the mouse state up from the bottom
        int hovered = pickGridTriangle(ray, mouseState.x, int(viewHeight) - mouseState.y, vertices, indices, COLUMNS, ROWS);
        if (mouseState.leftFrames == 1 && hovered >= 0) marked = hovered;

        // Draw: the grid's lines, the marked triangle filled, the hovered one outlined.
        glClearColor(0.05f, 0.07f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_TEXTURE_2D);
        glColor3f(0.3f, 0.5f, 0.6f);
        for (int strip = 0; strip < ROWS - 1; strip++) {
            glBegin(GL_LINE_STRIP);
            for (int j = 0; j < 2 * COLUMNS; j++) {
                const Float3& p = vertices[indices[strip * 2 * COLUMNS + j]];
                glVertex3f(p.x, p.y, p.z);
            }
            glEnd();
        }
        if (marked >= 0) {
            glColor3f(1, 0.8f, 0.1f);
            glBegin(GL_TRIANGLES);
            drawTriangle(vertices, indices, marked);
            glEnd();
        }
        if (hovered >= 0) {
            glColor3f(1, 1, 1);
            glLineWidth(3);
            glBegin(GL_LINE_LOOP);
            drawTriangle(vertices, indices, hovered);
            glEnd();
            glLineWidth(1);
        }

        if (frame == frameLimit && screenshot) saveNativeWindowScreenshot(screenshot);
        swapNativeWindow();
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    // Close
    return 0;
}
