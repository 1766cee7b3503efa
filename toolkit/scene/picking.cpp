// Picking on real gluUnProject against the viewport and matrices current in GL.
// Every unprojection starts from (0, 0, 0), so a failed one (singular
// matrices) stores that point rather than leftover memory.
#include "toolkit/scene/picking.h"

#include <GL/gl.h>
#include <GL/glu.h>  // Required for: gluUnProject()

#include <cmath>  // Required for: floor(), ceil()

// The current viewport and matrices, read once per operation.
struct ViewState {
    GLdouble modelView[16];
    GLdouble projection[16];
    GLint viewport[4];
};

// Needs a current GL context. GL hands matrices over column by column, so the element at row r,
// column c sits at index c * 4 + r; transform and windowRectOfSphere index them that way.
static ViewState readViewState()
{
    ViewState view;
    glGetDoublev(GL_MODELVIEW_MATRIX, view.modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, view.projection);
    glGetIntegerv(GL_VIEWPORT, view.viewport);
    return view;
}

// One window point into scene coordinates; (0, 0, 0) when gluUnProject fails.
static int unproject(const ViewState& view, double x, double y, double depth, Float3& out)
{
    GLdouble sx = 0.0;
    GLdouble sy = 0.0;
    GLdouble sz = 0.0;
    const int result = gluUnProject(x, y, depth, view.modelView, view.projection, view.viewport, &sx, &sy, &sz);
    if (result == GL_FALSE) {
        sx = 0.0;
        sy = 0.0;
        sz = 0.0;
    }
    out = {float(sx), float(sy), float(sz)};
    return result;
}

static int viewportWidth(const ViewState& view) { return view.viewport[2]; }
static int viewportHeight(const ViewState& view) { return view.viewport[3]; }

int pickRayFromMouse(PickRay& ray, int mouseX, int mouseY)
{
    const ViewState view = readViewState();
    ray.mouseX = float(mouseX);
    ray.mouseY = float(mouseY);
    // Mouse rows count down from the top while window rows in GL count up from the bottom. With a
    // viewport 600 high, mouse row 0 becomes 599 and mouse row 599 becomes 0.
    const double y = double(viewportHeight(view)) - mouseY - 1;
    Float3 nearPoint;
    Float3 farPoint;
    // Depth 0 lies on the near plane and depth 1 on the far plane. Only the far point's result is
    // returned; a near point that fails shows up as (0, 0, 0).
    unproject(view, mouseX, y, 0.0, nearPoint);
    const int result = unproject(view, mouseX, y, 1.0, farPoint);
    ray.nearX = nearPoint.x;
    ray.nearY = nearPoint.y;
    ray.nearZ = nearPoint.z;
    ray.farX = farPoint.x;
    ray.farY = farPoint.y;
    ray.farZ = farPoint.z;
    return result;
}

// Uses the matrices current at the call, so they should be those the ray was picked with, or the
// line lands elsewhere. Texturing stays off and the colour and point size stay changed afterwards.
void drawPickRay(const PickRay& ray)
{
    glDisable(GL_TEXTURE_2D);
    glPointSize(4.0f);
    glColor3f(0.0f, 0.5f, 0.2f);
    glBegin(GL_LINES);
    glVertex3f(ray.nearX, ray.nearY, ray.nearZ);
    glVertex3f(ray.farX, ray.farY, ray.farZ);
    glEnd();
}

int rayFromMouse(Ray& ray, int mouseX, int mouseY)
{
    const ViewState view = readViewState();
    const double y = double(viewportHeight(view)) - mouseY - 1;
    Float3 farPoint;
    unproject(view, mouseX, y, 0.0, ray.origin);
    const int result = unproject(view, mouseX, y, 1.0, farPoint);
    // Not normalised: the direction spans the whole way from the near plane to the far one, so
    // origin + direction is the far point.
    ray.direction = subFloat3(farPoint, ray.origin);
    return result;
}

