#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "app/form_measure.hpp"
#include "app/session.hpp"
#include "playback/part_history.hpp"
#include "playback/timeline.hpp"

namespace tesmara {

// A measurement of the simulated part against the form, as the pane lists it.
struct MeasurementLine {
    std::string text;  // Chinese
    bool ok = true;
};

// What the preview plays of a run besides its check: the timeline and the
// tool centre's moves, from which the part is cut apart (a run that never
// ends would otherwise hold up its check).
struct RunRecording {
    // The cells of the window's part at most.
    static constexpr std::int64_t kPartCells = 1'000'000;

    Timeline timeline;
    std::shared_ptr<const MoveTape> moves;  // shared with the part cut from them
    check::ToolTable tools;
    std::vector<check::Point3>
        origins;            // the local zeros, where the part is measured without a form
    SharedFormIntent form;  // what the form asked of the part

    // The simulation's options for the part on at most `maxCells` cells:
    // the form's tool stands in for a tool the table lacks.
    sim::SimOptions cutOptions(std::int64_t maxCells) const;
};

// The preview's check of a program slot with the timeline listening, in one
// run; beside the window, like checkSlotText.
SlotCheck playSlotText(const SlotText& slot, const check::CheckOptions& options);

// The part of a run with its measurements, cut beside the window.
struct SlotPart {
    std::shared_ptr<const PartHistory> history;  // null when nothing cuts or cancelled
    std::vector<MeasurementLine> measurements;
};
SlotPart cutSlotPart(const RunRecording& run, const std::atomic<bool>& cancel);
// The same on coarse cells and without measurements, for a first look while
// the part is cut; no history for a run too long to be worth it.
SlotPart sketchSlotPart(const RunRecording& run, const std::atomic<bool>& cancel);

}  // namespace tesmara
