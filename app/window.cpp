// The GLUT window. The projection always spans the logical 1024 x 768 area, so a
// resized window shows the same picture stretched; mouse positions are scaled the
// same way, so the pointer keeps lining up with the buttons.
#include "app/window.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cstdlib>  // Required for: exit()

#include "app/frame_cycle.h"
#include "app/state/input.h"
#include "media/glyph_font.h"
#include "platform/system.h"

int windowWidth = 0;
int windowHeight = 0;
int windowPixelWidth = 0;
int windowPixelHeight = 0;

void openWindow(int width, int height, const char* title)
{
    static char programName[] = "myprogram";
    static char* arguments[] = {programName, nullptr};
    int argumentCount = 1;
    glutInit(&argumentCount, arguments);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(width, height);
    glutCreateWindow(title);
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
    startFramePacing();
}

// Window pixel to logical coordinate, y measured from the bottom edge.
static void reportPointer(int x, int y)
{
    float scaleX = windowPixelWidth > 0 ? float(windowWidth) / float(windowPixelWidth) : 1.0f;
    float scaleY = windowPixelHeight > 0 ? float(windowHeight) / float(windowPixelHeight) : 1.0f;
    mouseState.reportedX = int(float(x) * scaleX);
    mouseState.reportedY = int(viewHeight - float(y) * scaleY);
}

void onMouseButton(int button, int state, int x, int y)
{
    bool down = state != GLUT_UP;
    if (button == GLUT_LEFT_BUTTON) mouseState.leftDown = down;
    if (button == GLUT_MIDDLE_BUTTON) mouseState.middleDown = down;
    if (button == GLUT_RIGHT_BUTTON) mouseState.rightDown = down;
    reportPointer(x, y);
}

void onMouseMove(int x, int y) { reportPointer(x, y); }

void onReshape(int width, int height)
{
    windowPixelWidth = width;
    windowPixelHeight = height;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, windowWidth, 0, windowHeight);
}

void runMainLoop()
{
    glutMainLoop();
    std::exit(0);
}
