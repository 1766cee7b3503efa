// scene_gliding_nodes: scene nodes that glide to new poses, saved to a file
// and loaded back.
//
// Controls: space sends the nodes to new poses; P saves them to "nodes.dat",
// L loads them back; Escape quits. The nodes are loaded from "nodes.dat" at
// start when it is there, and saved to it at the end.
// Run: scene_gliding_nodes [FRAMES [SCREENSHOT.bmp]]: after FRAMES frames it
// ends, writing the last one to SCREENSHOT.bmp.
#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <vorlak/state/input.h>
#include <vorlak/state/key_codes.h>
#include <vorlak/state/view_size.h>
#include <vorlak/scene/primitives.h>
#include <vorlak/window/native_window.h>

const int NODES = 3;
const char* NODE_FILE = "nodes.dat";

// Every node's record, one after another; a short file changes no node.
static void saveNodes(const SceneNode* nodes)
{
    FILE* file = std::fopen(NODE_FILE, "wb");
    int saved = 0;
    for (int k = 0; k < NODES; k++) saved += saveSceneNode(nodes[k], file);
    if (file) std::fclose(file);
    std::printf("saved %d nodes to %s\n", saved, NODE_FILE);
}

static void loadNodes(SceneNode* nodes)
{
    FILE* file = std::fopen(NODE_FILE, "rb");
    SceneNode loaded[NODES] = {nodes[0], nodes[1], nodes[2]};
    int read = 0;
    for (int k = 0; k < NODES; k++) read += loadSceneNode(loaded[k], file);
    if (file) std::fclose(file);
    if (read == NODES)
        for (int k = 0; k < NODES; k++) nodes[k] = loaded[k];
    std::printf("loaded %d of %d nodes from %s\n", read, NODES, NODE_FILE);
}

int main(int argc, char** argv)
{
    int frameLimit = argc > 1 ? std::atoi(argv[1]) : 0;  // 0: until Escape or closing
    const char* screenshot = argc > 2 ? argv[2] : nullptr;

    // Initialisation: the nodes first, as initSceneNode resets the camera tables.
    if (!createNativeWindow("Vorlak: gliding nodes", 640, 480, 32, false)) return 1;
    initNativeGlState();
    SceneNode nodes[NODES];
    for (int k = 0; k < NODES; k++) {
        initSceneNode(nodes[k], false, 1.0f);  // values glide over NODE_GLIDE_MS, 1000 ms
        nodes[k].yaw.easing = EASE_SINE;
        snapAnimatedFloat(nodes[k].posX, 2.2f * (k - 1));
    }
    Camera camera;
    initSceneNode(camera.node, true, 1.0f);
    snapAnimatedFloat(camera.node.posZ, -7.0f);
    if (std::FILE* old = std::fopen(NODE_FILE, "rb")) std::fclose(old), loadNodes(nodes);
    int pose = 0;

    for (int frame = 1; frameLimit == 0 || frame <= frameLimit; frame++) {
        // Update: a new target starts a glide from wherever the value is now.
        beginNativeWindowFrame();
        if (keyCounters[VORLAK_KEY_ESCAPE] == 1) break;
        if (keyCounters[VORLAK_KEY_SPACE] == 1 || frame == 2) {
            pose++;
            for (int k = 0; k < NODES; k++) {
                retargetAnimatedFloat(nodes[k].yaw, 0.8f * pose * (k + 1));
                retargetAnimatedFloat(nodes[k].posY, (pose + k) % 2 ? 0.8f : -0.8f);
            }
        }
        if (keyCounters[VORLAK_KEY_P] == 1) saveNodes(nodes);
        if (keyCounters[VORLAK_KEY_L] == 1) loadNodes(nodes);

        // Draw: each node places a box and its axis arrows.
        glClearColor(0.1f, 0.1f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        setPerspective(camera, 0, viewWidth / viewHeight, 0.1f, 50.0f);
        applySceneNode(camera.node);
        for (int k = 0; k < NODES; k++) {
            applySceneNode(nodes[k]);  // replaces the model-view matrix with the node's placement
            glColor3f(k == 0 ? 1.0f : 0.3f, k == 1 ? 1.0f : 0.3f, k == 2 ? 1.0f : 0.3f);
            drawBoxCentred(0, 0, 0, 1, 1, 1, NO_TEXTURE);
            drawNodeGizmoPlaced(nodes[k]);
        }
        glLoadIdentity();

        if (frame == frameLimit && screenshot) saveNativeWindowScreenshot(screenshot);
        swapNativeWindow();
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    // Close: the poses are kept for the next run.
    saveNodes(nodes);
    return 0;
}
