// Lists of numbers in rising order, as the site keeps its turns.
#pragma once

// The place of value in the count rising numbers of values: the first that
// is not below it (count when all are; 0 for a count below 1).
inline int placeInRising(const int* values, int count, int value) {
    int low = 0;
    int high = count;
    while (low < high) {
        int middle = (low + high) / 2;
        if (values[middle] < value) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}
