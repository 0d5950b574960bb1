#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <limits>
#include <memory>
#include <optional>

// Null-safe readers for JSON that comes from outside (server replies, pushes, bridge calls).
// The server is loose about types, so a number sent as text and text sent as a number are both
// read; anything else (null, missing, a wrong type, a value out of range) gives the fallback.
// None of these ever fails hard: a reply is data, not a contract.
class Json
{
public:
    // Nothing at all: null, or a key that is not there. The shop sends either for a value it has
    // none of, and both read the same.
    static bool isAbsent(const QJsonValue &value) { return value.isNull() || value.isUndefined(); }

    // Text of a value: text as is; a number as its plain decimal text (12 -> "12", 12.5 -> "12.5",
    // 1e21 -> "1000000000000000000000", never an exponent); true/false as "1"/"0", the text the
    // phone's own formatting gives a JSON boolean, which screens compare against; anything else
    // (null, missing, object, array, a non-finite number) the empty text.
    static QString string(const QJsonValue &value);
    static QString string(const QJsonObject &object, const QString &key);

    // A whole number: integers, whole-valued or fractional numbers (truncated toward zero, as the
    // phone's integer reading does), numeric text with surrounding spaces ("  42 ", "3.0", "1e3"),
    // true/false as 1/0. Non-numeric text, non-finite values and values outside the range of the
    // result type give the fallback.
    static int integer(const QJsonValue &value, int fallback = 0);
    static int integer(const QJsonObject &object, const QString &key, int fallback = 0);
    // The same, or none where integer() would give its fallback (a model's "not sent" state).
    static std::optional<int> optionalInteger(const QJsonValue &value);
    static std::optional<int> optionalInteger(const QJsonObject &object, const QString &key);
    static qint64 integer64(const QJsonValue &value, qint64 fallback = 0);
    static qint64 integer64(const QJsonObject &object, const QString &key, qint64 fallback = 0);

    // A finite floating-point number, read the same way (not for money: see the money type).
    static double number(const QJsonValue &value, double fallback = 0.0);
    static double number(const QJsonObject &object, const QString &key, double fallback = 0.0);

    // true/false; numbers and numeric text: zero is false, any other number true; text
    // "true"/"false"/"yes"/"no" in any case. Everything else gives the fallback.
    static bool boolean(const QJsonValue &value, bool fallback = false);
    static bool boolean(const QJsonObject &object, const QString &key, bool fallback = false);

    // The object or array at the key; empty for anything else.
    static QJsonObject object(const QJsonValue &value);
    static QJsonObject object(const QJsonObject &object, const QString &key);
    static QJsonArray array(const QJsonValue &value);
    static QJsonArray array(const QJsonObject &object, const QString &key);
    // The object elements of an array, each read by `read`; anything that is not an array gives an
    // empty list, and elements that are not objects are left out. Every list of models in a reply
    // is read this way.
    template <typename Model, typename Reader>
    static QList<Model> models(const QJsonValue &array, Reader read)
    {
        QList<Model> list;
        for (const QJsonValue &element : Json::array(array))
            if (element.isObject())
                list.append(read(element.toObject()));
        return list;
    }
    // The same, each element read by Model::fromJson(QJsonObject); for a list of shared models
    // (Model a std::shared_ptr<const T>), by T::fromJson.
    template <typename Model>
    static QList<Model> models(const QJsonValue &array)
    {
        return models<Model>(array, &ModelReader<Model>::read);
    }

    // The value at a dotted path ("msg.version.info"); a segment that is a number indexes an array
    // ("list.0.name"). Undefined when any step is missing or of the wrong type.
    static QJsonValue value(const QJsonValue &root, const QString &path);
    static QJsonValue value(const QJsonObject &root, const QString &path);

    struct Parsed {
        QJsonValue value{QJsonValue::Undefined}; // an object or an array; Undefined on error
        QString error;    // empty on success
        explicit operator bool() const { return error.isEmpty(); }
    };
    // Parses a reply body. Only an object or an array is a document (that is what servers send).
    // A leading UTF-8 byte order mark is skipped. Nesting beyond Qt's limit and numbers beyond
    // the range of a double (1e400) are errors, reported rather than thrown.
    static Parsed parse(const QByteArray &data);

private:
    template <typename Model>
    struct ModelReader
    {
        static Model read(const QJsonObject &object) { return Model::fromJson(object); }
    };
    template <typename T>
    struct ModelReader<std::shared_ptr<const T>>
    {
        static std::shared_ptr<const T> read(const QJsonObject &object) { return T::fromJson(object); }
    };
};
