#pragma once
// The robust average used by the error analysis and the control points.

#include <vector>

namespace ventrolla {

// Sorts the list ascending, in place.
void SortAscending(std::vector<float>& values);

// Sorts `workValues` in place and returns the mean of its middle part: with U
// the highest index and a = 0.3 U, the values at nearest(i) for i = a, a + 1,
// ... while i <= U - a (halves to even). 25 values average sorted 7..16; three
// give the median; two the smaller; one itself. An empty list gives 0.
double TrimmedMean(std::vector<float>& workValues);

// The mean of the middle part of an already sorted range of n values.
double TrimmedMeanOfSorted(const float* sorted, int n);

}  // namespace ventrolla
