#pragma once

#include <stdint.h>

// A stand-in for the image library that records how the bridge called it, so
// that tests can check the argument marshalling the real library cannot show.
struct ProbeCall {
    char function[32];
    int32_t inputLength;
    int32_t secondLength;
    uint32_t width;
    uint32_t height;
    int32_t ints[16];
    float real;
    int32_t outstanding; // buffers and texts handed out and not yet released
};

enum ProbeMode { ProbeSucceeds = 0, ProbeFailsWithLengthZero = 1, ProbeReturnsBadInfo = 2 };

typedef ProbeCall* (*ProbeLastCallFn)(void);
typedef void (*ProbeSetModeFn)(int);