// In double precision throughout: only the inputs are floats.
bool rayHitsTriangle(const Float3& origin, const Float3& direction, const Float3& a, const Float3& b,
                     const Float3& c)
{
    const Double3 corner = toDouble3(a);
    const Double3 along = toDouble3(direction);
    const Double3 e1 = subDouble3(toDouble3(b), corner);
    const Double3 e2 = subDouble3(toDouble3(c), corner);
    const Double3 p = crossDouble3(along, e2);
    // Solves for the hit as a + u * e1 + v * e2. For the ray from (0.25, 0.25, 5) along (0, 0, -1)
    // and the corners (0, 0, 0), (1, 0, 0), (0, 1, 0), det is 1 and u and v are both 0.25; their
    // sum 0.5 is within 1, so it hits.
    const double det = dotDouble3(e1, p);
    // A det near 0 means the ray runs along the triangle's plane or the triangle has no area, and
    // the divisions below would blow up. Either sign passes, so both faces can be hit. det also
    // grows with the direction's length and the triangle's size, so the limit is not a pure angle.
    if (det > -RAY_PARALLEL_EPSILON && det < RAY_PARALLEL_EPSILON) return false;
    const Double3 s = subDouble3(toDouble3(origin), corner);
    const double u = dotDouble3(s, p) / det;
    if (u < 0.0 || u > 1.0) return false;
    const Double3 q = crossDouble3(s, e1);
    const double v = dotDouble3(along, q) / det;
    if (v < 0.0) return false;
    // The distance along the ray is not worked out: the test is for the whole line, in both
    // directions from the origin.
    return u + v <= 1.0;
}

// Splits the quad along the diagonal a to c, so the corners have to come in order round the
// outline.
bool rayHitsQuad(const Float3& origin, const Float3& direction, const Float3& a, const Float3& b,
                 const Float3& c, const Float3& d)
{
    return rayHitsTriangle(origin, direction, a, b, c) || rayHitsTriangle(origin, direction, a, c, d);
}

int pickGridTriangle(Ray& ray, int mouseX, int mouseY, const Float3* vertices, const int32_t* indices,
                     int columns, int rows)
{
    // Done before the row check, so the caller's ray is filled in even when the grid has no
    // triangles.
    rayFromMouse(ray, mouseX, mouseY);
    if (rows <= 1) return -1;
    double best = 0.0;
    int found = -1;
    for (int r = 1; r <= rows - 1; ++r) {
        // Each pair of neighbouring rows is a triangle strip of 2 * columns indices, and triangle
        // j of it uses indices j, j + 1 and j + 2. With 4 columns and 3 rows the strips start at 0
        // and 8 and hold 6 triangles each, so indices must have 16 entries.
        const int base = (r - 1) * 2 * columns;
        for (int j = 0; j <= 2 * columns - 3; ++j) {
            const int k = base + j;
            const Float3& a = vertices[indices[k]];
            if (!rayHitsTriangle(ray.origin, ray.direction, a, vertices[indices[k + 1]], vertices[indices[k + 2]])) {
                continue;
            }
            // Hits are ranked by the squared distance from the ray's origin to the triangle's
            // first corner, not to the point hit.
            const Double3 toCorner = subDouble3(toDouble3(a), toDouble3(ray.origin));
            const double distance = dotDouble3(toCorner, toCorner);
            // A best of exactly 0 counts as nothing found yet.
            if (best == 0.0 || best > distance) {
                best = distance;
                found = k;
            }
        }
    }
    // The result is a position in indices, where the triangle's three entries begin, not a running
    // triangle number: with 4 columns, the first triangle of the second strip is 8, not 6. It is
    // -1 when nothing was hit.
    return found;
}

void frustumCorners(FrustumCorners& out)
{
    const ViewState view = readViewState();
    const double w = viewportWidth(view);
    const double h = viewportHeight(view);
    // Corners 0 to 3 are on the near plane and 4 to 7 on the far one, each set going lower left,
    // lower right, upper right, upper left. Window coordinates start at (0, 0) here, which matches
    // a viewport whose origin is there.
    const double points[8][3] = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0},
                                 {0, 0, 1}, {w, 0, 1}, {w, h, 1}, {0, h, 1}};
    for (int i = 0; i < 8; ++i) unproject(view, points[i][0], points[i][1], points[i][2], out.corners[i]);
}

