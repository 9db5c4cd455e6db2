#pragma once
// An XML document as nested maps, the shape recorder metadata (iXML) is looked
// up in: element name -> text, or a map of its children (attributes as "@name",
// its own text beside children as "#text"); an element name repeated among
// siblings holds a list. An empty element is a null value. Keys keep document
// order, so lookups visit values in the order they stand in the file.
#include <QString>
#include <vector>

namespace k64 {

struct XmlValue {
    enum class Type { Null, Text, Map, List };
    Type type = Type::Null;
    QString text;                 // Text
    std::vector<QString> keys;    // Map, in document order
    std::vector<XmlValue> values; // Map values (parallel to keys) or List items

    // Null counts as empty text.
    bool isText() const { return type == Type::Text || type == Type::Null; }
    bool isMap() const { return type == Type::Map; }
    bool isList() const { return type == Type::List; }
    // The value under `key` of a map, or nullptr.
    const XmlValue *get(const QString &key) const;
};

// Parses `text`; false when it is not a well-formed document (or nests deeper
// than any metadata does, which would only serve to exhaust the stack).
bool parseXmlToMap(const QString &text, XmlValue &out);

// Every value stored under `field` anywhere in `map`, in document order. A
// matching key contributes its value and is not searched further; a map value
// is searched; of a list, each map element is searched.
std::vector<XmlValue> get_recursevely(const XmlValue &map, const QString &field);

} // namespace k64
