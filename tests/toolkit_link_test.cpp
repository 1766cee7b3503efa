// A program that uses one toolkit library alone (chosen by LINK_FAMILY at
// compile time): it links, runs, and needs only the libraries that family uses
// (tests/toolkit_links_test.sh reads its NEEDED entries).
#if LINK_FAMILY == 1
#include "toolkit/files/text_routines.h"
int main() { return replaceAll("a-b", "-", "+") == "a+b" ? 0 : 1; }
#elif LINK_FAMILY == 2
#include "toolkit/numeric/vectors.h"
int main()
{
    Float3 a, b;
    setFloat3(a, 1, 2, 3);
    setFloat3(b, 1, 1, 1);
    return subFloat3(a, b).z == 2 ? 0 : 1;
}
#elif LINK_FAMILY == 3
#include "toolkit/scene/scene_node.h"
int main()
{
    static const float clockMs = 0;
    AnimatedFloat value;
    initAnimatedFloat(value, 4, 100, EASE_LINEAR, &clockMs, false);
    snapAnimatedFloat(value, 5);
    return 0;
}
#elif LINK_FAMILY == 4
#include "toolkit/window/native_window.h"
int main() { return packWords(1, 2) == (intptr_t(2) << 16 | 1) ? 0 : 1; }
#elif LINK_FAMILY == 5
#include "toolkit/scene/bitmap_font.h"
int main()
{
    static BitmapFont font;
    readBitmapFontDescription(font, "%%%% LIGNE 1 %%%%\nyup =10\nyalign =40\nydown =50\nA 5 25\n");
    return measureBitmapText(font, 1, "A") > 1 ? 0 : 1;
}
#endif
