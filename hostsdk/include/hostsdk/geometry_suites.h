// The host's geometry suites: matrices and points, Bezier curves, path
// construction.
#pragma once
#include <cstddef>
#include <cstdint>

#include "hostsdk/errors.h"
#include "hostsdk/handles.h"
#include "hostsdk/suite_record.h"
#include "hostsdk/types.h"

namespace hostsdk {

struct AIPathConstructionSuite { HOSTSDK_SUITE("AI PathConstruction Suite", 5); };
struct AIRealBezierSuite { HOSTSDK_SUITE("AI Real Bezier Suite", 4); };
struct AIRealMathSuite { HOSTSDK_SUITE("AI Real Math Suite", 3); };

}  // namespace hostsdk
