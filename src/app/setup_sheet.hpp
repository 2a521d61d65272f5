#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/form_measure.hpp"
#include "check/check.hpp"
#include "machine/cycle_time.hpp"
#include "machine/machine_profile.hpp"

namespace tesmara {

// One program of the sheet's text: its O number and what it is in the run.
struct SheetProgram {
    std::int32_t number = 0;
    bool main = false;
    std::int64_t moves = 0;
    double feedLength = 0.0;  // mm
    std::vector<int> tools;   // used in it, in order
};

// A tool in the order the run first uses it, with its registers.
struct SheetTool {
    int number = 0;
    std::optional<double> diameter;  // from the tool table
    int radiusRegister = 0;          // D; 0 when the program compensates with none
    int lengthRegister = 0;          // H; 0 when the program gives none
    std::optional<double> deepestZ;  // of its feed moves
};

struct SheetHole {
    double x = 0.0;
    double y = 0.0;
    std::optional<double> diameter;  // finished, else swept; none without the tool's size
    std::optional<double> deepestZ;  // of the feed moves about it
};

// A line of the simulated part's measurements, worded for the sheet.
struct SheetMeasurement {
    std::string quantity;  // "孔径（上）"
    std::string where;     // "孔 1 X100 Y-50.5"
    std::string measured;  // mm
    std::string asked;     // empty when the form does not say
    bool ok = true;
};

// A picture as plain pixels, 0xAARRGGBB row after row, with the stock's
// eight corners where the picture has them (bit 0: X, 1: Y, 2: top), for
// drawing its edges.
struct SheetPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::vector<std::pair<double, double>> corners;
};

// Everything the setup sheet shows, worked out without Qt; the PDF only lays it out.
struct SetupSheet {
    std::string jobName;
    std::string date;  // YYYY-MM-DD
    std::vector<SheetProgram> programs;
    std::string workOffset;  // "G54", "G54、G55" for more than one; empty without moves
    std::optional<double> safeHeight;
    std::vector<SheetTool> tools;
    std::vector<SheetHole> holes;
    check::CheckResult result;      // the run, for the top view
    std::optional<CycleTime> time;  // none when the program does not end
    std::string machineSource;      // the profile's file; empty: the defaults
    double feedTimeAtF = 0.0;
    std::vector<std::string> diagnostics;  // the errors and warnings left, in Chinese
    // Filled from the stock simulation when there is one.
    std::optional<SheetPicture> part;
    std::vector<SheetMeasurement> measurements;
    std::vector<std::string>
        partNotes;  // faults, a gouge, a tool other than the form's, why no part
    std::vector<sim::Fault> partFaults;                 // what the cut did to the material
    std::shared_ptr<const sim::HeightField> partField;  // the part as cut
};

struct SheetRequest {
    std::string jobName;
    std::string date;
    std::string text;  // the programs as the control gets them
    check::CheckOptions options;
    MachineProfile machine;
    std::string machineSource;
    SharedFormIntent form;  // what the part is measured against; no form: about the local zeros
};

// Runs the text and gathers what the sheet shows.
SetupSheet buildSetupSheet(const SheetRequest& request);

// Today as YYYY-MM-DD in local time.
std::string todayText();

}  // namespace tesmara
