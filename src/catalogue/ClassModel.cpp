/*
 * Builds one level-one node with its direct children. node() reads id, name and pic. fromJson adds
 * the "child" list, with each child read by node() alone, so the levels below it are never read.
 */
#include "catalogue/ClassModel.h"

#include "platform/foundation/Json.h"

std::shared_ptr<ClassModel> ClassModel::node(const QJsonObject &object)
{
    auto model = std::make_shared<ClassModel>();
    model->m_ID = Json::string(object, QStringLiteral("id"));
    model->m_name = Json::string(object, QStringLiteral("name"));
    model->m_pic = Json::string(object, QStringLiteral("pic"));
    return model;
}

ClassModelPtr ClassModel::fromJson(const QJsonObject &object)
{
    std::shared_ptr<ClassModel> model = node(object);
    model->m_child = Json::models<ClassModelPtr>(object.value(QStringLiteral("child")), &ClassModel::node);
    return model;
}