void viewPyramid(const SceneNode& node, float out[15])
{
    const ViewState view = readViewState();
    const double w = viewportWidth(view);
    const double h = viewportHeight(view);
    const double corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 4; ++i) {
        Float3 corner;
        unproject(view, corners[i][0], corners[i][1], 1.0, corner);
        out[3 * i] = corner.x;
        out[3 * i + 1] = corner.y;
        out[3 * i + 2] = corner.z;
    }
    // The last three floats are the pyramid's tip. The negated position is the eye's place when
    // the model-view matrix is a plain shift by the node's position; a turn in that matrix is not
    // accounted for here.
    out[12] = -animatedValue(node.posX);
    out[13] = -animatedValue(node.posY);
    out[14] = -animatedValue(node.posZ);
}

int unprojectPoint(float x, float y, float depth, Float3& out)
{
    return unproject(readViewState(), x, y, depth, out);
}

int screenCentrePoint(Float3& out)
{
    const ViewState view = readViewState();
    // The halves are whole-number divisions: a viewport 801 wide gives column 400.
    return unproject(view, viewportWidth(view) / 2, viewportHeight(view) / 2, SCREEN_CENTRE_DEPTH, out);
}

void viewBasis(ViewBasis& out)
{
    const ViewState view = readViewState();
    const int w = viewportWidth(view);
    const int h = viewportHeight(view);
    const int cx = w / 2;
    const int cy = h / 2;
    Float3 farCentre;
    Float3 top;
    Float3 right;
    Float3 nearCentre;
    unproject(view, cx, cy, 1.0, farCentre);
    unproject(view, cx, h, 1.0, top);
    unproject(view, w, cy, 1.0, right);
    unproject(view, cx, cy, 0.0, nearCentre);
    // Row 0 points right on the screen, row 1 up and row 2 back towards the viewer. The first two
    // are taken on the far plane, where the points lie furthest apart under a perspective.
    out.rows[0] = subFloat3(right, farCentre);
    out.rows[1] = subFloat3(top, farCentre);
    out.rows[2] = subFloat3(nearCentre, farCentre);
    for (Float3& row : out.rows) normalize3(row);
}

void basisToMatrix(const ViewBasis& basis, double out[16])
{
    // Each basis row becomes a column of the matrix GL expects, so a shape drawn under it has its
    // x axis along row 0, y along row 1 and z along row 2. There is no shift.
    for (int column = 0; column < 3; ++column) {
        out[4 * column] = basis.rows[column].x;
        out[4 * column + 1] = basis.rows[column].y;
        out[4 * column + 2] = basis.rows[column].z;
        out[4 * column + 3] = 0.0;
    }
    out[12] = 0.0;
    out[13] = 0.0;
    out[14] = 0.0;
    out[15] = 1.0;
}

void projectOntoPlane(const Float3& p, const Float3& origin, const PlaneAxes& axes, Float3& out)
{
    const Double3 o = toDouble3(origin);
    const Double3 d = subDouble3(toDouble3(p), o);
    const Double3 u = toDouble3(axes.u);
    const Double3 v = toDouble3(axes.v);
    // Holds only for axes of unit length at right angles. With u (1, 0, 0), v (0, 1, 0) and origin
    // 0, the point (3, 4, 5) lands on (3, 4, 0); with u (2, 0, 0) its x would come out as 12.
    const double du = dotDouble3(d, u);
    const double dv = dotDouble3(d, v);
    out = {float(o.x + du * u.x + dv * v.x), float(o.y + du * u.y + dv * v.y), float(o.z + du * u.z + dv * v.z)};
}

void dragPointInPlane(float x, float y, const PlaneAxes& axes, const Float3& origin, Float3& out)
{
    Float3 farPoint;
    // Here y counts up from the bottom of the window, since nothing flips it as the mouse
    // functions do. The far-plane point is then dropped at right angles onto the plane, which is
    // not where the view ray crosses it.
    unprojectPoint(x, y, 1.0f, farPoint);
    projectOntoPlane(farPoint, origin, axes, out);
}

// --- window rectangles ---

// A column-major 4 x 4 matrix times (x, y, z, w).
static void transform(const GLdouble m[16], const double in[4], double out[4])
{
    for (int row = 0; row < 4; row++)
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
}

static bool isEmpty(const WindowRect& rect) { return rect.widthPx <= 0 || rect.heightPx <= 0; }

