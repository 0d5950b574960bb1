// The search screen's replies: the hot words ("/hotwords/index") and the suggestions
// ("/goods/search/fuzzy"), read from the same body.
#include "FuzzReply.h"
#include "catalogue/SearchCollectionViewModel.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Parsed parsed = FuzzReply::parse(data, size);
    if (const auto hot = SearchCollectionViewModel::readHotWords(parsed.value))
        for (const QString &word : *hot)
            (void)word.size();
    if (const auto suggestions = SearchCollectionViewModel::readSuggestions(parsed.value))
        for (const QString &word : *suggestions)
            (void)word.size();
    return 0;
}
