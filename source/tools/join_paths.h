// Join paths ("Plexant Join Path", JoinPathsCommand in
// tools/artwork_commands.h): asks a tolerance (tools/join_path_dialog.h), then closes every selected
// open path whose ends meet and joins open paths whose ends meet each other,
// in place, so that an outline drawn in pieces is cut as one path.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

// The join loop over the selected paths with the joinPathErrRange setting;
// reports its own failures (after undoing the command's changes).
int32_t JoinSelectedPaths();

// *joinable: the art still exists, is a path, is open and has more than one segment.
int32_t IsJoinableOpenPath(hostsdk::ArtHandle art, bool* joinable);
// The anchors of the path's first and last segments.
int32_t GetEndSegments(hostsdk::ArtHandle path, hostsdk::RealPoint* first, hostsdk::RealPoint* last);
// Closes the path when its ends lie within range (pt) of each other, the
// last anchor merged into the first. A path of two anchors is left open: it
// would close into a single point.
int32_t CloseIfEndsMeet(hostsdk::ArtHandle path, float range, bool* closed);
// Joins b onto a at the first pair of ends (a's first with b's first, b's
// last with a's first, a's last with b's first, a's last with b's last) that
// lie within range; a's anchor stays, b is disposed. Nothing when none meets.
int32_t JoinIfEndsMeet(hostsdk::ArtHandle a, hostsdk::ArtHandle b, float range);

}  // namespace plexant
