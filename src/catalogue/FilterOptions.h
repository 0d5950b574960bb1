#pragma once

#include "catalogue/CategoryModel.h"

#include <QJsonValue>
#include <QString>

#include <optional>

// The four option lists of the goods list's filter: where each is asked for, the title of its
// section in the panel, and how its reply is read.
namespace FilterOptions {

// In the order the lists are asked for.
enum class Kind { Type, Place, Brand, Repertory };
inline constexpr Kind allKinds[] = {Kind::Type, Kind::Place, Kind::Brand, Kind::Repertory};

// "/category/type" and so on.
QString path(Kind kind);
// "分类", "原产国", "品牌", "发货仓库".
QString sectionTitle(Kind kind);

// The options of a reply to `kind`'s request, or nothing when the reply is to be ignored (not
// "ok", or a payload of the wrong shape) and the list keeps what it had. A null or empty payload
// is an empty list. Options without an id are left out: choosing one would send an empty id.
std::optional<CategoryList> read(Kind kind, const QJsonValue &reply);

} // namespace FilterOptions
