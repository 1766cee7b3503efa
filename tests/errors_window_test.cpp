// The native window's one fatal message after a handler that returns: without a
// window, moving it and the switches of full screen come back with false and
// change nothing. No display: no window is ever made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ground/state/view_size.h"
#include "tests/returning_handler.h"
#include "toolkit/window/native_window.h"

namespace {

using returning::FailureCase;

class WindowFailures : public returning::InTempFolder {};

// The sizes a program had before the failed call.
bool sizesKept()
{
    return viewWidth == 640.0f && viewHeight == 480.0f && windowWidth == 640 && windowHeight == 480;
}

TEST_F(WindowFailures, WithoutAWindowEveryMoveReturnsFalse)
{
    viewWidth = 640.0f;
    viewHeight = 480.0f;
    windowWidth = 640;
    windowHeight = 480;
    const std::vector<FailureCase> cases = {
        {"a move", [] { return !resizeNativeWindow(0, 0, 100, 100) && sizesKept(); }, {"GetProcessId"}},
        {"full screen on", [] { return !setFullscreen(true, 800, 600) && sizesKept() && !nativeWindow.fullscreen; },
         {"GetProcessId"}},
        {"full screen off", [] { return !setFullscreen(false, 0, 0) && sizesKept(); }, {"GetProcessId"}},
    };
    returning::expectFailuresReturn(cases);
}

}  // namespace
