/// @file
/// Merge sorts of float values and of index arrays by float keys, and a
/// selection ranking that gives sorted values, sorting order and ranks at once.
/// Arrays belong to the caller and hold count elements; a count of 0 or less
/// writes nothing. Scratch arrays come from the C allocator and are freed before
/// returning; when one cannot be had the program ends through fatalError
/// (ground/helpers/fatal_error.h) with "<routine>: out of memory for a scratch
/// array of N elements", e.g. "rankInts: out of memory for a scratch array of 4
/// elements". After a handler that returns, the four routines that need scratch
/// arrays return false and have written none of their outputs; they return true
/// otherwise. The merges need none.
#pragma once
#include <cstdint>

/// out = values in ascending order; values unchanged. Not stable: of two equal
/// values, the one from the later half comes first (for two elements, equal
/// values are swapped).
bool mergeSortFloats(const float* values, int32_t count, float* out);
/// Merges two ascending runs into out (leftCount + rightCount elements). Right's
/// element goes first when it is less than or equal to left's, or when the two
/// do not compare (NaN).
void mergeFloats(const float* left, int32_t leftCount, const float* right, int32_t rightCount, float* out);
/// out = indices ordered by ascending keys[index]; indices unchanged. Same order
/// and tie rule as mergeSortFloats: keys (5, 5) with indices (0, 1) give (1, 0).
bool mergeSortIndices(const float* keys, const int32_t* indices, int32_t count, int32_t* out);
/// Merges two index runs by key. The right run's index goes first when its key
/// is less than or equal to the left one's, or when the two keys do not compare
/// (either is NaN), as in mergeFloats.
void mergeIndices(const float* keys, const int32_t* left, int32_t leftCount, const int32_t* right,
                  int32_t rightCount, int32_t* out);

/// Stable selection ranking in count * count steps. For each place j of the
/// sorted sequence: sortedValues[j] is the value, order[j] its position in
/// values, and rank[order[j]] = j. Any of the three outputs may be null and is
/// then not written. Of equal values the earliest position comes first. NaN
/// values rank after every number (infinities included), in their input order.
bool rankFloats(const float* values, float* sortedValues, int32_t* order, int32_t* rank, int32_t count);
/// The same ranking of int32 values, compared as integers, so values beyond
/// 2^24 in magnitude keep their exact order and sortedValues holds them exactly.
bool rankInts(const int32_t* values, int32_t* sortedValues, int32_t* order, int32_t* rank, int32_t count);
