// The GLUT window. The projection always spans the logical 1024 x 768 area, so a
// resized window shows the same picture stretched; mouse positions are scaled the
// same way, so the pointer keeps lining up with the buttons. The window carries
// the class "vorlak" and the desktop icon, and the game ends when the window is
// gone, however it went.
#include "app/window.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cstdlib>    // Required for: exit()
#include <string>
#include <vector>

#include "app/frame_cycle.h"
#include "ground/state/input.h"
#include "ground/helpers/fatal_error.h"
#include "media/fonts/glyph_font.h"
#include "media/pictures/icon_picture.h"
#include "platform/system.h"

// The desktop icon's PNG file, compiled in by the build (window_icon.cpp.in).
extern const unsigned char WINDOW_ICON_PNG[];
extern const size_t WINDOW_ICON_PNG_SIZE;

// How often the main loop looks whether another program destroyed the window.
static const unsigned WINDOW_WATCH_INTERVAL_MS = 100;

int windowPixelWidth = 0;
int windowPixelHeight = 0;
bool fullScreenOn = false;
int pictureBoxX = 0, pictureBoxY = 0, pictureBoxWidth = 0, pictureBoxHeight = 0;
static int windowedWidthPx = 0, windowedHeightPx = 0;  // the window's size before full screen
static bool windowOpened = false;                       // openWindow has run
static int32_t wheelSinceRecord = 0;                    // wheel turned since the last readWindowInput

// GLUT's wheel: a press of button 3 for a notch away from the user, 4 towards.
static const int GLUT_WHEEL_UP_BUTTON = 3;
static const int GLUT_WHEEL_DOWN_BUTTON = 4;
static const int32_t WHEEL_NOTCH_AMOUNT = 120;

// GLUT does not notice a window that another program destroys; the game ends
// then as if the window had been closed.
static void watchWindow(int)
{
    if (platformWindowDestroyed()) std::exit(0);
    glutTimerFunc(WINDOW_WATCH_INTERVAL_MS, watchWindow, 0);
}

void openWindow(int width, int height, const char* title)
{
    // GLUT would only print its own message and exit; this one reaches ERROR.txt.
    std::string displayProblem;
    if (!platformCheckDisplay(displayProblem)) fatalError(displayProblem);
    static std::string programName = PROGRAM_NAME;
    static char* arguments[] = {&programName[0], nullptr};
    int argumentCount = 1;
    glutInit(&argumentCount, arguments);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(width, height);
    glutCreateWindow(title);
    windowOpened = true;
    std::vector<uint32_t> icon;
    int iconWidthPx = 0, iconHeightPx = 0;
    decodeIconPicture(WINDOW_ICON_PNG, WINDOW_ICON_PNG_SIZE, icon, iconWidthPx, iconHeightPx);
    platformSetWindowIdentity(PROGRAM_NAME, icon.data(), iconWidthPx, iconHeightPx);
    // Closing the window ends the process like the menu's quit button.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_EXIT);
    windowWidth = width;
    windowHeight = height;
    viewWidth = float(width);
    viewHeight = float(height);
    windowPixelWidth = width;
    windowPixelHeight = height;
    textAreaWidth = float(width);  // text stretches with the pictures in a resized window
    textAreaHeight = float(height);
    glutMouseFunc(onMouseButton);
    glutMotionFunc(onMouseMove);
    glutPassiveMotionFunc(onMouseMove);
    glutReshapeFunc(onReshape);
    glutDisplayFunc(displayFrame);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    platformAttachWindow();
    glutTimerFunc(WINDOW_WATCH_INTERVAL_MS, watchWindow, 0);
    startFramePacing();
}

// Window pixel to logical coordinate, y measured from the bottom edge.
static void reportPointer(int x, int y)
{
    if (fullScreenOn && pictureBoxWidth > 0 && pictureBoxHeight > 0) {
        // Through the picture box: y from the box's top edge.
        int boxTop = windowPixelHeight - (pictureBoxY + pictureBoxHeight);
        float scaleX = float(windowWidth) / float(pictureBoxWidth);
        float scaleY = float(windowHeight) / float(pictureBoxHeight);
        mouseState.reportedX = int(float(x - pictureBoxX) * scaleX);
        mouseState.reportedY = int(viewHeight - float(y - boxTop) * scaleY);
        return;
    }
    float scaleX = windowPixelWidth > 0 ? float(windowWidth) / float(windowPixelWidth) : 1.0f;
    float scaleY = windowPixelHeight > 0 ? float(windowHeight) / float(windowPixelHeight) : 1.0f;
    mouseState.reportedX = int(float(x) * scaleX);
    mouseState.reportedY = int(viewHeight - float(y) * scaleY);
}

void onMouseButton(int button, int state, int x, int y)
{
    // GLUT numbers the buttons 0 left, 1 middle, 2 right, as the mouse state does.
    reportMouseButton(mouseState, button, state != GLUT_UP);
    if (state == GLUT_DOWN && button == GLUT_WHEEL_UP_BUTTON) wheelSinceRecord += WHEEL_NOTCH_AMOUNT;
    if (state == GLUT_DOWN && button == GLUT_WHEEL_DOWN_BUTTON) wheelSinceRecord -= WHEEL_NOTCH_AMOUNT;
    reportPointer(x, y);
}

void readWindowInput(InputRecord& record)
{
    record.wheel = wheelSinceRecord;
    wheelSinceRecord = 0;
    record.windowWidthPx = windowPixelWidth;
    record.windowHeightPx = windowPixelHeight;
}

void onMouseMove(int x, int y) { reportPointer(x, y); }

void fitPictureBox(int windowWidthPx, int windowHeightPx, int& x, int& y, int& width, int& height)
{
    // Whole pixels of the logical shape: the width from the height, or the other way.
    if (int64_t(windowWidthPx) * windowHeight <= int64_t(windowHeightPx) * windowWidth) {
        width = windowWidthPx;
        height = int(int64_t(windowWidthPx) * windowHeight / windowWidth);
    } else {
        height = windowHeightPx;
        width = int(int64_t(windowHeightPx) * windowWidth / windowHeight);
    }
    x = (windowWidthPx - width) / 2;
    y = (windowHeightPx - height) / 2;
}

void switchFullScreen()
{
    if (!windowOpened) {
        fullScreenOn = !fullScreenOn;
        return;
    }
    if (!fullScreenOn) {
        windowedWidthPx = windowPixelWidth;
        windowedHeightPx = windowPixelHeight;
        fullScreenOn = true;
        glutFullScreen();
    } else {
        fullScreenOn = false;
        glutLeaveFullScreen();
        if (windowedWidthPx > 0 && windowedHeightPx > 0) glutReshapeWindow(windowedWidthPx, windowedHeightPx);
    }
    onReshape(windowPixelWidth, windowPixelHeight);  // the box of the present size until the next reshape
}

void onReshape(int width, int height)
{
    windowPixelWidth = width;
    windowPixelHeight = height;
    pictureBoxX = 0;
    pictureBoxY = 0;
    pictureBoxWidth = width;
    pictureBoxHeight = height;
    if (fullScreenOn) fitPictureBox(width, height, pictureBoxX, pictureBoxY, pictureBoxWidth, pictureBoxHeight);
    glViewport(pictureBoxX, pictureBoxY, pictureBoxWidth, pictureBoxHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, windowWidth, 0, windowHeight);
    askForRedraw();  // the picture stretches to the new size
}

void runMainLoop()
{
    glutMainLoop();
    std::exit(0);
}
