/* Counts the OpenGL calls a program makes per frame: a preloaded library whose
 * functions count and then call the real ones. Counting starts at the first
 * buffer swap; at exit the calls per frame are printed on standard error, by
 * function and in all, and the display lists run by glCallLists are counted
 * as well (the commands inside a list are not seen).
 * Usage: LD_PRELOAD=bench/libgl_call_count.so PROGRAM ...   (see bench/run_frame_bench.sh) */
#define _GNU_SOURCE
#include <GL/gl.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { MAX_FUNCTIONS = 64 };
/* Shares its index with callCounts. The pointers are kept without copying, so names must last
   until exit, as the string literals passed here do. */
static const char* functionNames[MAX_FUNCTIONS];
static unsigned long long callCounts[MAX_FUNCTIONS];
static int functionCount = 0;
/* Doubles as the switch for counting: while it is 0, calls are forwarded but not counted, which
   keeps loading and other start-up work out of the averages. */
static unsigned long long swapCount = 0;
static unsigned long long listsCalled = 0;

/* Finds the name's slot or adds one at the end, so slots follow the order of first calls. Once the
   table is full, further names share the last slot and are reported under its name. */
static int slotOf(const char* name)
{
    for (int i = 0; i < functionCount; i++)
        if (strcmp(functionNames[i], name) == 0) return i;
    if (functionCount == MAX_FUNCTIONS) return MAX_FUNCTIONS - 1;
    functionNames[functionCount] = name;
    return functionCount++;
}

static void* realFunction(const char* name)
{
    /* RTLD_NEXT searches the libraries loaded after this one. A plain lookup could find the
       wrapper itself, which would then call itself without end. */
    void* function = dlsym(RTLD_NEXT, name);
    if (!function) {
        fprintf(stderr, "gl_call_count: no %s\n", name);
        abort();
    }
    return function;
}

/* Each expansion has its own two statics, so the name lookups run on the first call alone and slot
   is set before it indexes anything. The arguments come with their parentheses: real followed by
   (x, y) becomes the forwarding call. */
#define COUNTED(returnType, name, parameters, arguments)                          \
    returnType name parameters                                                    \
    {                                                                             \
        static returnType(*real) parameters = 0;                                  \
        static int slot = -1;                                                     \
        if (!real) {                                                              \
            real = (returnType(*) parameters)realFunction(#name);                 \
            slot = slotOf(#name);                                                 \
        }                                                                         \
        if (swapCount > 0) callCounts[slot]++;                                    \
        return real arguments;                                                    \
    }

/* Functions without a wrapper go straight to the GL library and are missing from the totals. A new
   entry must repeat the prototype in GL/gl.h exactly, or the two declarations conflict. */
COUNTED(void, glBegin, (GLenum mode), (mode))
COUNTED(void, glEnd, (void), ())
COUNTED(void, glVertex2f, (GLfloat x, GLfloat y), (x, y))
COUNTED(void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
COUNTED(void, glVertex2i, (GLint x, GLint y), (x, y))
COUNTED(void, glTexCoord2f, (GLfloat s, GLfloat t), (s, t))
COUNTED(void, glTexCoord2d, (GLdouble s, GLdouble t), (s, t))
COUNTED(void, glColor3f, (GLfloat r, GLfloat g, GLfloat b), (r, g, b))
COUNTED(void, glColor4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))
COUNTED(void, glBindTexture, (GLenum target, GLuint name), (target, name))
COUNTED(void, glEnable, (GLenum cap), (cap))
COUNTED(void, glDisable, (GLenum cap), (cap))
COUNTED(void, glBlendFunc, (GLenum source, GLenum destination), (source, destination))
COUNTED(void, glAlphaFunc, (GLenum function, GLclampf reference), (function, reference))
COUNTED(void, glMatrixMode, (GLenum mode), (mode))
COUNTED(void, glLoadIdentity, (void), ())
COUNTED(void, glPushMatrix, (void), ())
COUNTED(void, glPopMatrix, (void), ())
COUNTED(void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
COUNTED(void, glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
COUNTED(void, glMultMatrixf, (const GLfloat* m), (m))
COUNTED(void, glLoadMatrixf, (const GLfloat* m), (m))
COUNTED(void, glOrtho, (GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f), (l, r, b, t, n, f))
COUNTED(void, glPushAttrib, (GLbitfield mask), (mask))
COUNTED(void, glPopAttrib, (void), ())
COUNTED(void, glGetIntegerv, (GLenum name, GLint* values), (name, values))
COUNTED(void, glGetFloatv, (GLenum name, GLfloat* values), (name, values))
COUNTED(void, glListBase, (GLuint base), (base))
COUNTED(void, glClear, (GLbitfield mask), (mask))
COUNTED(void, glTexParameteri, (GLenum target, GLenum name, GLint value), (target, name, value))
COUNTED(void, glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))

void glCallLists(GLsizei n, GLenum type, const GLvoid* lists)
{
    /* Written out instead of using COUNTED because it also adds up the lists: a call with n = 5
       adds one call and five lists. */
    static void (*real)(GLsizei, GLenum, const GLvoid*) = 0;
    static int slot = -1;
    if (!real) {
        real = (void (*)(GLsizei, GLenum, const GLvoid*))realFunction("glCallLists");
        slot = slotOf("glCallLists");
    }
    if (swapCount > 0) {
        callCounts[slot]++;
        /* A negative n runs no list, and converted to unsigned it would add a huge number. */
        listsCalled += (unsigned long long)(n > 0 ? n : 0);
    }
    real(n, type, lists);
}

void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    static void (*real)(Display*, GLXDrawable) = 0;
    if (!real) real = (void (*)(Display*, GLXDrawable))realFunction("glXSwapBuffers");
    /* Calls made after this point belong to the next frame. The swap itself has no slot, so it is
       not part of the total. */
    swapCount++;
    real(display, drawable);
}

/* Runs when the process exits normally or the library is unloaded; a program ended by abort or a
   signal prints nothing. */
__attribute__((destructor)) static void report(void)
{
    /* The first swap only opens the count, so 601 swaps make 600 frames. With fewer than two there
       is no whole frame, and the divisions below would have a zero divisor. */
    if (swapCount < 2) return;
    double frames = (double)(swapCount - 1);
    unsigned long long total = 0;
    for (int i = 0; i < functionCount; i++) total += callCounts[i];
    fprintf(stderr, "gl calls per frame over %.0f frames: %.1f in all, %.1f display lists called\n", frames,
            (double)total / frames, (double)listsCalled / frames);
    /* A function called only before the first swap has a slot but a zero count, and is left out. */
    for (int i = 0; i < functionCount; i++)
        if (callCounts[i]) fprintf(stderr, "  %-16s %9.1f\n", functionNames[i], (double)callCounts[i] / frames);
}
