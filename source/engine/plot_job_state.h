// PlotJobState: the one static record of a running plot job, shared by the
// output half of the plot engine. Fields are added by the parts that use them.
#pragma once
#include <cstdint>
#include <cstdio>

#include "hostsdk/handles.h"

namespace plexant {

constexpr int kOutputBufferSize = 10240;  // bytes collected for one USB/LAN write
constexpr int kJobPathSize = 1024;

struct PlotJobState {
    // Cutting area, points.
    double plotOriginX;  // origin of the cutting area as the plotter reports it; (0, 0) at every job start
    double plotOriginY;
    double cutAreaMaxX;  // far corner of the cutting area
    double cutAreaMaxY;

    // Passes of the job.
    int32_t firstPass;  // 1 while the pass being sent is the first tile (or the only pass)
    int32_t lastPass;   // 1 while the pass being sent is the last tile (or the only pass)
    int32_t pathCount;  // plot paths of the pass; 0 sends no spool
    float tileFeedHeight;  // points: the layout's totalHeight at the start of a tiled job (media length)

    // Paths of the pass (engine/plot_paths.h).
    hostsdk::HostBlock pathRecords;  // PlotPathRecord array of pathCount records; null when freed
    hostsdk::LayerHandle plotLayer;  // temporary layer holding the job's plot groups; null outside a job

    // Layout values (points) kept for the duration of a tiled job, which moves the layout between tiles.
    float savedTotalHeight;
    float savedTotalWidth;
    float savedOriginY;

    // Plot output file: written under plotFileTempPath, renamed to plotFilePath when complete.
    std::FILE* plotFile;               // null when closed
    char plotFilePath[kJobPathSize];   // the name the file gets when complete
    char plotFileTempPath[kJobPathSize];  // the name it is written under

    // Spool of the current pass.
    std::FILE* spoolFile;            // null when closed
    char spoolPath[kJobPathSize];    // deleted by CloseSpool
    // The spool's first copy as the replay sends it (engine/spool_replay.h),
    // beside the spool; null when closed or not made.
    std::FILE* firstCopyFile;
    char firstCopyPath[kJobPathSize];  // deleted by CloseSpool

    // Output buffer.
    unsigned char outputBuffer[kOutputBufferSize];  // bytes collected and not yet written
    int32_t pendingBytes;                           // 0..kOutputBufferSize
};

extern PlotJobState gPlotJob;

void SetPlotOrigin(double x, double y);
float PlotOriginX();  // rounded to single precision
float PlotOriginY();

void SetFirstPass(int first);
void SetLastPass(int last);
int IsFirstPass();
int IsLastPass();

}  // namespace plexant
