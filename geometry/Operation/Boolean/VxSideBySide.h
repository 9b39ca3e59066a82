#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <initializer_list>
#include <system_error>
#include <thread>
#include <vector>

// Runs the tasks side by side, the first on the calling thread and each other one on a thread of
// its own (on the calling thread too when no thread can be made), and returns once all have
// ended; the first exception a task threw, in the tasks' order, is thrown again then. For
// independent work only: the tasks must not touch anything in common.
inline void runSideBySide(std::initializer_list<std::function<void()>> tasks) {
  std::vector<std::exception_ptr> failures(tasks.size());
  const auto guarded = [](const std::function<void()>& task, std::exception_ptr& failure) {
    try {
      task();
    } catch (...) {
      failure = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> threads;
    threads.reserve(tasks.size());
    size_t k = 0;
    for (const std::function<void()>& task : tasks) {
      if (k > 0) {
        std::exception_ptr& failure = failures[k];
        try {
          threads.emplace_back([&guarded, &task, &failure] { guarded(task, failure); });
        } catch (const std::system_error&) {
          guarded(task, failure);
        }
      }
      ++k;
    }
    guarded(*tasks.begin(), failures[0]);
  }
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}
