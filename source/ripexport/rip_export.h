// The print-and-cut export: the cut part and the print part of the prepared
// document, each written by the host as EPS and handed to the RIP's hot
// folder as a job file; the register marks the job carries; the colours
// that name the cut conditions.
#pragma once
#include <cstdint>

#include "hostsdk/types.h"

namespace plexant {

// The register marks of the job, valid while gRipLayerTable.registerMarksOn.
struct RipMarkInfo {
    int16_t markType = 0;          // 0 corner marks within 4 mm of their corner, 1 longer arms
    float markLength = 0;          // pt: a mark's arm
    float markLineWidth = 0;       // pt: its stroke
    hostsdk::RealRect marksRect{};  // pt, y upwards, document coordinates: the marks' corners
    hostsdk::RealRect marksBox{};   // marksRect with the used bounds' lower-left corner as origin
};

extern RipMarkInfo gRipMarkInfo;

}  // namespace plexant
