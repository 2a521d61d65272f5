#include "render/part_field.hpp"

namespace tesmara::render {

HeightField viewOf(const sim::HeightField& f) {
    if (f.empty()) {
        return {};
    }
    return {static_cast<int>(f.columns()),
            static_cast<int>(f.rows()),
            f.cell(),
            f.xOf(0),
            f.yOf(0),
            {f.rowData(0), static_cast<std::size_t>(f.columns() * f.rows())},
            f.top(),
            f.bottom()};
}

PartField PartField::of(std::shared_ptr<const sim::HeightField> field,
                        std::shared_ptr<const std::vector<std::int32_t>> cutBy) {
    PartField part;
    if (field) {
        part.shape = viewOf(*field);
    }
    part.field = std::move(field);
    part.cutBy = std::move(cutBy);
    return part;
}

}  // namespace tesmara::render
