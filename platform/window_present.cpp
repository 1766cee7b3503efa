// Rectangles of the back buffer onto the window (GLX_MESA_copy_sub_buffer).
#include "platform/window_present.h"

#include <GL/glx.h>

#include <cstring>  // Required for: strlen(), strstr()

// Looks up the copy function on the first call made with a current display and drawable, then
// keeps the answer, found or not, for every later call.
typedef void (*CopySubBuffer)(Display*, GLXDrawable, int, int, int, int);
static CopySubBuffer copySubBuffer = nullptr;  // found by the first windowCanPresentRectangles
static bool extensionAsked = false;

static bool hasExtension(const char* extensions, const char* name)
{
    const size_t length = std::strlen(name);
    // In "GLX_a_b GLX_a" a search for "GLX_a" passes over the first hit, which '_' follows, and
    // accepts the second, which ends the string.
    for (const char* at = extensions; at && (at = std::strstr(at, name)); at += length)
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

bool windowCanPresentRectangles()
{
    if (extensionAsked) return copySubBuffer != nullptr;
    Display* display = glXGetCurrentDisplay();
    if (!display || !glXGetCurrentDrawable()) return false;  // no window yet: asked again later
    extensionAsked = true;
    // glXGetProcAddress can return a non-null pointer for an unsupported function, so the
    // extension list decides.
    if (hasExtension(glXQueryExtensionsString(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer"))
        copySubBuffer = reinterpret_cast<CopySubBuffer>(
            glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    return copySubBuffer != nullptr;
}

void presentWindowRectangle(int x, int y, int width, int height)
{
    // This check also fills the pointer called below.
    if (!windowCanPresentRectangles()) return;
    copySubBuffer(glXGetCurrentDisplay(), glXGetCurrentDrawable(), x, y, width, height);
}
