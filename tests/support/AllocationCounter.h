#pragma once

// Counts every allocation made through operator new in the test program that links
// AllocationCounter.cpp, so a test can prove that a stretch of code allocates nothing.
namespace testsupport {

[[nodiscard]] long AllocationCount();

}  // namespace testsupport
