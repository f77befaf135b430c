// SPDX-License-Identifier: GPL-3.0-or-later
.pragma library

// Where a popup goes beside its anchor so that the window's edge does not cut it. Positions are along one
// axis of the window: `start` and `end` are the anchor's edges, `size` the popup's, `room` the window's
// length; a popup keeps `edge` clear of the window's edges and `gap` clear of its anchor.

// After the anchor (below, or to the right) when it fits there, else before it when it fits there, else on
// the side with more room, shortened to fit. `offset` is from the anchor's start.
function across(start, end, size, gap, edge, room) {
    const after = room - edge - end - gap;
    const before = start - edge - gap;
    if (size <= after)
        return { offset: end - start + gap, size: size, fits: true };
    if (size <= before)
        return { offset: -gap - size, size: size, fits: true };
    if (after >= before)
        return { offset: end - start + gap, size: Math.max(0, after), fits: false };
    return { offset: -gap - before, size: Math.max(0, before), fits: false };
}

// Centred on the anchor, moved back inside the window where it would stick out. The offset is from the
// anchor's start.
function along(start, end, size, edge, room) {
    const centred = (start + end - size) / 2;
    const inside = Math.max(edge, Math.min(room - edge - size, centred));
    return inside - start;
}
