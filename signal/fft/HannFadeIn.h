#pragma once

// Fades a stream in over n samples with the rising half of a Hann window of length 2n; samples
// after that pass unchanged.
class HannFadeIn {
public:
    void init(int n);
    void apply(double* values, int count);

    bool done() const { return position_ >= length_; }

private:
    int position_ = 0;
    int length_ = 0;
    int fullLength_ = 0;
};