// The pixels round window x left .. right, y bottom .. top: a pixel more each
// way, cut to the viewport. False, and an empty rectangle, when nothing is left.
static bool finishRect(double left, double right, double bottom, double top, const GLint viewport[4],
                       WindowRect& out)
{
    out = WindowRect{0, 0, 0, 0};
    // For example left 10.3 and right 20.6 give columns 9 to 22, a width of 13.
    double x0 = std::floor(left) - 1, x1 = std::ceil(right) + 1;
    double y0 = std::floor(bottom) - 1, y1 = std::ceil(top) + 1;
    const double width = viewport[2] > 0 ? viewport[2] : 0, height = viewport[3] > 0 ? viewport[3] : 0;
    if (x0 < viewport[0]) x0 = viewport[0];
    if (y0 < viewport[1]) y0 = viewport[1];
    if (x1 > viewport[0] + width) x1 = viewport[0] + width;
    if (y1 > viewport[1] + height) y1 = viewport[1] + height;
    if (x1 <= x0 || y1 <= y0) return false;
    // Converted only after the cut to the viewport, because a corner close to the eye's plane can
    // project to a value far too large for an int32_t.
    out = WindowRect{int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
    return true;
}

static bool wholeViewport(const GLint viewport[4], WindowRect& out)
{
    // Moved in by one pixel on each side because finishRect adds one back: for a viewport 0 to
    // 800, 1 and 799 become 0 and 800.
    return finishRect(viewport[0] + 1, double(viewport[0]) + viewport[2] - 1, viewport[1] + 1,
                      double(viewport[1]) + viewport[3] - 1, viewport, out);
}

bool windowRectOfBox(const Float3& low, const Float3& high, WindowRect& out)
{
    out = WindowRect{0, 0, 0, 0};
    const ViewState view = readViewState();
    const GLint* v = view.viewport;
    double clips[8][4];
    int inFront = 0;
    for (int corner = 0; corner < 8; corner++) {
        // The three bits of the corner number choose low or high for x, y and z, so 0 is low
        // itself and 7 is high.
        const double point[4] = {(corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                                 (corner & 4) ? high.z : low.z, 1.0};
        double eye[4];
        transform(view.modelView, point, eye);
        transform(view.projection, eye, clips[corner]);
        inFront += clips[corner][3] > 1e-9;
    }
    if (inFront == 0) return false;
    // Behind the eye the projection folds over: anything may show.
    if (inFront < 8) return wholeViewport(v, out);
    // Corners outside each of the six clip planes, counted; all eight outside
    // one plane: nothing shows.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    double left = 0, right = 0, bottom = 0, top = 0;
    for (int corner = 0; corner < 8; corner++) {
        const double* clip = clips[corner];
        const double w = clip[3];
        outside[0] += clip[0] < -w;
        outside[1] += clip[0] > w;
        outside[2] += clip[1] < -w;
        outside[3] += clip[1] > w;
        outside[4] += clip[2] < -w;
        outside[5] += clip[2] > w;
        // Dividing by w gives -1 to 1 across the viewport, which is then scaled to pixels. Every w
        // is above 1e-9 by now, so the division is defined.
        const double x = v[0] + (clip[0] / w + 1.0) * 0.5 * v[2];
        const double y = v[1] + (clip[1] / w + 1.0) * 0.5 * v[3];
        if (corner == 0 || x < left) left = x;
        if (corner == 0 || x > right) right = x;
        if (corner == 0 || y < bottom) bottom = y;
        if (corner == 0 || y > top) top = y;
    }
    for (int plane = 0; plane < 6; plane++)
        if (outside[plane] == 8) return false;
    return finishRect(left, right, bottom, top, v, out);
}

bool windowRectOfSphere(const Float3& centre, float radius, WindowRect& out)
{
    out = WindowRect{0, 0, 0, 0};
    const ViewState view = readViewState();
    // Rows x, y and w of projection x model-view, which take the current
    // coordinates to clip coordinates.
    double rows[3][4];
    // The z row is left out, so unlike the box, a sphere beyond the far plane still gets a
    // rectangle.
    const int rowOf[3] = {0, 1, 3};
    for (int i = 0; i < 3; i++)
        for (int column = 0; column < 4; column++) {
            double sum = 0;
            for (int k = 0; k < 4; k++) sum += view.projection[k * 4 + rowOf[i]] * view.modelView[column * 4 + k];
            rows[i][column] = sum;
        }
    // A window line a x + b y + e w = 0 is the trace of the plane a X + b Y + e W;
    // it touches the sphere's outline when that plane touches the sphere:
    // (n . c + d)^2 = r^2 |n|^2 for the plane (n, d). In those terms the outline
    // is the conic C below, s the clip coordinates of the centre.
    const double r2 = double(radius) * radius;
    double s[3], C[3][3];
    for (int i = 0; i < 3; i++) s[i] = rows[i][0] * centre.x + rows[i][1] * centre.y + rows[i][2] * centre.z + rows[i][3];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            C[i][j] = s[i] * s[j] - r2 * (rows[i][0] * rows[j][0] + rows[i][1] * rows[j][1] + rows[i][2] * rows[j][2]);
    const GLint* v = view.viewport;
    // Over the sphere, w runs from eyeDistance - eyeReach to eyeDistance + eyeReach, so these two
    // tell whether it lies in front of the eye's plane, behind it or across it.
    const double eyeDistance = s[2], eyeReach = std::sqrt(r2 * (rows[2][0] * rows[2][0] + rows[2][1] * rows[2][1] +
                                                                  rows[2][2] * rows[2][2]));
    if (eyeDistance + eyeReach <= 0) return false;               // wholly behind the eye
    if (eyeDistance <= eyeReach || C[2][2] <= 1e-12) return wholeViewport(v, out);  // round the eye's plane
    // The lines x = k w and y = k w that touch the outline: C00 - 2k C02 + k^2 C22 = 0.
    double bounds[2][2];
    for (int axis = 0; axis < 2; axis++) {
        // With clip x = X and w = -Z, a sphere of radius 3 at (0, 0, -5) has C00 = -9, C02 = 0 and
        // C22 = 16. The discriminant is 144, the root 12 and the bounds -0.75 and 0.75, which in a
        // viewport 800 wide are columns 100 and 700.
        const double b = C[axis][2], discriminant = b * b - C[axis][axis] * C[2][2];
        // Rounding can push a discriminant near 0 below it, and the square root would then be NaN.
        const double root = std::sqrt(discriminant > 0 ? discriminant : 0);
        bounds[axis][0] = (b - root) / C[2][2];
        bounds[axis][1] = (b + root) / C[2][2];
    }
    const double left = v[0] + (bounds[0][0] + 1.0) * 0.5 * v[2], right = v[0] + (bounds[0][1] + 1.0) * 0.5 * v[2];
    const double bottom = v[1] + (bounds[1][0] + 1.0) * 0.5 * v[3], top = v[1] + (bounds[1][1] + 1.0) * 0.5 * v[3];
    return finishRect(left, right, bottom, top, v, out);
}

void uniteWindowRects(WindowRect& into, const WindowRect& other)
{
    // An empty rectangle adds nothing; its position must not stretch the other one.
    if (isEmpty(other)) return;
    if (isEmpty(into)) {
        into = other;
        return;
    }
    const int32_t left = into.x < other.x ? into.x : other.x;
    const int32_t bottom = into.y < other.y ? into.y : other.y;
    const int32_t right = into.x + into.widthPx > other.x + other.widthPx ? into.x + into.widthPx : other.x + other.widthPx;
    const int32_t top = into.y + into.heightPx > other.y + other.heightPx ? into.y + into.heightPx : other.y + other.heightPx;
    // The result also covers any gap between the two: {0, 0, 10, 10} and {20, 5, 10, 10} give {0,
    // 0, 30, 15}.
    into = WindowRect{left, bottom, right - left, top - bottom};
}

bool windowRectsOverlap(const WindowRect& a, const WindowRect& b)
{
    if (isEmpty(a) || isEmpty(b)) return false;
    // Rectangles that only share an edge do not overlap: one ending at column 10 and one starting
    // there have no pixel in common.
    return a.x < b.x + b.widthPx && b.x < a.x + a.widthPx && a.y < b.y + b.heightPx && b.y < a.y + a.heightPx;
}
