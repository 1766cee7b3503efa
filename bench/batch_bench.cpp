// Time to translate a batch text whose lines all end in a caret, so each joins
// the next: 32,000 and 128,000 lines, and the same counts of plain echo lines
// for comparison. A translation in time proportional to the text takes about
// four times as long for four times the lines.
#include "platform/process.h"

#include "bench_clock.h"

#include <cstdio>  // Required for: printf()
#include <string>

// The best of three translations, and the script's size.
static double translationSeconds(const std::string& batch, size_t& scriptBytes)
{
    double best = 0;
    for (int round = 0; round < 3; ++round) {
        double start = secondsOf(CLOCK_MONOTONIC);
        scriptBytes = batchToShellScript(batch).size();
        double seconds = secondsOf(CLOCK_MONOTONIC) - start;
        if (round == 0 || seconds < best) best = seconds;
    }
    return best;
}

int main()
{
    const int LINE_COUNTS[] = {32000, 128000};
    double caretSeconds[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        std::string joined = "echo", plain;
        for (int i = 0; i < LINE_COUNTS[k]; ++i) {
            joined += " word ^\r\n";
            plain += "echo word\r\n";
        }
        size_t joinedBytes = 0, plainBytes = 0;
        caretSeconds[k] = translationSeconds(joined, joinedBytes);
        double plainSeconds = translationSeconds(plain, plainBytes);
        std::printf("%6d lines ending in a caret: %8.3f s (%zu script bytes); plain lines: %8.3f s\n",
                    LINE_COUNTS[k], caretSeconds[k], joinedBytes, plainSeconds);
    }
    std::printf("128,000 / 32,000 caret lines: %.1f times the time\n", caretSeconds[1] / caretSeconds[0]);
    return 0;
}
