// The category screen's replies: the level-one list of "/attr/category" with its sub-categories,
// and the brand and place lists of "/category/brand" and "/category/place", each field read.
#include "FuzzReply.h"
#include "catalogue/BrandModel.h"
#include "catalogue/ClassModel.h"
#include "catalogue/PlaceModel.h"
#include "platform/foundation/Json.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Parsed parsed = FuzzReply::parse(data, size);
    for (const QJsonValue &msg : FuzzReply::payloads(parsed)) {
        // The same body is read as categories, then brands, then places. A body of one kind is
        // therefore always read as the other two as well.
        for (const ClassModelPtr &node : Json::models<ClassModelPtr>(msg)) {
            (void)node->ID();
            (void)node->name();
            (void)node->pic();
            // Only the first level of children is walked. Their own children are counted, not
            // visited.
            for (const ClassModelPtr &child : node->child()) {
                (void)child->ID();
                (void)child->name();
                (void)child->pic();
                (void)child->child().size();
            }
        }
        // Brand entries carry both an ID and a brand_id, plus two pictures. Each accessor is read.
        for (const BrandModelPtr &brand : Json::models<BrandModelPtr>(msg)) {
            (void)brand->ID();
            (void)brand->category_id();
            (void)brand->brand_id();
            (void)brand->brandname();
            (void)brand->brandpic();
            (void)brand->pic();
        }
        // Places expose the same three fields that categories do.
        for (const PlaceModelPtr &place : Json::models<PlaceModelPtr>(msg)) {
            (void)place->ID();
            (void)place->name();
            (void)place->pic();
        }
    }
    return 0;
}
