// What the geometry room offers the rooms above it and the tests, beside the
// regions (region_geometry.h) and the worker pool (parallel.h): its suite
// records and the host's offset-path action.
#pragma once

#include "hostsdk/hostsdk.h"

namespace standin {

// What the pathfinder effects the stand-in does not do answer (all but
// unite, trim, merge and trap).
inline constexpr hostsdk::HostError kPathfinderEffectNotServed = hostsdk::FourCC("PFX?");

}  // namespace standin

namespace standin::detail {

// The suite records this room serves, one getter per suite.
const hostsdk::AIRealMathSuite* RealMathSuiteRecord();
const hostsdk::AIRealBezierSuite* RealBezierSuiteRecord();
const hostsdk::AIPathConstructionSuite* PathConstructionSuiteRecord();
const hostsdk::AIPathfinderSuite* PathfinderSuiteRecord();
const hostsdk::AIShapeConstructionSuite* ShapeConstructionSuiteRecord();

// The host's offset-path action (offset_action.cpp) on the current selection.
inline constexpr const char* kOffsetActionName = "ai_plugin_offset";
hostsdk::HostError PlayOffsetAction(const hostsdk::ActionParameters* parameters);

}  // namespace standin::detail
