// Merge sorts (recursive halves into malloc'd scratch runs) and the selection
// ranking. The ranking marks taken elements in a flag array rather than
// overwriting them with a "largest + 1" sentinel, so huge values, infinities
// and NaN rank correctly.
#include "toolkit/numeric/sorting.h"

#include <cmath>    // Required for: isnan()
#include <cstdlib>  // Required for: malloc(), free()
#include <string>

#include "ground/helpers/fatal_error.h"

// A scratch array of count elements; null, after the fatal exit's message, when
// memory runs out.
template <typename T>
static T* allocateScratch(int32_t count, const char* routine)
{
    void* memory = std::malloc(sizeof(T) * size_t(count > 0 ? count : 1));
    if (memory == nullptr) {
        fatalError(std::string(routine) + ": out of memory for a scratch array of " + std::to_string(count) +
                   " elements");
    }
    return static_cast<T*>(memory);
}

// The merge of two sorted runs by a float key of each element: right goes first
// unless left is strictly smaller, which also sends NaN pairs right.
template <typename T, typename Key>
static void mergeRuns(const T* left, int32_t leftCount, const T* right, int32_t rightCount, T* out, Key key)
{
    int32_t i = 0;
    int32_t j = 0;
    int32_t k = 0;
    while (i < leftCount && j < rightCount) {
        if (key(left[i]) < key(right[j])) {
            out[k++] = left[i++];
        } else {
            out[k++] = right[j++];
        }
    }
    while (i < leftCount) out[k++] = left[i++];
    while (j < rightCount) out[k++] = right[j++];
}

// The merge sort of both public sorts: halves sorted into scratch runs, then
// merged; two elements stay in order only when the second key is greater. Out
// is written only once both halves are sorted: false, out untouched, when a
// scratch array cannot be had.
template <typename T, typename Key>
static bool mergeSortRuns(const T* items, int32_t count, T* out, Key key, const char* routine)
{
    if (count <= 0) return true;
    if (count == 1) {
        out[0] = items[0];
        return true;
    }
    if (count == 2) {
        const T first = items[0];
        const T second = items[1];
        if (key(second) > key(first)) {
            out[0] = first;
            out[1] = second;
        } else {
            out[0] = second;
            out[1] = first;
        }
        return true;
    }
    const int32_t half = count / 2;
    T* left = allocateScratch<T>(half, routine);
    T* right = left ? allocateScratch<T>(count - half, routine) : nullptr;
    bool sorted = left && right && mergeSortRuns(items, half, left, key, routine) &&
                  mergeSortRuns(items + half, count - half, right, key, routine);
    if (sorted) mergeRuns(left, half, right, count - half, out, key);
    std::free(left);
    std::free(right);
    return sorted;
}

static float valueKey(float value) { return value; }

void mergeFloats(const float* left, int32_t leftCount, const float* right, int32_t rightCount, float* out)
{
    mergeRuns(left, leftCount, right, rightCount, out, valueKey);
}

bool mergeSortFloats(const float* values, int32_t count, float* out)
{
    return mergeSortRuns(values, count, out, valueKey, "mergeSortFloats");
}

void mergeIndices(const float* keys, const int32_t* left, int32_t leftCount, const int32_t* right,
                  int32_t rightCount, int32_t* out)
{
    mergeRuns(left, leftCount, right, rightCount, out, [keys](int32_t index) { return keys[index]; });
}

bool mergeSortIndices(const float* keys, const int32_t* indices, int32_t count, int32_t* out)
{
    return mergeSortRuns(indices, count, out, [keys](int32_t index) { return keys[index]; }, "mergeSortIndices");
}

// Orders used by the ranking: "a comes strictly before b".
static bool floatBefore(float a, float b)
{
    if (std::isnan(a)) return false;  // NaN goes after everything
    if (std::isnan(b)) return true;
    return a < b;
}

static bool intBefore(int32_t a, int32_t b) { return a < b; }

// The selection itself: for each place, the smallest untaken element, the
// earliest one of equals.
template <typename T, bool (*before)(T, T)>
static bool selectionRank(const T* values, T* sortedValues, int32_t* order, int32_t* rank, int32_t count,
                          const char* routine)
{
    if (count <= 0) return true;
    // A copy of the values, so outputs may share storage with the input.
    T* scratch = allocateScratch<T>(count, routine);
    bool* taken = scratch ? allocateScratch<bool>(count, routine) : nullptr;
    if (!taken) {
        std::free(scratch);
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        scratch[i] = values[i];
        taken[i] = false;
    }
    for (int32_t j = 0; j < count; ++j) {
        int32_t k = -1;
        for (int32_t i = 0; i < count; ++i) {
            if (taken[i]) continue;
            if (k < 0 || before(scratch[i], scratch[k])) k = i;
        }
        if (sortedValues != nullptr) sortedValues[j] = scratch[k];
        if (order != nullptr) order[j] = k;
        if (rank != nullptr) rank[k] = j;
        taken[k] = true;
    }
    std::free(taken);
    std::free(scratch);
    return true;
}

bool rankFloats(const float* values, float* sortedValues, int32_t* order, int32_t* rank, int32_t count)
{
    return selectionRank<float, floatBefore>(values, sortedValues, order, rank, count, "rankFloats");
}

bool rankInts(const int32_t* values, int32_t* sortedValues, int32_t* order, int32_t* rank, int32_t count)
{
    return selectionRank<int32_t, intBefore>(values, sortedValues, order, rank, count, "rankInts");
}
