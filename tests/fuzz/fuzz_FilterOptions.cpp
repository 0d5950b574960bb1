// The filter's option replies ("/category/type", "/category/place", "/category/brand",
// "/attr/repertory"): each body read as each of the four lists.
#include "FuzzReply.h"
#include "catalogue/FilterOptions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Parsed parsed = FuzzReply::parse(data, size);
    for (FilterOptions::Kind kind : FilterOptions::allKinds) {
        const std::optional<CategoryList> options = FilterOptions::read(kind, parsed.value);
        if (!options)
            continue;
        for (const CategoryModel &option : *options)
            if (option.ID.trimmed().isEmpty())
                __builtin_trap(); // an option without id would be sent as an empty filter
    }
    return 0;
}
