#pragma once

// (2 pi f)^-n: the scaling of a value for n integrations (n > 0) or -n differentiations (n < 0).
double omegaPower(int n, double f);
// The lines a spectrum of line spacing df needs to reach frequency f, at least minimum:
// max(minimum, trunc(f / df + 0.5) + 1).
int minLines(double df, int minimum, double f);
