// sin, cos, atan2, exp and pow for the simulation, written here in plain double arithmetic
// (argument reduction and series), so a run gives the same bits on every compiler, C library,
// optimisation level and in the browser. The C library's versions differ in the last bit
// between platforms, and one bit is enough for two runs of the same seed to part ways.
//
// Results are within 1 ulp of float (most are correctly rounded) for |x| below about 1e6 for
// Sin/Cos; beyond that they stay reproducible but lose accuracy. Special values (NaN, infinity,
// signed zero) follow the C library's rules.
#pragma once

namespace engine {

float Sin(float x);
float Cos(float x);
float Atan2(float y, float x);
float Exp(float x);
float Pow(float x, float y);

}  // namespace engine
