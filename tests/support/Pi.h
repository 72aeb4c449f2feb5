#pragma once

// The circle constant for the tests' reference formulas, shared so that the
// test files of one program can be compiled together.
inline constexpr double pi = 3.14159265358979323846;
