/*
 * Turns XML text into the XmlValue tree and searches it. parseXmlToMap streams tokens, keeps one
 * Open entry per unclosed element, and at each end tag folds the element into its parent through
 * addChild, which turns a repeated key into a list. get_recursevely walks the finished tree
 * through collect, depth-first in key order.
 */
#include "xmlmap.h"

#include <QXmlStreamReader>

namespace k64 {

namespace {

// collect's own limit sits two above this, deeper than any tree the parser builds, so a parsed
// tree is never cut short.
constexpr size_t kMaxDepth = 256;

// The first value of a key is stored as is, the second turns the slot into a list of both, later
// ones are appended: three sibling elements of one name give a single key holding a list of three.
void addChild(XmlValue &parent, const QString &key, XmlValue value)
{
    for (size_t i = 0; i < parent.keys.size(); ++i) {
        if (parent.keys[i] != key)
            continue;
        XmlValue &slot = parent.values[i];
        if (slot.type != XmlValue::Type::List) {
            XmlValue list;
            list.type = XmlValue::Type::List;
            list.values.push_back(std::move(slot));
            slot = std::move(list);
        }
        slot.values.push_back(std::move(value));
        return;
    }
    parent.keys.push_back(key);
    parent.values.push_back(std::move(value));
}

void collect(const XmlValue &map, const QString &field, std::vector<XmlValue> &out, size_t depth)
{
    if (depth > kMaxDepth + 2)
        return;
    for (size_t i = 0; i < map.keys.size(); ++i) {
        const XmlValue &v = map.values[i];
        if (map.keys[i] == field) {
            out.push_back(v);
        } else if (v.isMap()) {
            collect(v, field, out, depth + 1);
        } else if (v.isList()) {
            for (const XmlValue &item : v.values)
                if (item.isMap())
                    collect(item, field, out, depth + 1);
        }
    }
}

} // namespace

// Returns the first match; addChild never stores one key twice in a map.
const XmlValue *XmlValue::get(const QString &key) const
{
    if (type != Type::Map)
        return nullptr;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key)
            return &values[i];
    return nullptr;
}

bool parseXmlToMap(const QString &text, XmlValue &out)
{
    struct Open {
        QString name;
        XmlValue children; // attributes and child elements
        QString text;
    };
    QXmlStreamReader reader(text);
    std::vector<Open> stack;
    XmlValue root;
    root.type = XmlValue::Type::Map;
    while (!reader.atEnd()) {
        reader.readNext();
        switch (reader.tokenType()) {
        case QXmlStreamReader::StartElement: {
            // The check comes before the push: a 257th nested element fails the whole parse.
            if (stack.size() >= kMaxDepth)
                return false;
            Open o;
            o.name = reader.qualifiedName().toString();
            o.children.type = XmlValue::Type::Map;
            for (const QXmlStreamAttribute &a : reader.attributes()) {
                XmlValue v;
                v.type = XmlValue::Type::Text;
                v.text = a.value().toString();
                addChild(o.children, QLatin1Char('@') + a.qualifiedName().toString(), std::move(v));
            }
            stack.push_back(std::move(o));
            break;
        }
        case QXmlStreamReader::Characters:
            // Text before the root element belongs to no element and is dropped.
            if (!stack.empty())
                stack.back().text += reader.text();
            break;
        case QXmlStreamReader::EndElement: {
            Open o = std::move(stack.back());
            stack.pop_back();
            // Text that came in several Characters tokens was joined first; after trimming,
            // whitespace alone counts as no text.
            const QString body = o.text.trimmed();
            XmlValue v;
            // Without attributes or children, trimmed text becomes Text and no text leaves the
            // value Null; with children, the text is added under "#text" after them.
            if (o.children.keys.empty()) {
                if (!body.isEmpty()) {
                    v.type = XmlValue::Type::Text;
                    v.text = body;
                }
            } else {
                v = std::move(o.children);
                if (!body.isEmpty()) {
                    XmlValue t;
                    t.type = XmlValue::Type::Text;
                    t.text = body;
                    addChild(v, QStringLiteral("#text"), std::move(t));
                }
            }
            // Closing the root element adds it to root, so a parsed document is a map whose key is
            // the root element's name.
            addChild(stack.empty() ? root : stack.back().children, o.name, std::move(v));
            break;
        }
        default:
            break;
        }
    }
    // On failure `out` is left as it was.
    if (reader.hasError() || root.keys.empty())
        return false;
    out = std::move(root);
    return true;
}

std::vector<XmlValue> get_recursevely(const XmlValue &map, const QString &field)
{
    std::vector<XmlValue> out;
    collect(map, field, out, 0);
    return out;
}

} // namespace k64
