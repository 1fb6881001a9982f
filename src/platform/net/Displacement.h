#pragma once
// The one rule by which a newcomer takes a place when all are held: it
// displaces the holder silent longest, once that one has been silent for
// the grace; none while every holder is within it.
#include <chrono>

namespace platform::net {

// `since(x)`: since when holder x has been silent. `last` when none may go.
template <class It, class Since>
It silentLongest(It first, It last, std::chrono::steady_clock::time_point now, std::chrono::milliseconds grace,
                 Since since) {
  It pick = last;
  for (It it = first; it != last; ++it)
    if (now - since(*it) >= grace && (pick == last || since(*it) < since(*pick))) pick = it;
  return pick;
}

}  // namespace platform::net
