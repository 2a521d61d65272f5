/*
 * Holds every operation in one fixed table: catalog() hands out the whole table, and findOperation
 * scans it in order, returning the first operation whose id matches or nullptr when none does.
 */
#include "operations/catalog.hpp"

namespace tesmara {

namespace {

constexpr const Operation* kCatalog[] = {
    &kCircleHole, &kFace,        &kThread,          &kRingGroove, &kMultiHole,
    &kLongFace,   &kMultiThread, &kMultiRingGroove, &kAngledHole, &kMultiAngled,
    &kDrill,      &kSpotDrill,   &kPeckDrill,       &kTap,        &kReam,
    &kBore,       &kChamfer,
};

}  // namespace

std::span<const Operation* const> catalog() {
    return kCatalog;
}

const Operation* findOperation(std::string_view id) {
    for (const Operation* op : kCatalog) {
        if (op->id == id) {
            return op;
        }
    }
    return nullptr;
}

}  // namespace tesmara
