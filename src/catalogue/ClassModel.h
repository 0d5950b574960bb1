#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

class ClassModel;
using ClassModelPtr = std::shared_ptr<const ClassModel>;

// A category node of "/attr/category": a level-one category with its sub-categories in "child".
// Every field is optional; a null or missing key leaves the text empty and the list empty.
class ClassModel
{
public:
    // The node and its "child" nodes. Only that one level below a level-one category is shown, so
    // the children's own "child" lists are not read (nor is a deep reply walked).
    static ClassModelPtr fromJson(const QJsonObject &object);

    QString ID() const { return m_ID; } // "id"
    QString name() const { return m_name; }
    QString pic() const { return m_pic; } // path of the picture on the image host
    const QList<ClassModelPtr> &child() const { return m_child; }

private:
    static std::shared_ptr<ClassModel> node(const QJsonObject &object);

    QString m_ID;
    QString m_name;
    QString m_pic;
    QList<ClassModelPtr> m_child;
};
