// consumer: the smallest program on the installed toolkit. It opens the native
// window, draws one shape and one line of bitmap-font text, writes the frame
// to the BMP file named by its argument (consumer.bmp without one) and ends.
#include <GL/gl.h>

#include <vorlak/state/view_size.h>
#include <vorlak/scene_bitmaps/bitmap_font.h>
#include <vorlak/scene/gl_state.h>
#include <vorlak/scene/primitives.h>
#include <vorlak/window/native_window.h>

int main(int argc, char** argv)
{
    const char* screenshot = argc > 1 ? argv[1] : "consumer.bmp";
    windowWidth = 320;
    windowHeight = 240;
    createNativeWindow("Vorlak consumer", 320, 240, 32, false);
    if (!nativeWindow.window) return 1;
    initNativeGlState();
    BitmapFont& font = bitmapFonts[0];
    loadBitmapFont(font, FONT_DIR "/bebas_neue_24");

    glClearColor(0.1f, 0.1f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setOrtho2D(320, 240, false);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 0.5f, 0);
    drawRoundedRect(160, 150, 0, 200, 100, 0.5f, 8, NO_TEXTURE);  // orange, centred at (160, 150)
    glColor3f(1, 1, 1);
    drawBitmapTextPixels(font, 20, 30, "Hello, Vorlak");           // white, base line 30 px up
    bool saved = saveNativeWindowScreenshot(screenshot);
    swapNativeWindow();
    return saved ? 0 : 1;
}
