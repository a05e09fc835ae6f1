// How often something may be tried: a token bucket's size and refill, counted in the database (StoreTx).
#pragma once

namespace ringcraft::cloud {

struct RateRule {
    double burst = 10;     // attempts allowed at once; 0 or less: no limit
    double perMinute = 2;  // attempts regained each minute
    bool Off() const { return burst <= 0; }
};

}  // namespace ringcraft::cloud
