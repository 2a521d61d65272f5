#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "program/language.hpp"
#include "sim/height_field.hpp"
#include "sim/simulation.hpp"

namespace tesmara::sim {

// What a form asks for, in work coordinates and mm; 0 where the form does
// not say. A taper is a hole whose wall leans in at an included angle.
enum class FeatureKind : std::uint8_t { Hole, Groove, Face, Thread, Taper };

struct FormFeature {
    FeatureKind kind = FeatureKind::Hole;
    double x = 0.0;  // the centre; a face's start
    double y = 0.0;
    double diameter = 0.0;       // a hole's; a thread's major; a taper's mouth
    double innerDiameter = 0.0;  // a groove's
    double outerDiameter = 0.0;  // a groove's
    double depth = 0.0;          // the final depth below Z0
    double angle = 0.0;          // a taper's included angle, degrees
    double stepDown = 0.0;       // depth per cut
    double length = 0.0;         // a face's along X
    double yFrom = 0.0;          // a face's first and last pass
    double yTo = 0.0;
    bool passes = false;        // a face cut in passes across Y, between which ridges stay
    double toolDiameter = 0.0;  // the tool that cuts it, for the face's width
    double planeHeight = 0.0;   // a thread's: the depth its climb goes up to
    double pitch = 0.0;         // a thread's
    double startDepth = 0.0;    // the first cut's depth below Z0
};

// The included angle a taper's template cuts, in degrees: it shrinks
// each pass by the start depth / tan((180 - angle) / 2), as the control
// works it out, so only a start depth equal to the depth per cut gives the
// angle asked. None for another feature or when the two are equal.
std::optional<double> templateAngle(const FormFeature& hole);

// One line of a measurement: the quantity, where, measured beside asked.
enum class Quantity : std::uint8_t {
    TopDiameter,
    BottomDiameter,
    Depth,
    Roundness,
    InnerDiameter,
    OuterDiameter,
    RingLeft,  // material left between passes of a groove: its height
    FacedLength,
    FacedWidth,
    Ridge,  // the highest ridge left on a face
    MajorDiameter,
    MouthDiameter,
    Angle,
    StepHeight,
    VolumeRemoved,
    PlaneHeight,   // a thread's climb: the depth below Z0 it reached up to
    Unmeasured,    // a feature not measured: the cell it would need
    MaterialLeft,  // material standing inside a hole's floor: its height
};

struct Measurement {
    Quantity quantity = Quantity::Depth;
    std::size_t feature = 0;  // index of the feature measured
    double measured = 0.0;
    std::optional<double> asked;
    double tolerance = 0.0;
    double x = 0.0;  // where it was found (a ridge's place)
    double y = 0.0;
    double slackBelow = 0.0;   // how much less than asked is also right
    double uncertainty = 0.0;  // how far off the field's cells may make it
    bool ok() const {
        if (quantity == Quantity::Unmeasured) {
            return false;
        }
        return !asked ||
               (measured - *asked <= tolerance && *asked - measured <= tolerance + slackBelow);
    }
};

// Depths closer than this are the same: a cut this shallow is no cut.
inline constexpr double kDepthTolerance = 0.01;  // mm

// Measures each feature on the field: what the form asks beside what was cut.
// What the field cannot show (a thread's climb, which a tool standing in its
// own cut leaves no mark of) comes from the moves when they are given.
std::vector<Measurement> measureFeatures(const HeightField& field,
                                         std::span<const FormFeature> features,
                                         std::span<const SimMove> moves = {});

// The highest a feed arc about (x, y) on the largest such circle reached:
// where a thread's climb on its last pass ended; none without one.
std::optional<double> climbTop(std::span<const SimMove> moves, double x, double y);

// Without a form: a round cut about each point (the program's local origins).
std::vector<Measurement> measureAround(const HeightField& field, double x, double y,
                                       std::size_t index);

// Material removed outside every feature's envelope: the deepest place and
// how deep below the top, none when the cut keeps within them.
struct Gouge {
    double x = 0.0;
    double y = 0.0;
    double depth = 0.0;
};
// Each cut cell is judged against the features that reach its bucket of
// cells only; a bucket as large as the field tries every feature everywhere.
inline constexpr std::int64_t kGougeBucketCells = 16;
std::optional<Gouge> findGouge(const HeightField& field, const std::vector<FormFeature>& features,
                               double toolDiameter,
                               std::int64_t cellsPerBucket = kGougeBucketCells);

std::string_view quantityName(Quantity quantity, Language language);

}  // namespace tesmara::sim
