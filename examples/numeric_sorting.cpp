// numeric_sorting: sorting and ranking float values with the numeric toolkit.
//
// It sorts a few lap times with the merge sort, sorts runner numbers by their
// times, and ranks the times to give each runner a place. No window, no controls.
#include <cstdio>

#include <vorlak/numeric/sorting.h>

int main()
{
    // Initialisation: five runners and their lap times in seconds.
    const int RUNNERS = 5;
    const char* names[RUNNERS] = {"Ada", "Ben", "Cleo", "Dan", "Eve"};
    const float lapSeconds[RUNNERS] = {62.5f, 59.1f, 64.0f, 59.1f, 61.2f};

    // Update: sorted times; runner numbers in the order of their times; and
    // the ranking, which gives sorted values, order and places in one call.
    float sorted[RUNNERS];
    mergeSortFloats(lapSeconds, RUNNERS, sorted);
    int32_t runners[RUNNERS] = {0, 1, 2, 3, 4};
    int32_t byTime[RUNNERS];
    mergeSortIndices(lapSeconds, runners, RUNNERS, byTime);
    int32_t order[RUNNERS];
    int32_t place[RUNNERS];
    rankFloats(lapSeconds, nullptr, order, place, RUNNERS);  // equal times: the earlier runner first

    // Draw: the results.
    std::printf("fastest %.1f s, slowest %.1f s\n", sorted[0], sorted[RUNNERS - 1]);
    std::printf("by time:");
    for (int k = 0; k < RUNNERS; k++) std::printf(" %s", names[byTime[k]]);
    std::printf("\n");
    for (int k = 0; k < RUNNERS; k++) std::printf("%-4s %.1f s  place %d\n", names[k], lapSeconds[k], place[k] + 1);
    // Close: the toolkit keeps nothing; its scratch arrays are already freed.
    return 0;
}
