// scene_bitmap_text: text from a bitmap font, in the scene with a two-colour
// gradient and an echo, and in window pixels.
//
// Controls: Escape quits.
// Run: scene_bitmap_text [FRAMES [SCREENSHOT.bmp]]: after FRAMES frames it
// ends, writing the last one to SCREENSHOT.bmp.
#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include <vorlak/state/input.h>
#include <vorlak/state/key_codes.h>
#include <vorlak/state/view_size.h>
#include <vorlak/scene_bitmaps/bitmap_font.h>
#include <vorlak/scene/gl_state.h>
#include <vorlak/scene/scene_node.h>
#include <vorlak/window/native_window.h>

int main(int argc, char** argv)
{
    int frameLimit = argc > 1 ? std::atoi(argv[1]) : 0;  // 0: until Escape or closing
    const char* screenshot = argc > 2 ? argv[2] : nullptr;

    // Initialisation: the window, a camera and the font with a gold-to-red style 1.
    if (!createNativeWindow("Vorlak: bitmap-font text", 640, 480, 32, false)) return 1;
    initNativeGlState();
    Camera camera;
    initSceneNode(camera.node, true, 1.0f);
    snapAnimatedFloat(camera.node.posZ, -5.0f);
    BitmapFont& font = bitmapFonts[0];
    loadBitmapFont(font, VORLAK_FONT_DIR "/bebas_neue_24");  // bebas_neue_24.txt and .bmp
    font.styles[1].topColour = 0xFFE070;
    font.styles[1].bottomColour = 0xE04818;

    for (int frame = 1; frameLimit == 0 || frame <= frameLimit; frame++) {
        // Update
        beginNativeWindowFrame();
        if (keyCounters[VORLAK_KEY_ESCAPE] == 1) break;

        // Draw: scene text first, with depth; then window pixels on top.
        glClearColor(0.1f, 0.1f, 0.18f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        setPerspective(camera, 0, viewWidth / viewHeight, 0.1f, 50.0f);
        applySceneNode(camera.node);
        glLoadIdentity();
        glRotatef(15 * std::sin(nowMs / 1200.0f), 0, 1, 0);
        glColor3f(1, 1, 1);
        drawBitmapTextCentred(font, 0, 0.6f, 0, 0.5f, 0.8f, "Gradient", 0.1f);  // style 1
        drawBitmapTextEcho(font, -1.6f, -0.6f, 0, 0.4f, 0.6f, "Echo", 0.0f, 0.4f, 0.5f, -0.5f);
        glColor3f(0.4f, 0.9f, 1.0f);
        drawBitmapText(font, 0.3f, -0.6f, 0, 0.4f, 0.6f, "Colour", 0.0f);  // the current colour

        // Window-pixel text spans windowWidth x windowHeight, which the window keeps.
        setOrtho2D(windowWidth, windowHeight, false);
        glLoadIdentity();
        drawBitmapTextPixels(font, 12, 12, "Window pixels, y up from the bottom edge");

        if (frame == frameLimit && screenshot) saveNativeWindowScreenshot(screenshot);
        swapNativeWindow();
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    // Close
    return 0;
}
