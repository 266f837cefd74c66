// The answers a test scripts for the tasks a page or panel makes, per task
// type: each task of the type takes the next one, the last one stays, and a
// type without answers succeeds (1). Header only.
#pragma once

#include <deque>
#include <map>

namespace center::panels::testing {

using TaskAnswers = std::map<int, std::deque<int>>;

inline int nextAnswer(TaskAnswers& answers, int type) {
  std::deque<int>& own = answers[type];
  if (own.empty()) return 1;
  const int answer = own.front();
  if (own.size() > 1) own.pop_front();
  return answer;
}

}  // namespace center::panels::testing
