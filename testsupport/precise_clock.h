#pragma once
// A clock for benchmarks that time work next to a memcpy. Windows only.

// Seconds since an arbitrary start, from the performance counter.
double Seconds();
