#pragma once

#include "median.h"
#include "scenarios.h"

namespace hc::bench {

// Times the work and its bare floor in turns (see Timings), so that a cache
// growing warm favours neither; the medians go to the watch and the floor.
template <typename Work, typename Floor>
void timeInTurns(Stopwatch& watch, ScenarioResult& result, Work work, Floor floor, int repeats = 7) {
  Timings works, floors;
  for (int i = 0; i < repeats; ++i) {
    works.time(work);
    floors.time(floor);
  }
  watch.addSeconds(works.medianSeconds());
  result.floor.measure = [seconds = floors.medianSeconds()](Database&) { return seconds; };
}

}  // namespace hc::bench
