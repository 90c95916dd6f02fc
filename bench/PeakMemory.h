#pragma once

#include <sys/resource.h>

// The peak memory of this process so far (its largest resident set), in MB.
inline double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}
