// Nearest-point search over the cell centres of the grid, for the boundary cells' nearest active
// cell and every cell's nearest channel cell. The answer is the one of a plain search over the
// candidates in increasing number: the distance is computed in single precision as
// sqrt(dx * dx + dy * dy), a candidate wins only when strictly nearer than every lower-numbered
// one (so the lowest number wins a tie) and only when nearer than the search bound. The
// candidates are filed in square buckets, so that a search visits the buckets around the point
// ring by ring and stops once no unvisited bucket can hold a nearer candidate.
#pragma once

#include <vector>

namespace gwflow_setup {

float centre_distance(float x1, float y1, float x2, float y2);

class NearestPoint {
 public:
  struct Candidate {
    float x, y;
    int id;  // returned by nearest(); candidates are given in increasing id
  };
  explicit NearestPoint(std::vector<Candidate> candidates);
  // The id of the nearest candidate to (x, y) closer than `bound`, or 0 when none is.
  int nearest(float x, float y, float bound) const;

 private:
  std::vector<Candidate> pts_;  // bucket after bucket, each bucket in increasing id
  std::vector<int> start_;      // first candidate of each bucket; one more entry for the end
  double x0_ = 0, y0_ = 0, size_ = 1;
  long long nx_ = 0, ny_ = 0;
};

// The same answer by visiting every candidate (the reference of the tests and benchmarks).
int nearest_by_scan(const std::vector<NearestPoint::Candidate>& candidates, float x, float y, float bound);

}  // namespace gwflow_setup
