#include "gwflow/gwflow_nearest.h"

#include <algorithm>
#include <cmath>

namespace gwflow_setup {

float centre_distance(float x1, float y1, float x2, float y2) {
  const float dx = x1 - x2;
  const float dy = y1 - y2;
  return std::sqrt(dx * dx + dy * dy);
}

namespace {

// Computed distances differ from the exact ones by a few units in the last place of a float:
// a bucket ring is passed over only when even its nearest point lies clearly beyond the best
// distance found.
constexpr double kRelativeMargin = 1e-5;

long long bucket_of(double v, double origin, double size) {
  const double b = std::floor((v - origin) / size);
  // Points far outside the grid of buckets keep their side of it.
  return static_cast<long long>(std::clamp(b, -1e15, 1e15));
}

}  // namespace

NearestPoint::NearestPoint(std::vector<Candidate> candidates) {
  // A candidate without a finite centre is never nearer than any bound.
  candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                  [](const Candidate& c) { return !std::isfinite(c.x) || !std::isfinite(c.y); }),
                   candidates.end());
  if (candidates.empty()) return;
  double xmin = candidates[0].x, xmax = xmin, ymin = candidates[0].y, ymax = ymin;
  for (const Candidate& c : candidates) {
    xmin = std::min(xmin, static_cast<double>(c.x));
    xmax = std::max(xmax, static_cast<double>(c.x));
    ymin = std::min(ymin, static_cast<double>(c.y));
    ymax = std::max(ymax, static_cast<double>(c.y));
  }
  const double n = static_cast<double>(candidates.size());
  const double w = xmax - xmin, h = ymax - ymin;
  // About one candidate a bucket over the area they cover; a thin set (the candidates along a
  // line) keeps its buckets no smaller than a sixteenth of the root of its count along its length.
  double size = std::max(std::sqrt(w * h / n), std::max(w, h) / (4.0 * std::sqrt(n)));
  if (!(size > 0.0) || !std::isfinite(size)) size = 1.0;
  x0_ = xmin;
  y0_ = ymin;
  size_ = size;
  nx_ = static_cast<long long>(std::floor(w / size)) + 1;
  ny_ = static_cast<long long>(std::floor(h / size)) + 1;

  std::vector<long long> bucket(candidates.size());
  start_.assign(static_cast<std::size_t>(nx_ * ny_) + 1, 0);
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const long long bx = std::clamp(bucket_of(candidates[i].x, x0_, size_), 0LL, nx_ - 1);
    const long long by = std::clamp(bucket_of(candidates[i].y, y0_, size_), 0LL, ny_ - 1);
    bucket[i] = by * nx_ + bx;
    start_[static_cast<std::size_t>(bucket[i]) + 1] += 1;
  }
  for (std::size_t b = 1; b < start_.size(); ++b) start_[b] += start_[b - 1];
  std::vector<int> fill(start_.begin(), start_.end() - 1);
  pts_.resize(candidates.size());
  // Candidates come in increasing id, so each bucket keeps them in that order.
  for (std::size_t i = 0; i < candidates.size(); ++i)
    pts_[static_cast<std::size_t>(fill[static_cast<std::size_t>(bucket[i])]++)] = candidates[i];
}

int NearestPoint::nearest(float x, float y, float bound) const {
  if (pts_.empty() || !std::isfinite(x) || !std::isfinite(y)) return 0;
  const long long qx = bucket_of(x, x0_, size_), qy = bucket_of(y, y0_, size_);
  // Rings of buckets around the point's bucket, from the first that meets the grid of buckets to
  // the last that does.
  const long long kmin = std::max({0LL, qx - (nx_ - 1), -qx, qy - (ny_ - 1), -qy});
  const long long kmax = std::max({qx, (nx_ - 1) - qx, qy, (ny_ - 1) - qy});
  float best_d = bound;
  int best = 0;
  auto visit = [&](long long bx, long long by) {
    const std::size_t b = static_cast<std::size_t>(by * nx_ + bx);
    for (int i = start_[b]; i < start_[b + 1]; ++i) {
      const Candidate& c = pts_[static_cast<std::size_t>(i)];
      const float d = centre_distance(x, y, c.x, c.y);
      if (d < best_d || (d == best_d && best != 0 && c.id < best)) {
        best_d = d;
        best = c.id;
      }
    }
  };
  for (long long k = kmin; k <= kmax; ++k) {
    // Every point of ring k lies at least (k - 1) bucket sides from the point.
    const double beyond = (static_cast<double>(k) - 1.0) * size_;
    if (beyond * (1.0 - kRelativeMargin) > static_cast<double>(best_d)) break;
    const long long y_lo = std::max(qy - k, 0LL), y_hi = std::min(qy + k, ny_ - 1);
    for (long long by = y_lo; by <= y_hi; ++by) {
      if (by == qy - k || by == qy + k) {
        const long long x_lo = std::max(qx - k, 0LL), x_hi = std::min(qx + k, nx_ - 1);
        for (long long bx = x_lo; bx <= x_hi; ++bx) visit(bx, by);
      } else {
        if (qx - k >= 0 && qx - k < nx_) visit(qx - k, by);
        if (qx + k >= 0 && qx + k < nx_) visit(qx + k, by);
      }
    }
  }
  return best;
}

int nearest_by_scan(const std::vector<NearestPoint::Candidate>& candidates, float x, float y, float bound) {
  float best_d = bound;
  int best = 0;
  for (const auto& c : candidates) {
    const float d = centre_distance(x, y, c.x, c.y);
    if (d < best_d) {
      best_d = d;
      best = c.id;
    }
  }
  return best;
}

}  // namespace gwflow_setup
