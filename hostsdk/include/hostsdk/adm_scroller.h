// How the host's sliders and scroll bars take the mouse: their parts along
// their length, and what a press and a drag on them do to the position. The
// stand-in host's dialogs draw and take a press by it, and the plug-in's own
// dialog manager on the newer hosts takes a scripted press by it, so that
// the press lands on the same part and moves the position alike on both
// builds.
//
// The item functions take either dialog manager's record of a slider or
// scroll bar: its `bounds`, its position `intValue` in `minimum` to
// `maximum`, its `smallIncrement` and `largeIncrement`, and `thumbTakenAt`
// and `thumbTakenPosition`, where along the control a press took the thumb
// and the position it had then (-1: not taken).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "hostsdk/adm_suites.h"

namespace hostsdk {

// The parts of a slider or scroll bar along its length, in pixels: the
// arrow buttons at both ends (none on a slider), the thumb's start and size.
struct ScrollerParts {
    bool across = true;  // horizontal
    int32_t length = 0;
    int32_t button = 0;
    int32_t thumbAt = 0, thumb = 0;
};

// A slider's or scroll bar's position as its place in the range, and a
// scroll bar's thumb as the part of its track that one page is of the whole,
// both from 0 to 1.
inline double ScrollerPlace(int32_t position, float minimum, float maximum) {
    const double range = static_cast<double>(maximum) - minimum;
    return range > 0 ? std::clamp((position - minimum) / range, 0.0, 1.0) : 0.0;
}
inline double ScrollerThumb(float minimum, float maximum, float largeIncrement) {
    const double range = static_cast<double>(maximum) - minimum;
    return range > 0 ? std::clamp(largeIncrement / (range + largeIncrement), 0.0, 1.0) : 1.0;
}

// The parts of a slider (or else a scroll bar) `width` by `height` pixels at
// `place` with a thumb of `thumb` (ScrollerPlace, ScrollerThumb): a scroll
// bar's arrow buttons as long as it is thick (a third of it at the most),
// its thumb at least 8 pixels where the track has them; a slider's thumb 8
// pixels, without arrows.
inline ScrollerParts ScrollerPartsOf(bool slider, int32_t width, int32_t height, double place, double thumb) {
    ScrollerParts parts;
    if (slider) {
        parts.length = width;
        parts.thumb = std::min(8, width);
        parts.thumbAt = static_cast<int32_t>((width - parts.thumb) * place);
        return parts;
    }
    parts.across = width >= height;
    parts.length = parts.across ? width : height;
    const int32_t girth = parts.across ? height : width;
    parts.button = std::min(girth, parts.length / 3);
    const int32_t track = parts.length - 2 * parts.button;
    parts.thumb = std::clamp(static_cast<int32_t>(track * thumb), std::min(track, 8), std::max(0, track));
    parts.thumbAt = parts.button + static_cast<int32_t>((track - parts.thumb) * place);
    return parts;
}

template <class Item>
ScrollerParts ScrollerPartsOf(const Item& item, bool slider) {
    return ScrollerPartsOf(slider, item.bounds.right - item.bounds.left, item.bounds.bottom - item.bounds.top,
                           ScrollerPlace(item.intValue, item.minimum, item.maximum),
                           ScrollerThumb(item.minimum, item.maximum, item.largeIncrement));
}

// The lowest and highest position of the item's range: whole positions,
// the maximum's rounded up.
template <class Item>
int32_t LowestScrollerPosition(const Item& item) {
    return static_cast<int32_t>(std::trunc(item.minimum));
}
template <class Item>
int32_t HighestScrollerPosition(const Item& item) {
    return std::max(LowestScrollerPosition(item),
                    static_cast<int32_t>(std::trunc(static_cast<double>(item.maximum) + 0.9999)));
}

// `position` held to the item's range, as a whole position.
template <class Item>
int32_t HeldScrollerPosition(const Item& item, double position) {
    return static_cast<int32_t>(std::lround(std::clamp(position, static_cast<double>(LowestScrollerPosition(item)),
                                                       static_cast<double>(HighestScrollerPosition(item)))));
}

// An increment as a whole step of at least one position.
inline int32_t ScrollerStep(float increment) { return std::max(1, static_cast<int32_t>(std::lround(increment))); }

// A press at `point` (the item's pixels) on a slider (or else a scroll bar):
// on the thumb it takes the thumb; on a slider's track the thumb jumps under
// the pointer and is taken there; on an arrow the position moves by a step
// of the small increment, on a scroll bar's track beside the thumb by one of
// the large increment towards the press. `moveTo(position)` moves the
// item's position: held to its range, shown and notified when it changes.
template <class Item, class MoveTo>
void PressScroller(Item& item, bool slider, DialogPoint point, const MoveTo& moveTo) {
    const ScrollerParts parts = ScrollerPartsOf(item, slider);
    const int32_t at = parts.across ? point.h : point.v;
    if (at >= parts.thumbAt && at < parts.thumbAt + parts.thumb) {
        item.thumbTakenAt = at;
        item.thumbTakenPosition = item.intValue;
    } else if (slider) {
        const double range = static_cast<double>(item.maximum) - item.minimum;
        const int32_t travel = std::max(1, parts.length - parts.thumb);
        moveTo(item.minimum + range * (at - parts.thumb / 2.0) / travel);
        item.thumbTakenAt = at;
        item.thumbTakenPosition = item.intValue;
    } else if (at < parts.button) {
        moveTo(item.intValue - ScrollerStep(item.smallIncrement));
    } else if (at >= parts.length - parts.button) {
        moveTo(item.intValue + ScrollerStep(item.smallIncrement));
    } else {
        moveTo(item.intValue + (at < parts.thumbAt ? -1 : 1) * ScrollerStep(item.largeIncrement));
    }
}

// A drag to `point` while a press holds the thumb: the thumb follows the
// pointer, the position moving by the range in the track's travel.
template <class Item, class MoveTo>
void DragScroller(Item& item, bool slider, DialogPoint point, const MoveTo& moveTo) {
    if (item.thumbTakenAt < 0) return;
    const ScrollerParts parts = ScrollerPartsOf(item, slider);
    const int32_t travel = parts.length - 2 * parts.button - parts.thumb;
    if (travel <= 0) return;
    const double range = static_cast<double>(item.maximum) - item.minimum;
    moveTo(item.thumbTakenPosition + range * ((parts.across ? point.h : point.v) - item.thumbTakenAt) / travel);
}

}  // namespace hostsdk
