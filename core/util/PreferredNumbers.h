#pragma once

// Preferred numbers (the R80 series and its coarser subsets) for labels of 1/n-octave bands.

// The value rounded to the nearest preferred number of 1/n-octave labels: n of 1 and 2 use every
// eighth number of the series (R10), 3 to 24 every (24 / n)-th. A tie takes the upper number.
// Values that are not positive and finite are given back unchanged.
double RoundToNiceNumber(double value, int bandsPerOctave);
