// window_native: the toolkit's own OpenGL window on X11: full screen, the
// window frame, and the window's size and mouse as they come in.
//
// Controls: F11 full screen on and off; B the window frame off and on; Escape
// or closing the window quits. The program handles the close itself: it reads
// nativeWindowCloseRequested each frame, as it would to save its work first.
// Run: window_native [FRAMES [SCREENSHOT.bmp]]: after FRAMES frames it ends,
// writing the last one to SCREENSHOT.bmp.
#include <GL/gl.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <vorlak/state/input.h>
#include <vorlak/state/key_codes.h>
#include <vorlak/state/view_size.h>
#include <vorlak/scene_bitmaps/bitmap_font.h>
#include <vorlak/scene/gl_state.h>
#include <vorlak/window/native_window.h>

int main(int argc, char** argv)
{
    int frameLimit = argc > 1 ? std::atoi(argv[1]) : 0;  // 0: until Escape or closing
    const char* screenshot = argc > 2 ? argv[2] : nullptr;

    // Initialisation: the window (640 x 480, 32 colour bits, windowed), its
    // default GL state, and a font for the texts.
    if (!createNativeWindow("Vorlak: native window", 640, 480, 32, false)) return 1;
    setNativeWindowCloseHandled(true);
    initNativeGlState();
    BitmapFont& font = bitmapFonts[0];
    loadBitmapFont(font, VORLAK_FONT_DIR "/bebas_neue_24");
    bool fullScreen = false;
    bool framed = true;

    for (int frame = 1; frameLimit == 0 || frame <= frameLimit; frame++) {
        // Update: the window's messages feed the mouse state and the view sizes.
        beginNativeWindowFrame();
        if (nativeWindowCloseRequested() || keyCounters[VORLAK_KEY_ESCAPE] == 1) break;
        if (keyCounters[VORLAK_KEY_F11] == 1) {
            fullScreen = !fullScreen;
            setFullscreen(fullScreen, 0, 0);  // 0, 0: the screen's size, and back to the saved window
            framed = !fullScreen;
        }
        if (keyCounters[VORLAK_KEY_B] == 1) setWindowBorder(framed = !framed);

        // Draw: a turning square and the window's state, in window pixels.
        setOrtho2D(windowWidth, windowHeight, false);
        glLoadIdentity();
        glClearColor(0.12f, 0.12f, 0.12f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glTranslatef(viewWidth / 2, viewHeight / 2, 0);
        glRotatef(nowMs * 0.05f, 0, 0, 1);
        glColor3f(0.2f, 0.6f, 1.0f);
        glRecti(-60, -60, 60, 60);
        glLoadIdentity();
        glColor3f(1, 1, 1);
        std::string size = std::to_string(windowWidth) + " x " + std::to_string(windowHeight);
        drawBitmapTextPixels(font, 12, viewHeight - 30, size + (fullScreen ? "  full screen" : "  windowed") +
                                                            (framed ? ", framed" : ", no frame"));
        drawBitmapTextPixels(font, 12, viewHeight - 58, describeMouseButtons(mouseState));
        drawBitmapTextPixels(font, 12, 12, "F11 full screen   B frame   Esc quit");

        if (frame == frameLimit && screenshot) saveNativeWindowScreenshot(screenshot);
        swapNativeWindow();
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    // Close: leaving full screen puts the display mode back (the end of the
    // program would too); a window another program destroyed is gone already.
    if (fullScreen && nativeWindow.window) setFullscreen(false, 0, 0);
    return 0;
}
