/*
 * Adds one set of search counters to another, field by field; a counter added to SearchStatistics
 * must be added here too, or its counts stay out of the sum.
 */
#include "engine/state/search_tree.h"

namespace pellik {

void SearchStatistics::Add(const SearchStatistics& other) {
  fail_highs += other.fail_highs;
  fail_high_first += other.fail_high_first;
  evaluations += other.evaluations;
  egtb_probes += other.egtb_probes;
  egtb_hits += other.egtb_hits;
  check_extensions += other.check_extensions;
  one_reply_extensions += other.one_reply_extensions;
  mate_extensions += other.mate_extensions;
  late_moves += other.late_moves;
  reductions += other.reductions;
}

}  // namespace pellik
