#pragma once
// The one bounded wait of the C++ tests: polls a condition until it holds or a time limit
// passes. The limit only keeps a failing test from hanging; it never measures speed.

#include <chrono>
#include <thread>

namespace test_support {

// Far above anything a loaded machine needs for a delivery, a discovery or a thread to start.
constexpr std::chrono::seconds kWaitLimit{30};

// True once done() holds; false if it still does not after `limit`. Polls every millisecond.
template <class Done>
bool WaitUntil(Done done, std::chrono::steady_clock::duration limit = kWaitLimit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace test_support
