// Geometry the artwork tools have the host do on the current selection:
// another plug-in's menu command by its internal name (the host's outline
// stroke among them), the host's offset-path action and its pathfinder
// effects (unite, trim, merge, trap).
//
// Every operation returns an error code (0 on success), works on what is
// selected when it is called and leaves its results selected. None of them
// shows a message or undoes anything: their callers do.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

// The line joins of the offset operations, as stored (popup list 172).
inline constexpr const char* kMiterJoinKey = "<kMiterJoinType>";
inline constexpr const char* kRoundJoinKey = "<kRoundJoinType>";
inline constexpr const char* kBevelJoinKey = "<kBevelJoinType>";
// True for one of the three join keys.
bool IsJoinTypeKey(const char* key);

// The pathfinder effects the tools use, by their number in the host's suite.
inline constexpr int32_t kPathfinderUnite = 0;
inline constexpr int32_t kPathfinderTrim = 7;
inline constexpr int32_t kPathfinderMerge = 8;
inline constexpr int32_t kPathfinderTrap = 12;

// A message header with all four words zero.
hostsdk::MessageData NewHostMessageHeader();

// Sends (caller, selector) with a menu message for the item to the plug-in
// that owns the host menu item of that internal name (exact, case-sensitive);
// that plug-in's result, or FileNotFound when no item has the name.
int32_t InvokeHostMenuCommand(const char* name, const char* caller, const char* selector);

// The strokes of the selected paths replaced by filled outlines (the host's
// outline-stroke command); strokes thinner than 0.01 pt are widened to it
// first. The outlines lose isolated blending.
int32_t OutlineSelectedStrokes();

// Adds offset copies of the selected paths through the host's offset action
// (offset in points, positive grows outward; 0 is taken as 0.001), joined as
// joinKey says (miter, round, otherwise bevel).
int32_t OffsetSelection(float offset, const char* joinKey, float miterLimit);

// The pathfinder effects on the selection, each in the selection bracket:
// afterwards the results and the untouched sources are selected. Unite does
// nothing (and answers 0) with fewer than two selected objects.
int32_t UniteSelection();
int32_t TrimSelection();
int32_t MergeSelection();
int32_t TrapSelection();  // band width: the trapSize setting

// The record every effect is run with: precision 10, redundant points
// removed, the trap's values (thickness trapSize), no art list.
hostsdk::PathfinderData PathfinderOptions();
// The effect with PathfinderOptions().
int32_t RunPathfinderWithOptions(int32_t operation);
// The effect of that number (0..12) with the record and a zeroed message;
// the host's code, UnknownError for another number.
int32_t RunPathfinderEffect(int32_t operation, hostsdk::PathfinderData* data);

}  // namespace plexant
